/*
 * Builds the device-settings dialog in Qt and connects it to a SettingsFrame in both directions.
 * Clicks, tab choices, text edits and window activation are forwarded to the frame, which answers
 * through the view calls at the end: inserting and removing tabs, enabling Apply, showing
 * progress, alerts and help. The tab pages and their titles are kept in two arrays indexed by tab
 * number minus one, so a page taken out of the tab widget can be put back later. The constructor
 * has a fixed order: frame, pages, translation, sizing, then edit signals, each step relying on
 * what the earlier ones created.
 */
#include "SettingsWindow.h"

#include <algorithm>

#include <QAbstractButton>
#include <QDesktopServices>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "AlertIcons.h"
#include "CommandSheets.h"
#include "DebugLog.h"
#include "FormColumns.h"
#include "MaintenancePage.h"
#include "OKAlert.h"
#include "OutcomeSheet.h"
#include "QtMainThread.h"
#include "NetworkPages.h"
#include "PaperInputPage.h"
#include "PrinterPage.h"
#include "RemotePage.h"
#include "WirelessPage.h"
#include "Sheet.h"
#include "StepperWidgets.h"
#include "Translations.h"
#include "ui_DeviceSettingsWindow.h"

namespace lumetor::settings {

namespace {

// Dynamic property on each page of the form; its text goes through tabFromIdentifier, so a page's
// tab number does not depend on its position in the form.
constexpr char kTabIdProperty[] = "settingsTabId";
constexpr int kProgressWidth = 240;
// Room a window manager takes around a window (title bar and borders).
constexpr QSize kWindowFrameAllowance{16, 48};

// Only text starting with "ID" is looked up; anything else, such as text a page has already set in
// its final form, passes through localizedKey unchanged.
bool isKey(const QString& text) { return text.startsWith(QLatin1String("ID")); }

QString localizedKey(const QString& text) { return isKey(text) ? platform::localizedString(text) : text; }

}  // namespace

SettingsWindow::SettingsWindow(Services services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)), ui_(std::make_unique<Ui::DeviceSettingsWindow>()) {
    ui_->setupUi(this);
    if (!services_.log) {
        services_.log = [](const std::string& line) { writeDebugLog("%s", line.c_str()); };
    }
    // Must be settled before the frame and the pages are built, since the frame takes this pointer
    // and the wireless and remote pages dereference it.
    if (services_.mainThread == nullptr) {
        ownMainThread_ = std::make_unique<platform::QtMainThread>();
        services_.mainThread = ownMainThread_.get();
    }
    // Records pages and titles while all tabs are still in the widget: removing a tab drops its
    // title, and indexOf no longer finds its page. Tab number 1 goes to slot 0.
    for (int index = 0; index < ui_->tabView->count(); ++index) {
        QWidget* page = ui_->tabView->widget(index);
        if (const std::optional<TabId> id =
                tabFromIdentifier(page->property(kTabIdProperty).toString().toStdString())) {
            pages_[static_cast<std::size_t>(tabNumber(*id) - 1)] = page;
            titles_[static_cast<std::size_t>(tabNumber(*id) - 1)] = ui_->tabView->tabText(index);
        }
    }
    // Created before any page, because most pages take the frame in their constructor and
    // installPage registers each tab with it.
    frame_ = std::make_unique<SettingsFrame>(
        *this, SettingsFrame::Services{services_.link, &worker_, &timers_, services_.mainThread, services_.log});

    // Without the access code only the paper-input tab shows.
    {
        const QSignalBlocker quiet(ui_->tabView);
        // removeTab does not delete the page, which stays a descendant of this window. The
        // findChildren calls further down therefore reach the controls of tabs that are not shown.
        for (int n = kTabCount; n >= 2; --n) {
            QWidget* page = tabPage(static_cast<TabId>(n));
            ui_->tabView->removeTab(ui_->tabView->indexOf(page));
            page->hide();
        }
    }

    // The tab pages. The maintenance and system tabs share the printer commands and their sheets.
    paperPage_ = installPage<PaperInputPage>(TabId::PaperInput, *services_.paperTexts, *frame_, services_.log);
    auto* sheets = new CommandSheets(*frame_, *services_.link, *this);
    auto* system = installPage<SystemPage>(TabId::System, *frame_, sheets->commands(), systemSources());
    setAccessCodeSwitch([system](bool use) { system->tab().setUseAccessCode(use); });
    installPage<MaintenancePage>(TabId::Maintenance, sheets->commands());
    installPage<PrinterPage>(TabId::Printer, *frame_);
    installPage<WirelessPage>(TabId::Wireless, *frame_, services_.wps, *services_.mainThread);
    installPage<RemotePage>(TabId::Remote, *frame_, *this, services_.remote, *services_.mainThread);
    installPage<IPv6Page>(TabId::IPv6, *frame_);
    installPage<Network1Page>(TabId::Network1, *frame_);
    installPage<Network2Page>(TabId::Network2, *frame_);
    installPage<Network3Page>(TabId::Network3, *frame_);

    progress_ = new ui::OutcomeSheet(this);
    progress_->setObjectName(QStringLiteral("progressWindow"));
    progress_->setFixedWidth(kProgressWidth);
    auto* bar = new QProgressBar(progress_);
    bar->setObjectName(QStringLiteral("progressIndicator"));
    // An empty range makes QProgressBar show a busy indicator instead of a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    (new QVBoxLayout(progress_))->addWidget(bar);

    // Connected after the initial removal of tabs, and insertTab and removeTab block the signal,
    // so changes the program makes to the tab set are not reported as the user's choice.
    connect(ui_->tabView, &QTabWidget::currentChanged, this, [this](int index) {
        if (const std::optional<TabId> id = tabOf(ui_->tabView->widget(index))) frame_->tabSelected(*id);
    });
    connect(ui_->applyButton, &QPushButton::clicked, this, [this] { frame_->apply(); });
    connect(ui_->okButton, &QPushButton::clicked, this, [this] { frame_->ok(); });
    connect(ui_->cancelButton, &QPushButton::clicked, this, [this] { frame_->cancel(); });
    connect(ui_->helpButton, &QPushButton::clicked, this, [this] { frame_->help(); });

    // Translation comes before measuring, because the size hints depend on the final texts, and
    // after all pages and the progress sheet exist, because it walks and names them.
    localize();
    for (QScrollArea* scroll : scrolls_) layOutForm(scroll->widget());
    sizeToFitEveryTab();
    bindTextEdits();
}

