#pragma once
// The scale a ruler of the preview draws: its major marks with their labels and
// the four minor ticks after each, for a page side of `pageInches` in the ruler's
// unit, and where the number of each major mark is written.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace lumetor::scan {

enum class RulerOrientation { Horizontal = 0, Vertical = 1 };

struct RulerMark {
    double position = 0;  // along the ruler
    int64_t label = 0;
    bool first = false;  // mark 0 is drawn black, the others red
};

struct RulerScale {
    std::vector<RulerMark> marks;
    double step = 0;  // between major marks; the minor ticks lie at step x n / 5
};

constexpr int kMinorTicks = 4;

// `length` is the ruler's length, `start` where its scale begins (s0); `dpi` is for
// the "Points" unit. Any other unit name gives no marks.
RulerScale rulerScale(std::string_view unitName, double pageInches, double length, double start, uint32_t dpi);

// Where a mark's number is written along the ruler: its text begins at `along`
// and runs `length` toward the ruler's end.
struct RulerLabel {
    int64_t number = 0;
    double along = 0;
    double length = 0;
};

// The gap between a mark's line and its number.
constexpr double kLabelGap = 2;

// Places each mark's number whole between two lines: just after its mark, or, for
// the last mark, just before it when the ruler ends first. A number with no room
// there is left out, so no two numbers meet and no line crosses one.
// `textLength` gives the extent of a number's text along the ruler.
std::vector<RulerLabel> layoutLabels(const RulerScale& scale, double rulerLength,
                                     const std::function<double(int64_t number)>& textLength);

}  // namespace lumetor::scan
