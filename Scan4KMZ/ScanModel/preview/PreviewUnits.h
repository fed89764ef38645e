#pragma once
// The units of the preview's rulers and the counter of the corner button that
// selects them: index 0 inches, 1 centimetres, 2 pixels at the scan resolution
// (named "Points" on the rulers).

#include <cstdint>
#include <string_view>

namespace lumetor::scan {

constexpr int kUnitCount = 3;
constexpr std::string_view kUnitNames[kUnitCount] = {"Inches", "Centimeters", "Points"};
constexpr std::string_view kUnitLetters[kUnitCount] = {"I", "C", "P"};
// What getMeasureUnitIndex answers for a name that is none of the three.
constexpr int kUnknownUnit = 3;

// The index of the name, compared byte for byte, or kUnknownUnit.
int getMeasureUnitIndex(std::string_view name);

// The corner button's click count; the unit is the count modulo 3.
class UnitCounter {
public:
    uint32_t getClickCount() const { return clickCount_; }
    void setClickCount(uint32_t count) { clickCount_ = count; }
    void increaseClickCount() { ++clickCount_; }
    int unitIndex() const { return int(clickCount_ % kUnitCount); }
    std::string_view unitName() const { return kUnitNames[unitIndex()]; }
    std::string_view unitLetter() const { return kUnitLetters[unitIndex()]; }
    // The count that the next step turns into the unit of `name` (an unknown name gives inches).
    void prepareChangeTo(std::string_view name) { clickCount_ = uint32_t(getMeasureUnitIndex(name) + 2); }

private:
    uint32_t clickCount_ = 0;
};

}  // namespace lumetor::scan
