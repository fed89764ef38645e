/*
 * Wraps the widgets of the system tab in small adapters and hands those to a SystemTab, which
 * holds the logic and knows no widgets. User choices reach the settings frame directly, except for
 * two pop-ups that pass through the tab first because other controls depend on them. The install
 * function builds this page and the maintenance page around one shared set of commands, and ties
 * the window's access-code switch to the tab.
 */
#include "SystemPage.h"

#include <QLayout>
#include <QPushButton>

#include "CommandSheets.h"
#include "InputFormatterValidator.h"
#include "MaintenancePage.h"
#include "SettingsWindow.h"
#include "StepperWidgets.h"
#include "ui_SystemPage.h"

namespace lumetor::settings {

namespace {

// The machine comment's input kind: quote-free, at most 32 characters.
constexpr std::int32_t kMachineCommentInputKind = 12;

}  // namespace

// The frame and the commands are captured by reference in the signal handlers, so both have to
// outlive the page.
SystemPage::SystemPage(SettingsFrame& frame, PrinterCommands& commands, SystemSources sources, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::SystemPage>()) {
    ui_->setupUi(this);
    // The vector holds pointers, so when it grows the adapters stay in place and the references
    // already handed out remain valid.
    const auto popUp = [this](QComboBox* box) -> ComboPopUp& {
        popUps_.push_back(std::make_unique<ComboPopUp>(*box));
        return *popUps_.back();
    };
    // A line edit does not own its validator; giving it the line edit as parent gets it deleted
    // along with the field.
    ui_->deviceComment->setValidator(
        new formatter::InputFormatterValidator(kMachineCommentInputKind, ui_->deviceComment));
    note_ = std::make_unique<LabelNote>(*ui_->energySaveMode2StaticText);
    comment_ = std::make_unique<LineEditField>(*ui_->deviceComment);
    webAddress_ = std::make_unique<LineEditField>(*ui_->netORVANURLEditText);
    changeButton_ = std::make_unique<WidgetGroup>(std::initializer_list<QWidget*>{ui_->ChangeAccessCodeButton});
    webAddressLabel_ = std::make_unique<WidgetGroup>(std::initializer_list<QWidget*>{ui_->netORVANURLStaticText});
    pdlControls_ = std::make_unique<WidgetGroup>(std::initializer_list<QWidget*>{
        ui_->printErrorPageLabel, ui_->printErrorPage, ui_->blankPageLabel, ui_->blankPage, ui_->twoSidePrintLabel,
        ui_->twoSidedPrint, ui_->subPaperSizeStaticText, ui_->subPaperSize, ui_->copiesStaticText, ui_->copies,
        ui_->autoContinueStaticText, ui_->autoContinue});

    // The initializers follow the member order of SystemControls. Many members share the type
    // PopUpControl&, so two swapped lines would still compile and bind a setting to the wrong
    // pop-up.
    SystemControls controls{popUp(ui_->autoContinue),
                            ui_->copies->model(),
                            popUp(ui_->subPaperSize),
                            popUp(ui_->twoSidedPrint),
                            popUp(ui_->blankPage),
                            popUp(ui_->energySaverMode1),
                            popUp(ui_->energySaverMode2),
                            ui_->energySaverMode2Timer->model(),
                            *note_,
                            *comment_,
                            popUp(ui_->lowHumidityMode),
                            ui_->imageDensityAdjustment->model(),
                            popUp(ui_->printErrorPage),
                            popUp(ui_->accessCode),
                            *changeButton_,
                            popUp(ui_->language),
                            popUp(ui_->options4TonerEmpty),
                            *webAddress_,
                            *webAddressLabel_,
                            *pdlControls_};
    // The tab keeps references to the adapters. tab_ is the last member declared, so it is
    // destroyed before the adapters it refers to.
    tab_ = std::make_unique<SystemTab>(controls, std::move(sources));

    // activated is emitted for a user's choice and not for a selection made from code, so filling
    // the tab from a record does not turn Apply on.
    for (QComboBox* box :
         {ui_->autoContinue, ui_->subPaperSize, ui_->twoSidedPrint, ui_->blankPage, ui_->energySaverMode1,
          ui_->lowHumidityMode, ui_->printErrorPage, ui_->language, ui_->options4TonerEmpty}) {
        connect(box, &QComboBox::activated, this, [&frame] { frame.popUpChanged(); });
    }
    // This pop-up and the access-code one are left out of the loop above; their tab methods update
    // the dependent controls and turn Apply on themselves.
    connect(ui_->energySaverMode2, &QComboBox::activated, this, [this] { tab_->energySaverChanged(); });
    connect(ui_->accessCode, &QComboBox::activated, this, [this] { tab_->useOrNotAccessCode(); });
    connect(ui_->ChangeAccessCodeButton, &QPushButton::clicked, this, [&commands] { commands.changeAccessCode(); });
}

// Defined here because the header only forward-declares Ui::SystemPage, and the unique_ptr needs
// the complete type to delete it.
SystemPage::~SystemPage() = default;

// link and texts are captured by reference and read later, so they must outlive the pages. The
// window's tab pages must already have layouts, since the new pages are added to them without a
// check.
void installMaintenanceAndSystemPages(SettingsWindow& window, SettingsLink& link, const PaperInputTexts& texts,
                                      SystemPageServices services) {
    SettingsFrame& frame = window.frame();
    auto* sheets = new CommandSheets(frame, link, window);

    SystemSources sources;
    sources.marketingArea = [&texts] { return texts.marketingArea(); };
    sources.latestRecord = [&link] { return link.printerData(); };
    // Calling an empty std::function throws, so an unset service reads as an empty address, and
    // storing without one does nothing.
    sources.webAddress = [get = services.webAddress] { return get ? get() : std::string(); };
    sources.storeWebAddress = [store = services.storeWebAddress](const std::string& address) {
        if (store) store(address);
    };
    sources.applyOn = [&frame] { frame.popUpChanged(); };
    // Without a main window to ask, the code cannot be confirmed: the switch goes back off.
    sources.askAccessCode = [&window, ask = services.askAccessCode] {
        if (ask) {
            ask(&window);
        } else {
            window.setUseAccessCode(false);
        }
    };
    auto* system = new SystemPage(frame, sheets->commands(), std::move(sources), window.tabPage(TabId::System));
    window.tabPage(TabId::System)->layout()->addWidget(system);
    frame.registerTab(TabId::System, system->tab());
    window.setAccessCodeSwitch([system](bool use) { system->tab().setUseAccessCode(use); });

    auto* maintenance = new MaintenancePage(sheets->commands(), window.tabPage(TabId::Maintenance));
    window.tabPage(TabId::Maintenance)->layout()->addWidget(maintenance);
    frame.registerTab(TabId::Maintenance, maintenance->tab());
}

}  // namespace lumetor::settings
