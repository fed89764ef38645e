#pragma once
// The paper-input tab (tab "1"): paper size and media type of tray 1, tray 2
// and the bypass tray, the tray priority, the bypass setting, size-mismatch
// detection, and the custom sizes of tray 1 and the bypass tray in
// millimetres or inches, each unit's values remembered while the user
// switches between them.
//
// The record carries custom sizes as the printer reports them (thousandths
// of a millimetre, hundredths of an inch); the setting record takes tenths of
// a millimetre, so the millimetre fields are turned into that form only in
// the copy that is sent. A size the user did not change keeps the printer's
// value, so collecting an unedited tab leaves the record as it was.

#include <functional>
#include <optional>
#include <string>

#include "FieldTable.h"
#include "PaperInputTables.h"
#include "PopUpControl.h"
#include "SettingsTab.h"
#include "StepperModels.h"
#include "TabContext.h"

namespace lumetor::settings {

// Where the tab's titles come from (the status model's lookups, which answer keys).
class PaperInputTexts {
public:
    virtual ~PaperInputTexts() = default;
    virtual int marketingArea() const = 0;
    virtual std::string paperSizeKey(unsigned code) const = 0;
    virtual std::string paperTypeKey(unsigned code) const = 0;
    virtual std::optional<std::string> trayPriorityKey(int code) const = 0;
    virtual std::optional<std::string> bypassPriorityKey(int code) const = 0;
};

struct PaperInputControls {
    PopUpControl& tray1Size;
    PopUpControl& tray2Size;
    PopUpControl& bypassSize;
    PopUpControl& tray1Media;
    PopUpControl& tray2Media;
    PopUpControl& bypassMedia;
    PopUpControl& trayPriority;
    PopUpControl& bypassPriority;
    PopUpControl& mismatchDetection;
    PopUpControl& tray1Unit;
    PopUpControl& bypassUnit;
    StepperTextWithUnitModel& tray1Width;
    StepperTextWithUnitModel& tray1Length;
    StepperTextWithUnitModel& bypassWidth;
    StepperTextWithUnitModel& bypassLength;
};

class PaperInputTab final : public SettingsTab {
public:
    using Log = std::function<void(const std::string&)>;

    PaperInputTab(PaperInputControls controls, const PaperInputTexts& texts, TabContext& context, Log log = {});

    void prepare() override;
    void fill(const Record& printer) override;
    void collect(Record& copy) override;
    Record recordToSend(const Record& collected) const override;

    // The user chose a paper size (tray 1, tray 2 or bypass).
    void paperSizeChanged(Tray tray);
    // The user chose a unit of a custom-size group (tray 1 or bypass).
    void unitChanged(Tray group);

    void setTray1CustomSize(double width, double length, int unit);
    void setBypassCustomSize(double width, double length, int unit);

    int shownUnit(Tray group) const { return group == Tray::Bypass ? bypass_.shownUnit : tray1_.shownUnit; }

private:
    // A custom-size group's fields and its remembered values.
    struct SizeGroup {
        PopUpControl& unit;
        StepperTextWithUnitModel& width;
        StepperTextWithUnitModel& length;
        double widthMM = 0, lengthMM = 0, widthInch = 0, lengthInch = 0;
        int shownUnit = StepperTextWithUnitModel::kMillimetres;
    };

    void fillMenus(PopUpControl& tray1, PopUpControl& tray2, PopUpControl& bypass, std::span<const TrayOffer> offers,
                   const std::function<std::string(unsigned)>& key);
    void enableCustomSize(Tray tray);
    void fillCustomSize(Tray tray, Record& record);
    void collectCustomSize(Tray tray, std::uint8_t sizeCode, Record& copy);
    void setCustomSize(Tray group, double width, double length, int unit);
    SizeGroup& group(Tray tray) { return tray == Tray::Bypass ? bypass_ : tray1_; }

    PaperInputControls controls_;
    const PaperInputTexts& texts_;
    TabContext& context_;
    Log log_;
    SizeGroup tray1_;
    SizeGroup bypass_;
    FieldTable fields_;
};

}  // namespace lumetor::settings
