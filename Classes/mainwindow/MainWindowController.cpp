// The refresh and the redraw of the main window.
#include "MainWindowController.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include <thread>

#include "CategoryListModel.h"
#include "DeviceSettingsSheet.h"
#include "OutcomeSheet.h"
#include "QAVPJLData.h"
#include "RefreshInterval.h"
#include "Sheet.h"
#include "StatusCells.h"
#include "StatusCodeChange.h"
#include "StatusPictureImage.h"
#include "StatusTableModel.h"
#include "StatusTableRows.h"
#include "TableLayout.h"
#include "Translations.h"
#include "ui_AccessCodeDialog.h"
#include "ui_MainWindow.h"
#include "ui_ProgressSheet.h"
#include "StatusColumnKeys.h"

using lumetor::status::QAVPJLData;
using lumetor::status::StatusTable;
using lumetor::strings::drawStatusPicture;

namespace lumetor::mainwindow {
namespace {

constexpr char kIdentifierProperty[] = "identifier";
// The frame of each of the three status pictures.
constexpr QSize kPictureFrameSize(168, 168);
// The status text's size against the window's own text.
constexpr qreal kStatusTextScale = 1.5;

QString qs(const std::string& text) { return QString::fromStdString(text); }

struct TableColumns {
    StatusTableId table;
    QTableView* Ui::MainWindow::*view;
    QStringList columns;
};

const std::vector<TableColumns>& tableColumns() {
    static const std::vector<TableColumns> tables = {
        {StatusTableId::Toner,
         &Ui::MainWindow::tonerTableView,
         {status::kColumnIcon, status::kColumnItem, status::kColumnStatus, status::kColumnStatusString}},
        {StatusTableId::InputTray,
         &Ui::MainWindow::inputTrayTableView,
         {status::kColumnItem, status::kColumnStatus, status::kColumnSize, status::kColumnMediaType}},
        {StatusTableId::Supplies,
         &Ui::MainWindow::suppliesTableView,
         {status::kColumnIcon, status::kColumnItem, status::kColumnPercent, status::kColumnStatus}},
        {StatusTableId::System, &Ui::MainWindow::systemTableView, {status::kColumnItem, status::kColumnInformation}},
        {StatusTableId::Counter, &Ui::MainWindow::counterTableView, {status::kColumnItem, status::kColumnInformation}},
        {StatusTableId::Network, &Ui::MainWindow::networkTableView, {status::kColumnItem, status::kColumnInformation}},
    };
    return tables;
}

// Hands out the address of the table the model refers to, not a copy. The table models are given a
// callback around this function, which asks the link for its status model anew at each call, so a
// missing model simply means no rows.
const StatusTable* rowsOf(const QAVPJLData* model, StatusTableId table) {
    if (model == nullptr) return nullptr;
    switch (table) {
    case StatusTableId::Toner: return &model->tonerTableArray();
    case StatusTableId::InputTray: return &model->inputTrayTableArray();
    case StatusTableId::Supplies: return &model->suppliesTableArray();
    case StatusTableId::System: return &model->systemTableArray();
    case StatusTableId::Counter: return &model->pageCounterTableArray();
    case StatusTableId::Network: return &model->networkTableArray();
    case StatusTableId::JobLog: return &model->jobLogTableArray();
    case StatusTableId::Categories: return nullptr;
    }
    return nullptr;
}

// The values are matched to the fields of SupplyLevels by position: black, cyan, magenta, yellow,
// then fuser, transfer, paper feed and waste toner. All are plain integers, so the compiler would
// not notice two that were swapped. Without a model every level is 0 and the bars draw empty.
SupplyLevels levelsOf(const QAVPJLData* model) {
    if (model == nullptr) return {};
    return {model->KTonerLevel(),          model->CTonerLevel(),      model->MTonerLevel(),
            model->YTonerLevel(),          model->FuserUnitPercent(), model->TransferUnitPercent(),
            model->PaperFeedUnitPercent(), model->wasteTonerPercent()};
}

// Scaled to the picture frame, which is fixed: a picture scaled to its
// label's current size would change the label's size hint, and with it the
// layout of the top panel, on every redraw.
void setPicture(QLabel* view, const QImage& image) {
    if (view == nullptr) return;
    // A missing picture has to clear the label, or the one from the last redraw would stay on it.
    if (image.isNull()) {
        view->clear();
        return;
    }
    // The longer side decides the scale: an image of 336 by 168 becomes 168 by 84, and the label
    // centres it in its frame.
    view->setPixmap(QPixmap::fromImage(image.scaled(kPictureFrameSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

}  // namespace

MainWindowController::MainWindowController(QMainWindow* window, Ui::MainWindow& ui, StatusLink& link,
                                           MainWindowEnvironment environment, QObject* parent)
    : QObject(parent),
      window_(window),
      ui_(ui),
      link_(link),
      environment_(std::move(environment)),
      pictures_(environment_.bundle) {
    statusTabTitle_ = ui_.mainTab->tabText(ui_.mainTab->indexOf(ui_.statusTab));
    jobLogTabTitle_ = ui_.mainTab->tabText(ui_.mainTab->indexOf(ui_.jobLogTab));
    // The status text is the banner's headline, beside the printer picture.
    QFont headline = ui_.baseStatusTextField->font();
    headline.setBold(true);
    headline.setPointSizeF(headline.pointSizeF() * kStatusTextScale);
    ui_.baseStatusTextField->setFont(headline);

    // Tables.
    for (const auto& layout : tableColumns()) {
        QTableView* view = ui_.*layout.view;
        const StatusTableId table = layout.table;
        auto* model = new StatusTableModel(
            layout.table, layout.columns, [this, table] { return rowsOf(link_.statusModel(), table); }, view);
        tableModels_[std::size_t(int(table) - int(StatusTableId::Toner))] = model;
        view->setModel(model);
        view->setSelectionMode(QAbstractItemView::NoSelection);
    }
    jobLog_ = new StatusTableModel(
        StatusTableId::JobLog,
        {status::kColumnUserName, status::kColumnFileName, status::kColumnStartDate, status::kColumnPageNumber,
         status::kColumnJobStatus},
        [this] { return rowsOf(link_.statusModel(), StatusTableId::JobLog); }, ui_.jobLogTableView);
    ui_.jobLogTableView->setModel(jobLog_);
    ui_.jobLogTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    StatusCellSources sources;
    sources.levels = [this] { return levelsOf(link_.statusModel()); };
    sources.trayStatus = [this](int row) -> std::optional<std::string> {
        const QAVPJLData* model = link_.statusModel();
        return model ? model->trayStatusAtIndex(row) : std::nullopt;
    };
    installStatusCells(ui_.tonerTableView, ui_.inputTrayTableView, ui_.suppliesTableView, pictures_,
                       std::move(sources));

    for (StatusTableModel* model : tableModels_) ui::layOutTable(qobject_cast<QTableView*>(model->parent()));
    ui::layOutTable(ui_.jobLogTableView);
    // The category list chooses the inner page; the pages need no tabs of their own.
    ui_.tablesTab->tabBar()->hide();
    // The category list keeps one row selected at all times.
    QTableView* list = ui_.listTableView;
    categories_ = new CategoryListModel(list);
    list->setModel(categories_);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->horizontalHeader()->setStretchLastSection(true);
    list->verticalHeader()->hide();
    QItemSelectionModel* selection = list->selectionModel();
    connect(selection, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (current.isValid() && !fillingCategories_) categorySelected(current.row());
    });
    // A selection made without moving the current row (an assistive
    // tool's "select this row") moves it, so it loads like a click.
    connect(selection, &QItemSelectionModel::selectionChanged, this, [selection] {
        const QModelIndexList rows = selection->selectedRows();
        if (rows.size() == 1 && rows.first().row() != selection->currentIndex().row())
            selection->setCurrentIndex(rows.first(), QItemSelectionModel::NoUpdate);
    });
    // The first row, chosen while the window is filled: no read yet.
    fillingCategories_ = true;
    list->selectRow(0);
    fillingCategories_ = false;
    ui_.jobLogTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(ui_.mainTab, &QTabWidget::currentChanged, this, &MainWindowController::tabSelected);

    // The progress sheet and the access-code prompt.
    progressWindow_ = new ui::OutcomeSheet(window);
    progressUi_ = std::make_unique<Ui::ProgressSheet>();
    progressUi_->setupUi(progressWindow_);
    accessCodeDialog_ = new QDialog(window);
    accessCodeUi_ = std::make_unique<Ui::AccessCodeDialog>();
    accessCodeUi_->setupUi(accessCodeDialog_);
    connect(accessCodeUi_->okAccessCodeButton, &QAbstractButton::clicked, this,
            &MainWindowController::enteredAccessCode4Configure);
    connect(accessCodeUi_->cancelAccessCodeButton, &QAbstractButton::clicked, this,
            &MainWindowController::cancelEnterAccessCode4Configure);

    // User-tool tab.
    connect(ui_.list_testPrintButton, &QAbstractButton::clicked, this, &MainWindowController::printList_TestPage);
    connect(ui_.printerConfigurationButton, &QAbstractButton::clicked, this,
            &MainWindowController::showDeviceConfigure);
    connect(ui_.scanButton, &QAbstractButton::clicked, this, &MainWindowController::openScanWindow);

    // The user guide, from the menu bar.
    if (window) {
        userGuideAction_ = window->menuBar()->addAction(QString());
        userGuideAction_->setObjectName("userGuideAction");
        connect(userGuideAction_, &QAction::triggered, this, &MainWindowController::showUserGuide);
    }
    // The web link: hidden until a printer says where it is sold.
    connect(ui_.netOrvanButton, &QAbstractButton::clicked, this, &MainWindowController::netOrvan);
    ui_.netOrvanButton->hide();

    connect(&mainTimer_, &QTimer::timeout, this, &MainWindowController::refreshMainDataTimerFireMethod);
    // The pictures' frames are fixed from the start, so the first redraw moves nothing.
    setImageControlFrame();
    updateUserToolProgress();
    localize();
}

MainWindowController::~MainWindowController() {
    mainTimer_.stop();
    promptCodes_.wipe();
    // The window may outlive this controller: its tables must no longer ask
    // the models and cells that read through it.
    for (StatusTableModel* model : tableModels_) detachFromView(model);
    detachFromView(jobLog_);
}

// Undoes the wiring of one table. The cells go first, while the model can still say how many
// columns there are; then the view lets go of the model, and the model is deleted last.
void MainWindowController::detachFromView(StatusTableModel* model) {
    auto* view = model ? qobject_cast<QTableView*>(model->parent()) : nullptr;
    if (view == nullptr) return;
    for (int column = 0; column < model->columnCount(); ++column) {
        // A view does not own the delegates set for its columns, so each is unset and then deleted
        // by hand. This needs a separate delegate for each column; for a column without one the
        // delete does nothing.
        QAbstractItemDelegate* cell = view->itemDelegateForColumn(column);
        view->setItemDelegateForColumn(column, nullptr);
        delete cell;
    }
    view->setModel(nullptr);
    delete model;
}

std::array<QLabel*, 3> MainWindowController::pictureViews() const {
    return {ui_.KMZIcon, ui_.tray2ImageView, ui_.extraImageView};
}

void MainWindowController::setCategoryNames(const QStringList& names) { categories_->setNames(names); }

void MainWindowController::localize() {
    using platform::localizedString;
    statusTabTitle_ = localizedString("IDS_COMMON_STATUS");
    jobLogTabTitle_ = localizedString("IDS_UI_JOBLOG");
    const std::pair<QWidget*, QString> titles[] = {{ui_.statusTab, statusTabTitle_},
                                                   {ui_.jobLogTab, jobLogTabTitle_},
                                                   {ui_.userToolTab, localizedString("IDS_UI_USERTOOL")}};
    for (const auto& [tab, title] : titles)
        if (ui_.mainTab->indexOf(tab) >= 0) ui_.mainTab->setTabText(ui_.mainTab->indexOf(tab), title);
    const std::pair<const char*, const char*> jobColumns[] = {{status::kColumnUserName, "IDS_UI_USERNAME"},
                                                              {status::kColumnFileName, "IDS_UI_FILENAME"},
                                                              {status::kColumnStartDate, "IDS_UI_STARTDATE"},
                                                              {status::kColumnPageNumber, "IDS_UI_PAGES"},
                                                              {status::kColumnJobStatus, "IDS_UI_JOBSTATUS"}};
    for (const auto& [column, key] : jobColumns)
        jobLog_->setHeaderData(jobLog_->columnOf(QString::fromLatin1(column)), Qt::Horizontal, localizedString(key),
                               Qt::DisplayRole);
    QStringList names;
    for (const auto& category : statusCategories()) names << localizedString(category.nameKey);
    categories_->setNames(names);
    if (userGuideAction_) userGuideAction_->setText(localizedString("IDS_MANUAL"));
    ui_.userToolProgress->setAccessibleName(localizedString("IDS_UI_CONNECTING"));
    progressWindow_->setAccessibleName(localizedString("IDS_UI_CONNECTING"));
    progressUi_->progressIndicator->setAccessibleName(localizedString("IDS_UI_CONNECTING"));
    accessCodeDialog_->setWindowTitle(localizedString("IDS_UI_ENTERACCESSCODE"));
    accessCodeUi_->enterAccessCodeLabel->setText(localizedString("IDS_UI_ENTERACCESSCODE"));
    accessCodeUi_->okAccessCodeButton->setText(localizedString("IDOK"));
    accessCodeUi_->cancelAccessCodeButton->setText(localizedString("IDC_BTN_CANCEL"));
    nameControls();
}

void MainWindowController::nameControls() {
    using platform::localizedString;
    // Each table after the category whose page it fills; the category list
    // and the job log after their tabs.
    for (std::size_t row = 0; row < statusCategories().size(); ++row)
        if (auto* view = qobject_cast<QTableView*>(tableModels_[row]->parent()))
            view->setAccessibleName(localizedString(statusCategories()[row].nameKey));
    ui_.listTableView->setAccessibleName(statusTabTitle_);
    ui_.jobLogTableView->setAccessibleName(jobLogTabTitle_);
    // The print list has no label of its own: the button beside it says what it is for.
    ui_.list_testPrint->setAccessibleName(ui_.list_testPrintButton->text());
    accessCodeDialog_->setAccessibleName(accessCodeDialog_->windowTitle());
    accessCodeUi_->enteredAccessCodeTextField->setAccessibleName(accessCodeUi_->enterAccessCodeLabel->text());
    namePictures();
}

void MainWindowController::namePictures() {
    // The pictures show the state the status text says in words.
    const QString status = ui_.baseStatusTextField->text().simplified();
    for (QLabel* view : pictureViews()) view->setAccessibleName(status);
}

// ---- Refresh timer ----

void MainWindowController::startMainTimer() {
    // Restarting an active timer goes through the same wait for a running pass as stopping it. The
    // interval is asked for afterwards, so a changed setting takes effect at the next start.
    stopMainTimer();
    mainTimer_.start(int(refreshInterval(environment_.timerInterval ? environment_.timerInterval() : 0).count()));
}

// The wait blocks the calling thread without running its event loop, so the link must be able to
// become idle without help from that loop. If the timer is not active, the call returns at once
// and waits for nothing.
void MainWindowController::stopMainTimer() {
    if (!mainTimer_.isActive()) return;
    mainTimer_.stop();
    // A pass still running reports to the window it started for; wait for its end.
    while (link_.isRunning()) std::this_thread::sleep_for(kLinkIdlePoll);
}

void MainWindowController::refreshMainDataTimerFireMethod() { requestMainData(kTimerRefreshCode); }

// The main-data passes of this class all start here. The signal goes out first, so a directly
// connected listener knows the code before the link is asked.
void MainWindowController::requestMainData(std::int32_t code) {
    emit refreshRequested(code);
    link_.receiveMainData(code);
}

// ---- Refresh asked for by the user ----

int MainWindowController::selectedCategoryRow() const {
    if (ui_.listTableView->selectionModel() == nullptr) return 0;
    const auto rows = ui_.listTableView->selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : rows.first().row();
}

void MainWindowController::beginProgress() {
    // A sheet that is already up is kept, so a second request made during the first shares it.
    if (!window_ || progressWindow_->isVisible()) return;
    ui::Sheet::begin(progressWindow_, window_, this, {});
    progressUi_->progressIndicator->setRange(0, 0);  // spinning
}

void MainWindowController::endProgress() {
    // A range of 0 to 1 ends the busy animation that a range of 0 to 0 turns on.
    progressUi_->progressIndicator->setRange(0, 1);
    // The second test also ends a sheet that is attached to its window but not visible at the
    // moment.
    if (progressWindow_->isVisible() || ui::Sheet::sheetParent(progressWindow_)) ui::Sheet::end(progressWindow_);
}

void MainWindowController::categorySelected(int row) {
    beginProgress();
    const QString identifier = qs(pageIdentifierForRow(row));
    QTabWidget* pages = ui_.tablesTab;
    for (int page = 0; page < pages->count(); ++page)
        if (pages->widget(page)->property(kIdentifierProperty).toString() == identifier) pages->setCurrentIndex(page);
    askForCategory(isCategoryRow(row) ? statusCategories()[std::size_t(row)].refreshCode : row);
}

// The code stays remembered until a report arrives from a pass that serves it, or until an error
// drops it. updateMainData() uses it to decide whether the progress sheet may go or the category
// must be asked for again.
void MainWindowController::askForCategory(std::int32_t code) {
    pendingCategoryCode_ = code;
    requestMainData(code);
}

void MainWindowController::tabSelected(int index) {
    if (rebuildingTabs_ || updateMainWindowErr_) return;
    QWidget* tab = ui_.mainTab->widget(index);
    if (tab == nullptr) return;
    if (tab == ui_.statusTab)
        statusTabSelected();
    else if (tab == ui_.jobLogTab)
        jobLogTabSelected();
    else if (tab == ui_.userToolTab)
        userToolTabSelected();
}

void MainWindowController::statusTabSelected() {
    beginProgress();
    askForCategory(statusCategories()[std::size_t(selectedCategoryRow())].refreshCode);
}

void MainWindowController::jobLogTabSelected() {
    beginProgress();
    link_.receiveJobLog();
}

// Completes what jobLogTabSelected() began. The rows are reloaded before the sheet goes, so the
// user does not meet the old ones first.
void MainWindowController::updateJobLog() {
    jobLog_->reload();
    endProgress();
    emit jobLogReloaded();
}

// ---- The link's reports ----

bool MainWindowController::settingsVisible() const { return settings_ != nullptr && settings_->isVisible(); }

void MainWindowController::updateMainData(std::int32_t code) {
    if (!reportGate_.accepts()) return;
    // Cleared before the rebuild below, because tabSelected() ignores the switch to a restored
    // status tab as long as this is set.
    updateMainWindowErr_ = false;
    // While the settings window is open nothing is redrawn, and a pending category code stays
    // pending for a later report.
    if (settingsVisible()) return;
    // The category's own pass failed (no report) and this one read other
    // blocks: its table would stay without them, so it is asked for again,
    // with the progress sheet still up.
    const bool categoryRead = !pendingCategoryCode_ || passServesCategory(code, *pendingCategoryCode_);
    // With no code pending, as after an ordinary timer pass, any report counts as read.
    if (categoryRead) {
        pendingCategoryCode_.reset();
        endProgress();
    }
    rebuildUIWhenGetMainData(true);
    doReloadMainTableData();
    emit mainDataRedrawn();
    // The optional still holds a value here: it was not reset above, and the rebuild can replace
    // it with the status tab's code but not empty it. Reading it this late asks for the newest
    // choice.
    if (!categoryRead) requestMainData(*pendingCategoryCode_);
}

void MainWindowController::updateMainDataError(const std::string&) {
    if (!reportGate_.accepts()) return;
    updateMainWindowErr_ = true;
    // The status tab goes; choosing it again asks anew.
    pendingCategoryCode_.reset();
    ui_.baseStatusTextField->setText(platform::localizedString("IDS_STSPOWEROFF"));
    applyNoAnswerCode();
    if (window_ && environment_.printer) window_->setWindowTitle(qs(noAnswerTitle(environment_.printer())));
    if (settingsVisible()) settings_->endSheets();
    rebuildUIWhenGetMainData(false);
    if (!settingsVisible()) endProgress();
    emit mainDataRedrawn();
}

void MainWindowController::applyNoAnswerCode() {
    // This comes first because it may clear the record; the code written next would otherwise be
    // at risk of being cleared with it. The pictures are chosen from the record, so they follow
    // both steps.
    handleErrorStatusCode(kNoAnswerStatusCode);
    if (QAVPJLData* model = link_.mutableStatusModel()) model->setStatusCode(kNoAnswerStatusCode);
    setImageControlFrame();
    setPictures();
}

void MainWindowController::rebuildUIWhenGetMainData(bool ok) {
    QTabWidget* tabs = ui_.mainTab;
    bool statusInserted = false;
    rebuildingTabs_ = true;
    if (ok) {
        if (tabs->indexOf(ui_.statusTab) < 0) {
            tabs->insertTab(0, ui_.statusTab, statusTabTitle_);
            statusInserted = true;
        }
        if (tabs->indexOf(ui_.jobLogTab) < 0) tabs->insertTab(1, ui_.jobLogTab, jobLogTabTitle_);
    } else {
        for (QWidget* tab : {ui_.statusTab, ui_.jobLogTab})
            if (tabs->indexOf(tab) >= 0) tabs->removeTab(tabs->indexOf(tab));
    }
    rebuildingTabs_ = false;
    // Selecting the status tab asks for its blocks: one more pass, with the progress sheet.
    if (statusInserted) {
        if (tabs->currentWidget() == ui_.statusTab)
            statusTabSelected();
        else
            tabs->setCurrentWidget(ui_.statusTab);
    }
    const std::array<QWidget*, 4> userTools = {ui_.list_testPrint, ui_.list_testPrintButton,
                                               ui_.printerConfigurationButton, ui_.scanButton};
    for (QWidget* control : userTools) control->setEnabled(ok);
}

void MainWindowController::doReloadMainTableData() {
    const QAVPJLData* model = link_.statusModel();
    if (window_ && environment_.printer) {
        const auto infoID = model ? std::optional<std::string>(model->infoID()) : std::nullopt;
        window_->setWindowTitle(qs(mainWindowTitle(environment_.printer(), infoID)));
    }
    showWebLinkForMarket();
    categories_->setHeaderData(0, Qt::Horizontal, model ? qs(model->infoID()) : QString(), Qt::DisplayRole);
    categories_->reload();
    ui_.baseStatusTextField->setText(model ? qs(model->displayText()) : QString());
    setImageControlFrame();
    setPictures();
    if (model) handleErrorStatusCode(model->getRawStatus());
    reloadTableOfRow(selectedCategoryRow());
}

void MainWindowController::reloadTableOfRow(int row) {
    if (!isCategoryRow(row)) return;
    tableModels_[std::size_t(row)]->reload();
}

void MainWindowController::setPictures() {
    const QAVPJLData* model = link_.statusModel();
    if (model == nullptr) return;
    setPicture(ui_.KMZIcon, pictures_.image(model->baseImageByCode()));
    const auto tray = model->trayImageInstalled();
    setPicture(ui_.tray2ImageView, tray ? pictures_.image(*tray) : QImage());
    const auto extra = model->extraImageByCode();
    setPicture(ui_.extraImageView,
               extra && pictures_.bundle() ? drawStatusPicture(*extra, *pictures_.bundle()) : QImage());
    namePictures();
}

void MainWindowController::setImageControlFrame() {
    for (QLabel* view : pictureViews()) {
        view->setFixedSize(kPictureFrameSize);
        view->setAlignment(Qt::AlignCenter);
    }
}

void MainWindowController::handleErrorStatusCode(std::int32_t code) {
    const bool minimized = window_ && window_->isMinimized();
    const StatusCodeChange change = statusCodeChange(nStatusCode_, code, minimized);
    // Leaving early on an unchanged code keeps an error that lasts over many passes from bringing
    // back a window the user has minimized again.
    if (!change.changed) return;
    nStatusCode_ = code;
    if (change.clearRecord)
        if (QAVPJLData* model = link_.mutableStatusModel()) model->clearExistingData();
    // Only the minimized bit is taken away, so a window that was maximized comes back maximized.
    // The window is not tested here: minimized is false without one, so statusCodeChange() must
    // ask for a restore only when it was given true.
    if (change.restoreWindow) window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
}

void MainWindowController::showWebLinkForMarket() {
    const QAVPJLData* model = link_.statusModel();
    ui_.netOrvanButton->setVisible(model == nullptr || model->marketingArea() == 0);
}

void MainWindowController::showMainWindow(bool linked) {
    showWebLinkForMarket();
    if (linked) {
        updateMainWindowErr_ = false;
        doReloadMainTableData();
    }
}

}  // namespace lumetor::mainwindow