// Gives every scroll area the same minimum size, the largest width and the largest height over all
// pages, so the window need not change size with the tab. Pages of 400x300 and 350x500 give
// 400x500, widened further if the tab titles need it.
void SettingsWindow::sizeToFitEveryTab() {
    QSize page;
    for (const QScrollArea* scroll : scrolls_) page = page.expandedTo(scroll->widget()->sizeHint());
    // The tab bar shows all ten titles without scroll arrows.
    QTabBar allTabs;
    allTabs.setFont(ui_->tabView->tabBar()->font());
    for (const QString& title : titles_) allTabs.addTab(title);
    page.setWidth(std::max(page.width(), allTabs.sizeHint().width()));
    for (QScrollArea* scroll : scrolls_) scroll->setMinimumSize(page);
    // On a screen too small for the tallest page, the pages give way and scroll.
    if (const QScreen* shownOn = screen()) {
        const QSize room = shownOn->availableGeometry().size() - kWindowFrameAllowance;
        // Negative differences are clamped to zero, so only the dimension that overflows shrinks.
        // With a size hint of 700x900 and room for 1350x720, the excess is 0x180 and each page
        // gives up 180 pixels of height.
        const QSize excess = (sizeHint() - room).expandedTo({0, 0});
        if (!excess.isNull()) {
            for (QScrollArea* scroll : scrolls_) scroll->setMinimumSize(page - excess);
        }
    }
    resize(sizeHint());
}

// Defined here, where Ui::DeviceSettingsWindow is a complete type, as deleting it through ui_
// requires.
SettingsWindow::~SettingsWindow() = default;

