/*
 * Moves the printer's system settings between a record and the tab's controls, through one table
 * of fields that serves both directions. prepare sets up menus, ranges and visibility and has to
 * come before fill, which selects among those items; collect then writes the controls back into a
 * record. The web address travels beside the record: fill reads it from the preferences and
 * recordToSend stores it there. The remaining methods keep dependent controls and the Apply button
 * in step with the user's choices.
 */
#include "SystemTab.h"

#include <algorithm>

#include "RecordText.h"
#include "SystemTables.h"
#include "Utf8Text.h"

namespace lumetor::settings {

namespace {

// The plain text fields; the web address is not in the record.
constexpr std::string_view kTextControls[] = {"deviceComment", "netORVANURLEditText"};

}  // namespace

SystemTab::SystemTab(SystemControls controls, TabContext& context, SystemSources sources)
    : controls_(controls), context_(context), sources_(std::move(sources)) {
    auto& c = controls_;
    // Each accessor takes its record as auto&, so the same lambda can read a const record and
    // write a mutable one. Some rows capture this, which ties the table to this very object: a
    // copied tab's rows would still drive the first one.
    fields_ = {
        choiceRow(
            c.autoContinue, [](auto& r) -> auto& { return r.prnSystem.bAutoContinue; }),
        stepperRow(
            c.copies, [](auto& r) -> auto& { return r.prnSystem.wCopies; }),
        choiceRow(
            c.subPaperSize, [](auto& r) -> auto& { return r.prnSystem.bA4LetterOverride; }),
        choiceRow(
            c.twoSidedPrint, [](auto& r) -> auto& { return r.prnSystem.bTwoSidedPrint; }),
        choiceRow(
            c.blankPage, [](auto& r) -> auto& { return r.prnSystem.bBlankPagePrint; }),
        choiceRow(
            c.energySaverMode1, [](auto& r) -> auto& { return r.prnSystem.bLowPowerMode; }),
        choiceRow(
            c.energySaverMode2, [](auto& r) -> auto& { return r.prnSystem.bEnergySaveSetting; },
            [this](bool) { timerFollowsEnergySaver(); }),
        stepperRow(
            c.energySaverMode2Timer, [](auto& r) -> auto& { return r.prnSystem.EnergySaveTime; }),
        // A comment that is not well-formed text is shown empty and kept as it is.
        {[this](const Record& r) {
             filledComment_ = platform::validUtf8(record::recordTextOf(r.prnNet19.MachineComment, kMachineCommentWidth))
                                  .value_or(std::string());
             controls_.deviceComment.setText(filledComment_);
         },
         [this](Record& r) {
             // Written only when the text differs from what fill showed. Bytes that are not valid
             // UTF-8 give an empty filledComment_; an untouched field is empty too, so the record
             // keeps its bytes, while typing "Lab" replaces them.
             if (const std::string comment = controls_.deviceComment.text(); comment != filledComment_) {
                 record::setRecordTextOf(r.prnNet19.MachineComment, kMachineCommentWidth, comment);
             }
         }},
        choiceRow(
            c.lowHumidityMode, [](auto& r) -> auto& { return r.prnNet19.LowHumidity; }),
        stepperRow(
            c.imageDensityAdjustment, [](auto& r) -> auto& { return r.prnNet19.ImageDensity; }, Sign::Signed),
        choiceRow(
            c.printErrorPage, [](auto& r) -> auto& { return r.prnSystem.bPrintErrorPage; }),
        choiceRow(
            c.accessCode, [](auto& r) -> auto& { return r.prnSystem.bAccessCode; }),
        choiceRow(
            c.language, [](auto& r) -> auto& { return r.prnSystem.LanguageSetting; }),
        choiceRow(
            c.options4TonerEmpty, [](auto& r) -> auto& { return r.NormalUse.TonerEndSettingMode; }),
    };
}

// Clears first, because the energy-saver menu is filled again whenever its variant changes and
// would otherwise collect duplicates.
void SystemTab::fillItems(PopUpControl& popUp, std::span<const MenuItem> items) {
    popUp.removeAllItems();
    for (const MenuItem& item : items) {
        popUp.addItem(item.key, item.tag);
    }
}

// Items, timer range and note change together, since the timer's maximum belongs to the variant.
// Refilling the menu drops its selection, so the caller has to select an item afterwards.
void SystemTab::showEnergySaverVariant(const EnergySaverVariant& variant) {
    fillItems(controls_.energySaverMode2, variant.items);
    controls_.energySaverMode2Timer.setMinValue(kEnergySaverTimerMinimum);
    controls_.energySaverMode2Timer.setMaxValue(variant.timerMaximum);
    controls_.energySaverMode2Timer.setFractionDigit(0);
    controls_.energySaveMode2StaticText.showKey(variant.noteKey);
}

void SystemTab::prepare() {
    const int area = sources_.marketingArea();
    const Record latest = context_.printerData();

    fillAsOnOffSwitch(controls_.autoContinue);
    fillAsOnOffSwitch(controls_.subPaperSize);
    controls_.copies.setMinValue(kCopiesMin);
    controls_.copies.setMaxValue(kCopiesMax);
    controls_.copies.setFractionDigit(0);
    controls_.imageDensityAdjustment.setMinValue(kImageDensityMin);
    controls_.imageDensityAdjustment.setMaxValue(kImageDensityMax);
    controls_.imageDensityAdjustment.setFractionDigit(0);

    fillItems(controls_.twoSidedPrint, twoSidedPrintItems());
    fillItems(controls_.blankPage, blankPageItems());

    fillAsOnOffSwitch(controls_.energySaverMode1);
    // Chosen by market area alone for now; fill replaces it if the record's sleep-mode setting
    // names a variant.
    showEnergySaverVariant(initialEnergySaverVariant(area));

    fillAsOnOffSwitch(controls_.lowHumidityMode);
    fillAsOnOffSwitch(controls_.printErrorPage);
    fillItems(controls_.accessCode, accessCodeItems());

    fillItems(controls_.language, languageItems(latest.NormalUse.ModelType));

    fillItems(controls_.options4TonerEmpty, tonerEndItems());
    controls_.options4TonerEmpty.setEnabled(latest.NormalUse.RefillModeSetting != 0);

    // Remembered because recordToSend stores the address only if the field was offered.
    webAddressShown_ = area == kWebAddressArea;
    controls_.netORVANURLEditText.setVisible(webAddressShown_);
    controls_.netORVANURLStaticText.setVisible(webAddressShown_);

    controls_.pdlControls.setVisible(latest.NormalUse.PDLMenu != 0);
}

// The timer can be edited only while the item with tag 2 is selected; any other choice disables
// it.
void SystemTab::timerFollowsEnergySaver() {
    controls_.energySaverMode2Timer.setEnabled(controls_.energySaverMode2.selectedTag() == kEnergySaverTimedTag);
}

void SystemTab::fill(const Record& printer) {
    // Done before the table is filled, so that the saved choice is selected among the new items
    // and the timer value meets the new maximum. Without a variant for the setting, the current
    // menu stays.
    if (const auto variant = energySaverVariant(printer.prnSystem.SleepModeSetting, sources_.marketingArea())) {
        showEnergySaverVariant(*variant);
    }
    fields_.fill(printer);
    controls_.ChangeAccessCodeButton.setEnabled(printer.prnSystem.bAccessCode == kAccessCodeInUse);
    // Set even while the field is hidden, so that applyStateForTextEdit finds it equal to the
    // stored address.
    controls_.netORVANURLEditText.setText(sources_.webAddress());
}

void SystemTab::collect(Record& copy) { fields_.collect(copy); }

// The record passes through unchanged; storing the address is the one side effect, and a hidden
// field leaves the preference alone.
Record SystemTab::recordToSend(const Record& collected) const {
    if (webAddressShown_) {
        sources_.storeWebAddress(controls_.netORVANURLEditText.text());
    }
    return collected;
}

// Answers nothing for a control that is not one of this tab's plain text fields. The address needs
// its own comparison because the record does not hold it; typing a character and deleting it again
// brings the answer back to false if nothing else differs.
std::optional<bool> SystemTab::applyStateForTextEdit(std::string_view control, const Record& printer) {
    if (std::ranges::find(kTextControls, control) == std::end(kTextControls)) {
        return std::nullopt;
    }
    return edited(printer) || controls_.netORVANURLEditText.text() != sources_.webAddress();
}

void SystemTab::energySaverChanged() {
    timerFollowsEnergySaver();
    context_.setApplyEnabled(true);
}

// Choosing "in use" opens the prompt, whose answer arrives through setUseAccessCode; choosing the
// other item asks nothing and disables the change button.
void SystemTab::useOrNotAccessCode() {
    const bool inUse = controls_.accessCode.selectedTag() == kAccessCodeInUse;
    if (inUse) {
        sources_.askAccessCode();
    }
    controls_.ChangeAccessCodeButton.setEnabled(inUse);
    context_.setApplyEnabled(true);
}

// Selecting from code does not emit activated, so useOrNotAccessCode is not run and no second
// prompt opens; the button therefore has to be set here as well.
void SystemTab::setUseAccessCode(bool use) {
    controls_.accessCode.selectItemWithTag(use ? kAccessCodeInUse : 0);
    controls_.ChangeAccessCodeButton.setEnabled(use);
}

}  // namespace lumetor::settings
