#include "RoundToDecimals.h"

#include <cmath>

namespace lumetor::builders {

namespace {

constexpr double kDecimalBase = 10.0;
// A double carries no more than 17 significant decimal digits; more places
// change nothing and would only overflow the scale.
constexpr int kMaxMeaningfulDecimals = 17;

}  // namespace

// Rounded in double throughout, so a large x cannot overflow an integer and a
// NaN stays a NaN.
double RoundToDecimals(int decimals, double x) {
    double scale = 1.0;
    for (int place = 0; place < decimals && place < kMaxMeaningfulDecimals; ++place) {
        scale *= kDecimalBase;
    }
    const double scaled = (std::fabs(x) + 0.5 / scale) * scale;
    if (std::isinf(scaled)) {
        // Too large to carry any fraction at this scale: already rounded.
        return x;
    }
    const double rounded = std::trunc(scaled) / scale;
    return x > 0 ? rounded : 0.0 - rounded;
}

}  // namespace lumetor::builders