// Builds a page inside the form's placeholder for the tab and registers its model with the frame.
// The placeholder is appended as the last constructor argument, so each page type must take its
// parent last and offer tab(). The placeholder needs a layout already. Qt parents own the page and
// its scroll area.
template <typename Page, typename... Args>
Page* SettingsWindow::installPage(TabId id, Args&&... args) {
    QWidget* holder = tabPage(id);
    auto* page = new Page(std::forward<Args>(args)..., holder);
    // Every tab has the window's one size; a page taller than that scrolls.
    auto* scroll = new QScrollArea(holder);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);
    // Has to follow setWidget, which turns the page's background filling on; before it, the
    // setting would be lost.
    page->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    holder->layout()->addWidget(scroll);
    scrolls_.push_back(scroll);
    frame_->registerTab(id, page->tab());
    return page;
}

// Wraps the callbacks for the system page so that it can call them without checking: a missing
// getter yields an empty address and a missing store drops the value. The callbacks are copied
// into the closures.
SystemSources SettingsWindow::systemSources() {
    SystemSources sources;
    sources.marketingArea = [texts = services_.paperTexts] { return texts->marketingArea(); };
    sources.webAddress = [get = services_.system.webAddress] { return get ? get() : std::string(); };
    sources.storeWebAddress = [store = services_.system.storeWebAddress](const std::string& address) {
        if (store) store(address);
    };
    // Without a main window to ask, the code cannot be confirmed: the switch goes back off.
    sources.askAccessCode = [this, ask = services_.system.askAccessCode] {
        if (ask) {
            ask(this);
        } else {
            setUseAccessCode(false);
        }
    };
    return sources;
}

void SettingsWindow::localize() {
    setWindowTitle(localizedKey(windowTitle()));
    // Titles of tabs not shown are translated in the array alone; insertTab uses them when the tab
    // appears.
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        titles_[i] = localizedKey(titles_[i]);
        if (QWidget* page = pages_[i]; ui_->tabView->indexOf(page) >= 0) {
            ui_->tabView->setTabText(ui_->tabView->indexOf(page), titles_[i]);
        }
    }
    for (QLabel* label : findChildren<QLabel*>()) label->setText(localizedKey(label->text()));
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        button->setText(localizedKey(button->text()));
        // A page may have named a button more exactly than by its text.
        if (!button->text().isEmpty() && button->accessibleName().isEmpty()) button->setAccessibleName(button->text());
    }
    for (QGroupBox* group : findChildren<QGroupBox*>()) {
        group->setTitle(localizedKey(group->title()));
        group->setAccessibleName(group->title());
    }
    // Every control is named by its label's text.
    for (QLabel* label : findChildren<QLabel*>()) {
        // A second pass over the labels, so that the accessible names are taken from translated
        // text rather than from keys.
        QWidget* buddy = label->buddy();
        if (buddy == nullptr) continue;
        if (auto* stepper = qobject_cast<StepperWidgetBase*>(buddy)) {
            stepper->setAccessibleNames(label->text());
        } else {
            buddy->setAccessibleName(label->text());
        }
    }
    ui_->tabView->setAccessibleName(windowTitle());
    progress_->setAccessibleName(windowTitle());
    // Values only shown (the printer's state) look like text, not like boxes to type into.
    for (QLineEdit* field : findChildren<QLineEdit*>()) {
        if (!field->isReadOnly()) continue;
        field->setFrame(false);
        // No box of its own: a group's panel is lighter than the window.
        QPalette palette = field->palette();
        palette.setBrush(QPalette::Base, Qt::transparent);
        field->setPalette(palette);
    }
}

void SettingsWindow::bindTextEdits() {
    for (auto* stepper : findChildren<StepperWidgetBase*>()) {
        connect(stepper, &StepperWidgetBase::edited, this,
                [this, stepper] { frame_->textEdited(stepper->objectName().toStdString(), true); });
    }
    for (QLineEdit* field : findChildren<QLineEdit*>()) {
        // A stepper's inner field is already reported through the stepper, under the stepper's own
        // name; binding it here too would report the same edit twice, once with the wrong flag.
        if (qobject_cast<StepperWidgetBase*>(field->parentWidget()) != nullptr) continue;
        const auto edited = [this, field] { frame_->textEdited(field->objectName().toStdString(), false); };
        // textEdited fires for the user's typing but not for setText, so filling a field from the
        // printer's record does not count as an edit.
        connect(field, &QLineEdit::textEdited, this, edited);
        connect(field, &QLineEdit::editingFinished, this, edited);
    }
}

