#pragma once
// The scale a ruler of the preview draws: its major marks with their labels and
// the four minor ticks after each, for a page side of `pageInches` in the ruler's
// unit, and where each digit of a label goes.

#include <cstdint>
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

struct LabelDigit {
    int digit = 0;
    double x = 0;
    double y = 0;
};

// The digits of `number` from the last one, each placed by the ruler's rule:
// vertical, stacked upward above the mark at (x + 1, y - 8k - 4); horizontal, ending
// 4 points left of the mark at (x - 6k - 4, y + 1), for the k-th digit from the end.
std::vector<LabelDigit> labelDigits(int64_t number, double x, double y, RulerOrientation orientation);

}  // namespace lumetor::scan
