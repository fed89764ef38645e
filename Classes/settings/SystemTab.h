#pragma once
// The system tab (tab "3"): auto continue, copies, A4/Letter substitution,
// two-sided print, blank pages, the two energy-saver modes with the timer,
// the machine comment, low humidity, image density, error pages, the use of
// the access code, the panel language and the toner-end option, and the
// address of the product web page (kept in the preferences, never sent).
//
// The menus, the energy-saver variant, the toner-end option's enabling, the
// web address's visibility and the page-description-language controls are
// decided from the latest record and market area when the tab is prepared.

#include <functional>
#include <optional>
#include <string>

#include "FieldTable.h"
#include "PopUpControl.h"
#include "SettingsTab.h"
#include "StepperModels.h"
#include "SystemTables.h"
#include "TabContext.h"
#include "TabControls.h"

namespace lumetor::settings {

inline constexpr int kCopiesMin = 1;
inline constexpr int kCopiesMax = 999;
inline constexpr int kImageDensityMin = -3;
inline constexpr int kImageDensityMax = 3;
// The market area in which the product web address is offered.
inline constexpr int kWebAddressArea = 0;
inline constexpr std::size_t kMachineCommentWidth = 32;
// The access-code pop-up's tag for "in use".
inline constexpr std::int64_t kAccessCodeInUse = 1;

struct SystemControls {
    PopUpControl& autoContinue;
    StepperFieldModel& copies;
    PopUpControl& subPaperSize;
    PopUpControl& twoSidedPrint;
    PopUpControl& blankPage;
    PopUpControl& energySaverMode1;
    PopUpControl& energySaverMode2;
    StepperFieldModel& energySaverMode2Timer;
    NoteControl& energySaveMode2StaticText;
    TextControl& deviceComment;
    PopUpControl& lowHumidityMode;
    StepperFieldModel& imageDensityAdjustment;
    PopUpControl& printErrorPage;
    PopUpControl& accessCode;
    WidgetControl& ChangeAccessCodeButton;
    PopUpControl& language;
    PopUpControl& options4TonerEmpty;
    TextControl& netORVANURLEditText;
    WidgetControl& netORVANURLStaticText;
    // Auto continue, copies, A4/Letter substitution, two-sided print, blank
    // pages and error pages with their labels.
    WidgetControl& pdlControls;
};

// The system tab's ties outside the window.
struct SystemSources {
    std::function<int()> marketingArea;
    // The preference "QZNetORVANURL" (empty when there is none).
    std::function<std::string()> webAddress;
    std::function<void(const std::string&)> storeWebAddress;
    // Opens the access-code prompt over the settings window; its answer comes
    // back through setUseAccessCode.
    std::function<void()> askAccessCode;
};

class SystemTab final : public SettingsTab {
public:
    SystemTab(SystemControls controls, TabContext& context, SystemSources sources);

    void prepare() override;
    void fill(const Record& printer) override;
    void collect(Record& copy) override;
    // The web address goes to the preferences when the tab is sent.
    Record recordToSend(const Record& collected) const override;
    // An edit of the comment or the web address: Apply is on while the record
    // or the web address differs from the printer's or the stored one.
    std::optional<bool> applyStateForTextEdit(std::string_view control, const Record& printer) override;

    // The user chose an energy-saver-2 item: the timer follows it.
    void energySaverChanged();
    // The user chose in the access-code pop-up: "in use" asks for the code first.
    void useOrNotAccessCode();
    // The prompt's answer: the pop-up and the change button follow it.
    void setUseAccessCode(bool use);

private:
    void fillItems(PopUpControl& popUp, std::span<const MenuItem> items);
    void showEnergySaverVariant(const EnergySaverVariant& variant);
    void timerFollowsEnergySaver();

    SystemControls controls_;
    TabContext& context_;
    SystemSources sources_;
    FieldTable fields_;
    bool webAddressShown_ = false;
    // What the fill showed, so that an unedited tab writes nothing back.
    std::string filledComment_;
};

}  // namespace lumetor::settings