// Inverse of the slot rule: slot 0 is tab number 1. The null test keeps an unfilled slot from
// matching when the tab widget has no current page.
std::optional<TabId> SettingsWindow::tabOf(const QWidget* page) const {
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i] == page && page != nullptr) return static_cast<TabId>(i + 1);
    }
    return std::nullopt;
}

// Remembers the value even when no switch is connected yet; setAccessCodeSwitch then replays it.
// If none was ever set, the page keeps its own state.
void SettingsWindow::setUseAccessCode(bool use) {
    useAccessCode_ = use;
    if (accessCodeSwitch_) accessCodeSwitch_(use);
}

void SettingsWindow::setAccessCodeSwitch(std::function<void(bool use)> apply) {
    accessCodeSwitch_ = std::move(apply);
    if (accessCodeSwitch_ && useAccessCode_) accessCodeSwitch_(*useAccessCode_);
}

void SettingsWindow::showAsSheet(QWidget* mainWindow) {
    ui::Sheet::begin(this, mainWindow, this, {});
    // Only a request to the window system, whose activation event may come later or not at all;
    // hence the direct call to the frame below.
    activateWindow();
    // Shown is key: prepares and reads when armed, and does nothing otherwise.
    frame_->windowDidBecomeKey();
}

bool SettingsWindow::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    // The visibility test keeps an activation of a hidden window from starting a read.
    if (event->type() == QEvent::WindowActivate && isVisible()) frame_->windowDidBecomeKey();
    return handled;
}

void SettingsWindow::insertTab(int index, TabId id) {
    // Inserting into an empty tab widget changes the current tab, which would otherwise reach the
    // frame as a selection.
    const QSignalBlocker quiet(ui_->tabView);
    const auto slot = static_cast<std::size_t>(tabNumber(id) - 1);
    ui_->tabView->insertTab(index, pages_[slot], titles_[slot]);
}

void SettingsWindow::removeTab(TabId id) {
    const QSignalBlocker quiet(ui_->tabView);
    QWidget* page = tabPage(id);
    const int index = ui_->tabView->indexOf(page);
    // A tab that is not shown has index -1, so removing it again does nothing.
    if (index >= 0) {
        ui_->tabView->removeTab(index);
        page->hide();
    }
}

std::optional<TabId> SettingsWindow::selectedTab() const { return tabOf(ui_->tabView->currentWidget()); }

void SettingsWindow::setApplyEnabled(bool enabled) { ui_->applyButton->setEnabled(enabled); }

void SettingsWindow::showProgress() {
    // Repeated calls are harmless: a progress sheet that is already attached is not begun a second
    // time.
    if (ui::Sheet::sheetParent(progress_) == nullptr) ui::Sheet::begin(progress_, this, this, {});
}

void SettingsWindow::endProgress() { ui::Sheet::end(progress_); }

void SettingsWindow::showAlert(const std::string& key, std::function<void()> done) {
    ui::OK::beginOKSheetModalWithMsg(
        platform::localizedString(QString::fromStdString(key)), this,
        [done = std::move(done)](int) {
            // `done` may be empty, as when the frame shows a purely informational alert, and
            // calling an empty std::function throws.
            if (done) done();
        },
        alertIconForKey(key));
}

void SettingsWindow::endWindowSheets() {
    if (ui::Sheet::sheetParent(this) != nullptr) {
        ui::Sheet::end(this);  // ends the sheet shown on it first
        return;
    }
    // Reached when the window is not itself a sheet: whatever is attached to it is ended first,
    // then the window is hidden directly.
    ui::Sheet::end(ui::Sheet::attachedSheet(this));
    hide();
}

void SettingsWindow::openHelp() {
    // Without a help-file callback, or when it finds no file, Help does nothing. A supplied
    // openUrl takes the place of the desktop's handler.
    const std::optional<std::filesystem::path> file = services_.helpFile ? services_.helpFile() : std::nullopt;
    if (!file) return;
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(file->string()));
    if (services_.openUrl) {
        services_.openUrl(url);
    } else {
        QDesktopServices::openUrl(url);
    }
}

}  // namespace lumetor::settings
