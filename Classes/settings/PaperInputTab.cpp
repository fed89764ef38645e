#include "PaperInputTab.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "DecimalText.h"

namespace lumetor::settings {

namespace {

constexpr int kMM = StepperTextWithUnitModel::kMillimetres;
constexpr int kInch = StepperTextWithUnitModel::kInches;
// The status blocks carry thousandths of a millimetre and hundredths of an
// inch; the setting record takes tenths of a millimetre.
constexpr std::uint32_t kReportedPerMM = 1000;
constexpr std::uint32_t kSentPerMM = 10;
// A double, so that division keeps the fraction: 850 gives 8.5. The millimetre scale divides whole
// numbers, and 215900 gives 215.
constexpr double kReportedPerInch = 100.0;
constexpr int kInchDecimals = 2;

// Code 2 is offered only while tray 2 is installed; fill chooses between the two lists.
constexpr std::int64_t kTrayPriorityWithTray2[] = {3, 1, 2};
constexpr std::int64_t kTrayPriorityWithoutTray2[] = {3, 1};
constexpr std::int64_t kBypassSettings[] = {0, 1, 2};

// The unit the fields show for a record's unit byte: inches from 2 up, else millimetres.
int shownUnitOf(std::uint8_t recordUnit) { return recordUnit >= kInch ? kInch : kMM; }

// The item a record's code selects in a unit pop-up.
std::int64_t unitTagOf(std::uint8_t recordUnit) { return std::min<std::int64_t>(recordUnit, kInch); }

// A pop-up's choice into a record byte: only when it differs from what the
// fill selected for that byte, so an untouched pop-up (or one whose code has
// no item) keeps the printer's value.
void collectChoice(const PopUpControl& popUp, std::uint8_t& field, std::int64_t filledTag) {
    const std::optional<std::int64_t> tag = popUp.selectedTag();
    if (tag && *tag != filledTag) {
        field = static_cast<std::uint8_t>(*tag & 0xFF);
    }
}

// A custom size's value: written only when the field shows something other
// than the value it was given from the record (kept within the field's range).
void collectMillimetres(StepperTextWithUnitModel& field, std::uint32_t& reported, double min, double max) {
    const double value = field.doubleValue();
    // Repeats what fill showed: whole millimetres, held within the limits. A reported 215900 shows
    // as 215, and while the field still says 215 the record keeps 215900, fraction included; a
    // change to 216 writes 216000.
    const double filled = std::clamp<double>(reported / kReportedPerMM, min, max);
    if (std::llround(value) != std::llround(filled)) {
        reported = static_cast<std::uint32_t>(std::llround(value)) * kReportedPerMM;
    }
}

void collectInches(StepperTextWithUnitModel& field, std::uint32_t& reported, double min, double max) {
    const double value = field.doubleValue();
    const double filled = std::clamp(reported / kReportedPerInch, min, max);
    // Both sides are compared as whole hundredths, so floating-point noise does not count as an
    // edit. A reported 850 shows as 8.5; a change to 8.25 writes 825.
    if (scaledRound(value, kInchDecimals) != scaledRound(filled, kInchDecimals)) {
        reported = static_cast<std::uint32_t>(scaledRound(value, kInchDecimals));
    }
}

// One tray's custom size as references into a record, so that tray 1 and the bypass share the code
// below. Writes land in the record the references were made from, which must outlive them.
struct CustomFields {
    std::uint8_t& unit;
    std::uint32_t& widthMM;
    std::uint32_t& lengthMM;
    std::uint32_t& widthInch;
    std::uint32_t& lengthInch;
};

CustomFields tray1Fields(Record& record) {
    auto& in = record.prnInput;
    return {in.Tray1CustomUnit, in.Tray1Horizontalmm, in.Tray1Verticalmm, in.Tray1Widthinch, in.Tray1Lengthinch};
}

CustomFields bypassFields(Record& record) {
    auto& in = record.prnInput;
    return {in.MPTCustomUnit, in.MPHorizontalmm, in.MPVerticalmm, in.BPWidthinch, in.BPLengthinch};
}

// The record's custom size as the setting record takes it: the unit the
// fields showed, and millimetres in tenths.
void toSentForm(const CustomFields& fields) {
    // The unit is settled first, since the next test reads it: any byte below kInch becomes kMM
    // and any above it kInch. Inch sizes are sent as they are, in hundredths.
    fields.unit = static_cast<std::uint8_t>(shownUnitOf(fields.unit));
    if (fields.unit == kMM) {
        // Dividing before multiplying drops the part below a millimetre: 215900 becomes 215, then
        // 2150. A second pass would shrink the value again, to 20, so this runs once, on a copy.
        fields.widthMM = fields.widthMM / kReportedPerMM * kSentPerMM;
        fields.lengthMM = fields.lengthMM / kReportedPerMM * kSentPerMM;
    }
}

}  // namespace

PaperInputTab::PaperInputTab(PaperInputControls controls, const PaperInputTexts& texts, TabContext& context, Log log)
    : controls_(controls),
      texts_(texts),
      context_(context),
      log_(std::move(log)),
      tray1_{controls.tray1Unit, controls.tray1Width, controls.tray1Length},
      bypass_{controls.bypassUnit, controls.bypassWidth, controls.bypassLength} {
    auto& c = controls_;
    // A tray's custom size follows its size pop-up: it is written only while
    // the collected size is the custom one.
    const auto customSize = [this](Tray tray) -> FieldRow {
        return {[this, tray](const Record& r) {
                    Record record = r;
                    fillCustomSize(tray, record);
                },
                [this, tray](Record& r) {
                    const auto& status = r.NormalUse;
                    collectCustomSize(tray, tray == Tray::Bypass ? status.BypassTrayPaperSize : status.Tray1PaperSize,
                                      r);
                }};
    };
    fields_ = {
        choiceRow(
            c.tray1Size, [](auto& r) -> auto& { return r.NormalUse.Tray1PaperSize; },
            [this](bool) { enableCustomSize(Tray::Tray1); }),
        choiceRow(
            c.tray1Media, [](auto& r) -> auto& { return r.NormalUse.Tray1Type; }),
        customSize(Tray::Tray1),
        choiceRow(
            c.tray2Size, [](auto& r) -> auto& { return r.NormalUse.Tray2PaperSize; }),
        choiceRow(
            c.tray2Media, [](auto& r) -> auto& { return r.NormalUse.Tray2Type; }),
        choiceRow(
            c.trayPriority, [](auto& r) -> auto& { return r.prnInput.TrayPriority; }),
        choiceRow(
            c.bypassPriority, [](auto& r) -> auto& { return r.prnInput.BypassSetting; }),
        choiceRow(
            c.mismatchDetection, [](auto& r) -> auto& { return r.prnInput.SizeDetectError; }),
        choiceRow(
            c.bypassSize, [](auto& r) -> auto& { return r.NormalUse.BypassTrayPaperSize; },
            [this](bool) { enableCustomSize(Tray::Bypass); }),
        choiceRow(
            c.bypassMedia, [](auto& r) -> auto& { return r.NormalUse.BypassType; }),
        customSize(Tray::Bypass),
    };
}

// Fills three menus from one list of offers, adding an entry only where offeredIn allows it for
// the tray and marketing area. Clearing first keeps a repeated call from doubling entries. The
// offer's code becomes the tag that fill selects by and collect reads back.
void PaperInputTab::fillMenus(PopUpControl& tray1, PopUpControl& tray2, PopUpControl& bypass,
                              std::span<const TrayOffer> offers, const std::function<std::string(unsigned)>& key) {
    tray1.removeAllItems();
    tray2.removeAllItems();
    bypass.removeAllItems();
    for (const TrayOffer& offer : offers) {
        const std::string title = key(offer.code);
        const int area = texts_.marketingArea();
        if (offeredIn(offer, Tray::Tray1, area)) tray1.addItem(title, offer.code);
        if (offeredIn(offer, Tray::Bypass, area)) bypass.addItem(title, offer.code);
        if (offeredIn(offer, Tray::Tray2, area)) tray2.addItem(title, offer.code);
    }
}

// Builds the menus that do not depend on the printer, and must run before fill selects in them.
// The tray priority menu is missing here because its entries depend on whether tray 2 is
// installed.
void PaperInputTab::prepare() {
    fillMenus(controls_.tray1Size, controls_.tray2Size, controls_.bypassSize, paperSizeOffers(),
              [this](unsigned code) { return texts_.paperSizeKey(code); });
    fillMenus(controls_.tray1Media, controls_.tray2Media, controls_.bypassMedia, mediaTypeOffers(),
              [this](unsigned code) { return texts_.paperTypeKey(code); });
    fillAsUnitSwitch(controls_.tray1Unit);
    fillFromCodes(controls_.bypassPriority, kBypassSettings,
                  [this](int code) { return texts_.bypassPriorityKey(code); });
    fillAsOnOffSwitch(controls_.mismatchDetection);
    fillAsUnitSwitch(controls_.bypassUnit);
}

void PaperInputTab::fill(const Record& printer) {
    // The tray-2 controls and the priority menu follow the tray's presence.
    const bool tray2 = printer.NormalUse.Tray2Install() != 0;
    controls_.tray2Media.setEnabled(tray2);
    controls_.tray2Size.setEnabled(tray2);
    fillFromCodes(controls_.trayPriority,
                  tray2 ? std::span<const std::int64_t>(kTrayPriorityWithTray2)
                        : std::span<const std::int64_t>(kTrayPriorityWithoutTray2),
                  [this](int code) { return texts_.trayPriorityKey(code); });
    fields_.fill(printer);
}

void PaperInputTab::fillCustomSize(Tray tray, Record& record) {
    const CustomFields fields = tray == Tray::Bypass ? bypassFields(record) : tray1Fields(record);
    SizeGroup& sizes = group(tray);
    sizes.unit.selectItemWithTag(unitTagOf(fields.unit));
    // Both units are remembered, whichever is shown, so that unitChanged can show the other pair
    // later. The millimetre division is between integers and must stay so, as collectMillimetres
    // repeats it.
    sizes.widthMM = fields.widthMM / kReportedPerMM;
    sizes.lengthMM = fields.lengthMM / kReportedPerMM;
    sizes.widthInch = fields.widthInch / kReportedPerInch;
    sizes.lengthInch = fields.lengthInch / kReportedPerInch;
    sizes.shownUnit = shownUnitOf(fields.unit);
    if (sizes.shownUnit == kInch) {
        setCustomSize(tray, sizes.widthInch, sizes.lengthInch, kInch);
    } else {
        setCustomSize(tray, sizes.widthMM, sizes.lengthMM, kMM);
    }
}

void PaperInputTab::collectCustomSize(Tray tray, std::uint8_t sizeCode, Record& copy) {
    SizeGroup& sizes = group(tray);
    const CustomFields fields = tray == Tray::Bypass ? bypassFields(copy) : tray1Fields(copy);
    // Collected first, because the unit read below must be the user's choice. This happens even
    // when the paper size is not custom.
    collectChoice(sizes.unit, fields.unit, unitTagOf(fields.unit));
    if (sizeCode != kCustomPaperSize) {
        return;  // the printer's custom size stays
    }
    const int unit = shownUnitOf(fields.unit);
    // The same limits that setCustomSize gave the fields, so that a value cut to the range at fill
    // time is not taken for an edit. Only the pair of the shown unit is written; the other pair
    // keeps the printer's values.
    const SizeRange range = customSizeRange(tray, unit);
    if (unit == kInch) {
        collectInches(sizes.width, fields.widthInch, range.minWidth, range.maxWidth);
        collectInches(sizes.length, fields.lengthInch, range.minLength, range.maxLength);
    } else {
        collectMillimetres(sizes.width, fields.widthMM, range.minWidth, range.maxWidth);
        collectMillimetres(sizes.length, fields.lengthMM, range.minLength, range.maxLength);
    }
}

void PaperInputTab::collect(Record& copy) { fields_.collect(copy); }

Record PaperInputTab::recordToSend(const Record& collected) const {
    // Works on a copy, so the collected record stays in the reported scale that fill and collect
    // expect. A tray whose size is not custom is passed on unconverted.
    Record sent = collected;
    if (sent.NormalUse.Tray1PaperSize == kCustomPaperSize) {
        toSentForm(tray1Fields(sent));
    }
    if (sent.NormalUse.BypassTrayPaperSize == kCustomPaperSize) {
        toSentForm(bypassFields(sent));
    }
    return sent;
}

void PaperInputTab::enableCustomSize(Tray tray) {
    if (tray == Tray::Tray2) {
        return;
    }
    PopUpControl& size = tray == Tray::Tray1 ? controls_.tray1Size : controls_.bypassSize;
    // An empty selection compares unequal to the custom code, so the fields are then disabled.
    const bool custom = size.selectedTag() == std::optional<std::int64_t>(kCustomPaperSize);
    SizeGroup& fields = group(tray);
    fields.unit.setEnabled(custom);
    fields.width.setEnabled(custom);
    fields.length.setEnabled(custom);
}

void PaperInputTab::paperSizeChanged(Tray tray) {
    context_.setApplyEnabled(true);
    enableCustomSize(tray);
}

void PaperInputTab::unitChanged(Tray tray) {
    SizeGroup& fields = group(tray);
    const std::optional<std::int64_t> tag = fields.unit.selectedTag();
    if (!tag || (*tag != kMM && *tag != kInch)) {
        return;
    }
    const int unit = static_cast<int>(*tag);
    if (unit != fields.shownUnit) {
        const double width = fields.width.doubleValue();
        const double length = fields.length.doubleValue();
        if (fields.shownUnit == kMM) {
            fields.widthMM = width;
            fields.lengthMM = length;
        } else {
            fields.widthInch = width;
            fields.lengthInch = length;
        }
        fields.shownUnit = unit;
    }
    if (unit == kInch) {
        setCustomSize(tray, fields.widthInch, fields.lengthInch, kInch);
    } else {
        setCustomSize(tray, fields.widthMM, fields.lengthMM, kMM);
    }
    // Showing the other unit rewrites the fields: an edit of the tab.
    context_.setApplyEnabled(true);
}

void PaperInputTab::setTray1CustomSize(double width, double length, int unit) {
    // An unknown unit is logged, if there is a log, and then treated as inches, so setCustomSize
    // is given one of the two known units.
    if (unit != kMM && unit != kInch) {
        if (log_) log_("Bad custom paper size unit " + std::to_string(unit) + " ");
        unit = kInch;
    }
    setCustomSize(Tray::Tray1, width, length, unit);
}

void PaperInputTab::setBypassCustomSize(double width, double length, int unit) {
    // Any unit other than inches counts as millimetres here, with no log entry, whereas tray 1
    // falls back to inches.
    setCustomSize(Tray::Bypass, width, length, unit == kInch ? kInch : kMM);
}

void PaperInputTab::setCustomSize(Tray tray, double width, double length, int unit) {
    SizeGroup& fields = group(tray);
    const SizeRange range = customSizeRange(tray, unit);
    // The limits depend on both tray and unit, and go in before the values, so that a size is set
    // against its own range and not against the one left by the other unit.
    fields.width.setMinValue(range.minWidth);
    fields.width.setMaxValue(range.maxWidth);
    fields.length.setMinValue(range.minLength);
    fields.length.setMaxValue(range.maxLength);
    fields.width.setDoubleValue(width);
    fields.width.setDisplayUnit(unit);
    fields.length.setDoubleValue(length);
    fields.length.setDisplayUnit(unit);
}

}  // namespace lumetor::settings
