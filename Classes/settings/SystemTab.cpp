/*
 * Carries the system settings between the printer's record and the tab's controls. prepare sets up
 * menus, ranges and visibility; fill then selects a record's values in them, and collect writes
 * the controls into a copy of the record. fill also remembers the comment and timer it started
 * from, which collect uses to recognise an edit. The web address takes a separate path, from and
 * to the preferences.
 */
#include "SystemTab.h"

#include <algorithm>
#include <cstring>

#include "FieldCollect.h"
#include "RecordText.h"
#include "TabFields.h"
#include "SystemTables.h"
#include "Utf8Text.h"

namespace lumetor::settings {

namespace {

// The plain text fields; the web address is not in the record.
constexpr std::string_view kTextControls[] = {"deviceComment", "netORVANURLEditText"};

}  // namespace

// SystemControls is a struct of references, so copying it still leaves the tab working on the
// caller's controls, which must outlive it.
SystemTab::SystemTab(SystemControls controls, SystemSources sources)
    : controls_(controls), sources_(std::move(sources)) {}

void SystemTab::fillItems(PopUpControl& popUp, std::span<const MenuItem> items) {
    popUp.removeAllItems();
    for (const MenuItem& item : items) {
        popUp.addItem(item.key, item.tag);
    }
}

// This empties and rebuilds the mode 2 menu, so the caller has to select an item again afterwards.
void SystemTab::showEnergySaverVariant(const EnergySaverVariant& variant) {
    fillItems(controls_.energySaverMode2, variant.items);
    controls_.energySaverMode2Timer.setMinValue(kEnergySaverTimerMinimum);
    controls_.energySaverMode2Timer.setMaxValue(variant.timerMaximum);
    controls_.energySaverMode2Timer.setFractionDigit(0);
    controls_.energySaveMode2StaticText.showKey(variant.noteKey);
}

// Needs no printer record yet: with the all-zero record that latestRecord gives in that case, the
// toner-end option is disabled and the page-description-language controls are hidden.
void SystemTab::prepare() {
    const int area = sources_.marketingArea();
    const Record latest = sources_.latestRecord();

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
    showEnergySaverVariant(initialEnergySaverVariant(area));

    fillAsOnOffSwitch(controls_.lowHumidityMode);
    fillAsOnOffSwitch(controls_.printErrorPage);
    fillItems(controls_.accessCode, accessCodeItems());

    fillItems(controls_.language, languageItems(latest.NormalUse.ModelType));

    fillItems(controls_.options4TonerEmpty, tonerEndItems());
    controls_.options4TonerEmpty.setEnabled(latest.NormalUse.RefillModeSetting != 0);

    // Kept for recordToSend, which stores the address only in the area where the user could see
    // the field.
    webAddressShown_ = area == kWebAddressArea;
    controls_.netORVANURLEditText.setVisible(webAddressShown_);
    controls_.netORVANURLStaticText.setVisible(webAddressShown_);

    controls_.pdlControls.setVisible(latest.NormalUse.PDLMenu != 0);
}

void SystemTab::timerFollowsEnergySaver() {
    controls_.energySaverMode2Timer.setEnabled(controls_.energySaverMode2.selectedTag() == kEnergySaverTimedTag);
}

void SystemTab::fill(const Record& printer) {
    const auto& system = printer.prnSystem;
    const auto& net19 = printer.prnNet19;

    // Comes before the selections below because it rebuilds the mode 2 menu and sets the timer's
    // maximum, which limits the value set later. Without a matching variant, the menu and range
    // already in place stay.
    if (const auto variant = energySaverVariant(system.SleepModeSetting, sources_.marketingArea())) {
        showEnergySaverVariant(*variant);
    }

    controls_.autoContinue.selectItemWithTag(system.bAutoContinue);
    controls_.copies.setIntegerValue(system.wCopies);
    controls_.subPaperSize.selectItemWithTag(system.bA4LetterOverride);
    controls_.twoSidedPrint.selectItemWithTag(system.bTwoSidedPrint);
    controls_.blankPage.selectItemWithTag(system.bBlankPagePrint);
    controls_.energySaverMode1.selectItemWithTag(system.bLowPowerMode);
    controls_.energySaverMode2.selectItemWithTag(system.bEnergySaveSetting);
    // Reads the pop-up's selected tag, so it has to follow the selection on the line before.
    timerFollowsEnergySaver();
    // The record's own value is remembered, not the stepper's, which is kept within its range and
    // may differ.
    filledTimer_ = system.EnergySaveTime;
    controls_.energySaverMode2Timer.setIntegerValue(filledTimer_);

    // A comment that is not well-formed text is shown empty and kept as it is.
    filledComment_ =
        platform::validUtf8(record::recordTextOf(net19.MachineComment, kMachineCommentWidth)).value_or(std::string());
    controls_.deviceComment.setText(filledComment_);

    controls_.lowHumidityMode.selectItemWithTag(net19.LowHumidity);
    controls_.imageDensityAdjustment.setIntegerValue(signedByte(net19.ImageDensity));
    controls_.printErrorPage.selectItemWithTag(system.bPrintErrorPage);
    controls_.accessCode.selectItemWithTag(system.bAccessCode);
    controls_.ChangeAccessCodeButton.setEnabled(system.bAccessCode == kAccessCodeInUse);
    controls_.language.selectItemWithTag(system.LanguageSetting);
    controls_.options4TonerEmpty.selectItemWithTag(printer.NormalUse.TonerEndSettingMode);

    // Read afresh from the preferences at each fill, so an address typed but not sent is replaced.
    controls_.netORVANURLEditText.setText(sources_.webAddress());
}

// The copy should start out as the printer's record: collect touches just this tab's fields, and
// the others go through as they came.
void SystemTab::collect(Record& copy) {
    auto& system = copy.prnSystem;
    auto& net19 = copy.prnNet19;

    collectChoice(controls_.autoContinue, system.bAutoContinue);
    storeStepper(controls_.copies, system.wCopies, system.wCopies);
    collectChoice(controls_.subPaperSize, system.bA4LetterOverride);
    collectChoice(controls_.twoSidedPrint, system.bTwoSidedPrint);
    collectChoice(controls_.blankPage, system.bBlankPagePrint);
    collectChoice(controls_.energySaverMode1, system.bLowPowerMode);
    collectChoice(controls_.energySaverMode2, system.bEnergySaveSetting);
    storeStepper(controls_.energySaverMode2Timer, system.EnergySaveTime, filledTimer_);
    // Compared with the text shown, not with the record's bytes. A malformed comment was shown as
    // "", so while the field is still "" the two are equal and the original bytes stay in the
    // record.
    if (const std::string comment = controls_.deviceComment.text(); comment != filledComment_) {
        record::setRecordTextOf(net19.MachineComment, kMachineCommentWidth, comment);
    }
    collectChoice(controls_.lowHumidityMode, net19.LowHumidity);
    storeStepper(controls_.imageDensityAdjustment, net19.ImageDensity, signedByte(net19.ImageDensity));
    collectChoice(controls_.printErrorPage, system.bPrintErrorPage);
    collectChoice(controls_.accessCode, system.bAccessCode);
    collectChoice(controls_.language, system.LanguageSetting);
    collectChoice(controls_.options4TonerEmpty, copy.NormalUse.TonerEndSettingMode);
}

Record SystemTab::recordToSend(const Record& collected) const {
    // The address has no place in the record, so sending the tab is the moment it is saved; the
    // record itself is returned unchanged.
    if (webAddressShown_) {
        sources_.storeWebAddress(controls_.netORVANURLEditText.text());
    }
    return collected;
}

// Expects fill to have run with this same printer record, since collect compares against what fill
// remembered. An empty answer means the control is not one of this tab's text fields.
std::optional<bool> SystemTab::applyStateForTextEdit(std::string_view control, const Record& printer) {
    if (std::ranges::find(kTextControls, control) == std::end(kTextControls)) {
        return std::nullopt;
    }
    Record copy = printer;
    collect(copy);
    // Covers the whole tab, not just the edited field. Typing a letter into the comment and
    // deleting it again gives false if nothing else changed, but true if copies meanwhile went
    // from 1 to 2.
    const bool recordEdited = std::memcmp(&copy, &printer, sizeof(Record)) != 0;
    return recordEdited || controls_.netORVANURLEditText.text() != sources_.webAddress();
}

// fill updates the timer through timerFollowsEnergySaver directly, so showing a record does not
// turn Apply on as a user's choice does here.
void SystemTab::energySaverChanged() {
    timerFollowsEnergySaver();
    sources_.applyOn();
}

void SystemTab::useOrNotAccessCode() {
    const bool inUse = controls_.accessCode.selectedTag() == kAccessCodeInUse;
    if (inUse) {
        sources_.askAccessCode();
    }
    controls_.ChangeAccessCodeButton.setEnabled(inUse);
    sources_.applyOn();
}

// Selecting from code does not emit the pop-up's activated signal, so the prompt's answer does not
// open the prompt again.
void SystemTab::setUseAccessCode(bool use) {
    controls_.accessCode.selectItemWithTag(use ? kAccessCodeInUse : 0);
    controls_.ChangeAccessCodeButton.setEnabled(use);
}

}  // namespace lumetor::settings
