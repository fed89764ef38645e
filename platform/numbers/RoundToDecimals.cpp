#include "RoundToDecimals.h"

#include <cmath>
#include <limits>

namespace lumetor::platform {

namespace {

constexpr double kDecimalBase = 10.0;
// From here on a double holds no fraction, so one more place rounds nothing.
constexpr double kWholeNumbersFrom = 9007199254740992.0;  // 2^53

}  // namespace

// Scales for every place asked for while the scaled value still carries a
// fraction, so tiny sizes compared at 18 or 20 places are rounded there too.
// Rounded in double throughout, so a large x cannot overflow an integer and a
// NaN stays a NaN.
double RoundToDecimals(int decimals, double x) {
    const double magnitude = std::fabs(x);
    double scale = 1.0;
    for (int place = 0; place < decimals; ++place) {
        const double next = scale * kDecimalBase;
        if (std::isinf(next) || magnitude * scale >= kWholeNumbersFrom) break;
        scale = next;
    }
    const double scaled = (magnitude + 0.5 / scale) * scale;
    if (std::isinf(scaled)) {
        // Too large to carry any fraction at this scale: already rounded.
        return x;
    }
    const double rounded = std::trunc(scaled) / scale;
    return x > 0 ? rounded : 0.0 - rounded;
}

}  // namespace lumetor::platform
