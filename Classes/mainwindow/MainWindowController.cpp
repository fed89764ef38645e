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

QString qs(const std::string& text) { return QString::fromStdString(text); }

template <typename Widget>
Widget* widgetNamed(QObject* window, const char* name) {
    return window->findChild<Widget*>(QString::fromLatin1(name));
}

struct TableColumns {
    StatusTableId table;
    const char* view;
    QStringList columns;
};

const std::vector<TableColumns>& tableColumns() {
    static const std::vector<TableColumns> tables = {
        {StatusTableId::Toner,
         "tonerTableView",
         {status::kColumnIcon, status::kColumnItem, status::kColumnStatus, status::kColumnStatusString}},
        {StatusTableId::InputTray,
         "inputTrayTableView",
         {status::kColumnItem, status::kColumnStatus, status::kColumnSize, status::kColumnMediaType}},
        {StatusTableId::Supplies,
         "suppliesTableView",
         {status::kColumnIcon, status::kColumnItem, status::kColumnPercent, status::kColumnStatus}},
        {StatusTableId::System, "systemTableView", {status::kColumnItem, status::kColumnInformation}},
        {StatusTableId::Counter, "counterTableView", {status::kColumnItem, status::kColumnInformation}},
        {StatusTableId::Network, "networkTableView", {status::kColumnItem, status::kColumnInformation}},
    };
    return tables;
}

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
    if (image.isNull()) {
        view->clear();
        return;
    }
    view->setPixmap(QPixmap::fromImage(image.scaled(kPictureFrameSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

}  // namespace

MainWindowController::MainWindowController(QMainWindow* window, StatusLink& link, MainWindowEnvironment environment,
                                           QObject* parent)
    : QObject(parent),
      window_(window),
      link_(link),
      environment_(std::move(environment)),
      pictures_(environment_.bundle) {
    mainTab_ = widgetNamed<QTabWidget>(window, "mainTab");
    statusTab_ = widgetNamed<QWidget>(window, "statusTab");
    jobLogTab_ = widgetNamed<QWidget>(window, "jobLogTab");
    userToolTab_ = widgetNamed<QWidget>(window, "userToolTab");
    tablesTab_ = widgetNamed<QTabWidget>(window, "tablesTab");
    listTableView_ = widgetNamed<QTableView>(window, "listTableView");
    jobLogTableView_ = widgetNamed<QTableView>(window, "jobLogTableView");
    list_testPrint_ = widgetNamed<QComboBox>(window, "list_testPrint");
    userToolProgress_ = widgetNamed<QProgressBar>(window, "userToolProgress");
    scanButton_ = widgetNamed<QAbstractButton>(window, "scanButton");
    if (mainTab_ && statusTab_) statusTabTitle_ = mainTab_->tabText(mainTab_->indexOf(statusTab_));
    if (mainTab_ && jobLogTab_) jobLogTabTitle_ = mainTab_->tabText(mainTab_->indexOf(jobLogTab_));

    // Tables.
    for (const auto& layout : tableColumns()) {
        auto* view = widgetNamed<QTableView>(window, layout.view);
        const StatusTableId table = layout.table;
        auto* model = new StatusTableModel(
            layout.table, layout.columns, [this, table] { return rowsOf(link_.statusModel(), table); }, view);
        tableModels_[std::size_t(int(table) - int(StatusTableId::Toner))] = model;
        if (view) {
            view->setModel(model);
            view->setSelectionMode(QAbstractItemView::NoSelection);
        }
    }
    jobLog_ = new StatusTableModel(
        StatusTableId::JobLog,
        {status::kColumnUserName, status::kColumnFileName, status::kColumnStartDate, status::kColumnPageNumber,
         status::kColumnJobStatus},
        [this] { return rowsOf(link_.statusModel(), StatusTableId::JobLog); }, jobLogTableView_);
    if (jobLogTableView_) {
        jobLogTableView_->setModel(jobLog_);
        jobLogTableView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    StatusCellSources sources;
    sources.levels = [this] { return levelsOf(link_.statusModel()); };
    sources.trayStatus = [this](int row) -> std::optional<std::string> {
        const QAVPJLData* model = link_.statusModel();
        return model ? model->trayStatusAtIndex(row) : std::nullopt;
    };
    installStatusCells(widgetNamed<QTableView>(window, "tonerTableView"),
                       widgetNamed<QTableView>(window, "inputTrayTableView"),
                       widgetNamed<QTableView>(window, "suppliesTableView"), pictures_, std::move(sources));

    for (StatusTableModel* model : tableModels_) ui::layOutTable(qobject_cast<QTableView*>(model->parent()));
    ui::layOutTable(jobLogTableView_);
    // The category list chooses the inner page; the pages need no tabs of their own.
    if (tablesTab_) tablesTab_->tabBar()->hide();
    // The category list keeps one row selected at all times.
    categories_ = new CategoryListModel(listTableView_);
    if (listTableView_) {
        listTableView_->setModel(categories_);
        listTableView_->setSelectionMode(QAbstractItemView::SingleSelection);
        listTableView_->setSelectionBehavior(QAbstractItemView::SelectRows);
        listTableView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        listTableView_->horizontalHeader()->setStretchLastSection(true);
        listTableView_->verticalHeader()->hide();
        QItemSelectionModel* selection = listTableView_->selectionModel();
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
        listTableView_->selectRow(0);
        fillingCategories_ = false;
    }
    if (jobLogTableView_) jobLogTableView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (mainTab_) connect(mainTab_, &QTabWidget::currentChanged, this, &MainWindowController::tabSelected);

    // The progress sheet and the access-code prompt.
    progressWindow_ = new QDialog(window);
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
    if (auto* print = widgetNamed<QAbstractButton>(window, "list_testPrintButton"))
        connect(print, &QAbstractButton::clicked, this, &MainWindowController::printList_TestPage);
    if (auto* settings = widgetNamed<QAbstractButton>(window, "printerConfigurationButton"))
        connect(settings, &QAbstractButton::clicked, this, &MainWindowController::showDeviceConfigure);
    if (scanButton_) connect(scanButton_, &QAbstractButton::clicked, this, &MainWindowController::openScanWindow);

    // The user guide, from the menu bar.
    if (window) {
        QAction* guide = window->menuBar()->addAction(QString());
        guide->setObjectName("userGuideAction");
        connect(guide, &QAction::triggered, this, &MainWindowController::showUserGuide);
    }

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

void MainWindowController::detachFromView(StatusTableModel* model) {
    auto* view = model ? qobject_cast<QTableView*>(model->parent()) : nullptr;
    if (view == nullptr) return;
    for (int column = 0; column < model->columnCount(); ++column) {
        QAbstractItemDelegate* cell = view->itemDelegateForColumn(column);
        view->setItemDelegateForColumn(column, nullptr);
        delete cell;
    }
    view->setModel(nullptr);
    delete model;
}

QLabel* MainWindowController::label(const char* name) const {
    return window_ ? widgetNamed<QLabel>(window_, name) : nullptr;
}

void MainWindowController::setCategoryNames(const QStringList& names) { categories_->setNames(names); }

void MainWindowController::localize() {
    using platform::localizedString;
    statusTabTitle_ = localizedString("IDS_COMMON_STATUS");
    jobLogTabTitle_ = localizedString("IDS_UI_JOBLOG");
    if (mainTab_) {
        const std::pair<QWidget*, QString> titles[] = {{statusTab_, statusTabTitle_},
                                                       {jobLogTab_, jobLogTabTitle_},
                                                       {userToolTab_, localizedString("IDS_UI_USERTOOL")}};
        for (const auto& [tab, title] : titles)
            if (tab && mainTab_->indexOf(tab) >= 0) mainTab_->setTabText(mainTab_->indexOf(tab), title);
    }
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
    if (auto* guide = window_ ? window_->findChild<QAction*>("userGuideAction") : nullptr)
        guide->setText(localizedString("IDS_MANUAL"));
    if (userToolProgress_) userToolProgress_->setAccessibleName(localizedString("IDS_UI_CONNECTING"));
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
    if (listTableView_) listTableView_->setAccessibleName(statusTabTitle_);
    if (jobLogTableView_) jobLogTableView_->setAccessibleName(jobLogTabTitle_);
    // The print list has no label of its own: the button beside it says what it is for.
    if (auto* print = window_ ? widgetNamed<QAbstractButton>(window_, "list_testPrintButton") : nullptr)
        if (list_testPrint_) list_testPrint_->setAccessibleName(print->text());
    accessCodeDialog_->setAccessibleName(accessCodeDialog_->windowTitle());
    accessCodeUi_->enteredAccessCodeTextField->setAccessibleName(accessCodeUi_->enterAccessCodeLabel->text());
    namePictures();
}

void MainWindowController::namePictures() {
    // The pictures show the state the status text says in words.
    const QLabel* text = label("baseStatusTextField");
    const QString status = text ? text->text().simplified() : QString();
    for (const char* name : {"KMZIcon", "tray2ImageView", "extraImageView"})
        if (QLabel* view = label(name)) view->setAccessibleName(status);
}

// ---- Refresh timer ----

void MainWindowController::startMainTimer() {
    stopMainTimer();
    mainTimer_.start(int(refreshInterval(environment_.timerInterval ? environment_.timerInterval() : 0).count()));
}

void MainWindowController::stopMainTimer() {
    if (!mainTimer_.isActive()) return;
    mainTimer_.stop();
    // A pass still running reports to the window it started for; wait for its end.
    while (link_.isRunning()) std::this_thread::sleep_for(kLinkIdlePoll);
}

void MainWindowController::refreshMainDataTimerFireMethod() { requestMainData(kTimerRefreshCode); }

void MainWindowController::requestMainData(std::int32_t code) {
    emit refreshRequested(code);
    link_.receiveMainData(code);
}

// ---- Refresh asked for by the user ----

int MainWindowController::selectedCategoryRow() const {
    if (listTableView_ == nullptr || listTableView_->selectionModel() == nullptr) return 0;
    const auto rows = listTableView_->selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : rows.first().row();
}

void MainWindowController::beginProgress() {
    if (!window_ || progressWindow_->isVisible()) return;
    ui::Sheet::begin(progressWindow_, window_, this, {});
    progressUi_->progressIndicator->setRange(0, 0);  // spinning
}

void MainWindowController::endProgress() {
    progressUi_->progressIndicator->setRange(0, 1);
    if (progressWindow_->isVisible() || ui::Sheet::sheetParent(progressWindow_)) ui::Sheet::end(progressWindow_);
}

void MainWindowController::categorySelected(int row) {
    beginProgress();
    const QString identifier = qs(pageIdentifierForRow(row));
    if (tablesTab_) {
        for (int page = 0; page < tablesTab_->count(); ++page)
            if (tablesTab_->widget(page)->property(kIdentifierProperty).toString() == identifier)
                tablesTab_->setCurrentIndex(page);
    }
    askForCategory(isCategoryRow(row) ? statusCategories()[std::size_t(row)].refreshCode : row);
}

void MainWindowController::askForCategory(std::int32_t code) {
    pendingCategoryCode_ = code;
    requestMainData(code);
}

void MainWindowController::tabSelected(int index) {
    if (rebuildingTabs_ || updateMainWindowErr_ || !mainTab_) return;
    QWidget* tab = mainTab_->widget(index);
    if (tab == nullptr) return;
    if (tab == statusTab_)
        statusTabSelected();
    else if (tab == jobLogTab_)
        jobLogTabSelected();
    else if (tab == userToolTab_)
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

void MainWindowController::updateJobLog() {
    jobLog_->reload();
    endProgress();
    emit jobLogReloaded();
}

// ---- The link's reports ----

bool MainWindowController::settingsVisible() const { return settings_ != nullptr && settings_->isVisible(); }

void MainWindowController::updateMainData(std::int32_t code) {
    if (!reportGate_.accepts()) return;
    updateMainWindowErr_ = false;
    if (settingsVisible()) return;
    // The category's own pass failed (no report) and this one read other
    // blocks: its table would stay without them, so it is asked for again,
    // with the progress sheet still up.
    const bool categoryRead = !pendingCategoryCode_ || passServesCategory(code, *pendingCategoryCode_);
    if (categoryRead) {
        pendingCategoryCode_.reset();
        endProgress();
    }
    rebuildUIWhenGetMainData(true);
    doReloadMainTableData();
    emit mainDataRedrawn();
    if (!categoryRead) requestMainData(*pendingCategoryCode_);
}

void MainWindowController::updateMainDataError(const std::string&) {
    if (!reportGate_.accepts()) return;
    updateMainWindowErr_ = true;
    // The status tab goes; choosing it again asks anew.
    pendingCategoryCode_.reset();
    if (QLabel* text = label("baseStatusTextField")) text->setText(platform::localizedString("IDS_STSPOWEROFF"));
    applyNoAnswerCode();
    if (window_ && environment_.printer) window_->setWindowTitle(qs(noAnswerTitle(environment_.printer())));
    if (settingsVisible()) settings_->endSheets();
    rebuildUIWhenGetMainData(false);
    if (!settingsVisible()) endProgress();
    emit mainDataRedrawn();
}

void MainWindowController::applyNoAnswerCode() {
    handleErrorStatusCode(kNoAnswerStatusCode);
    if (QAVPJLData* model = link_.mutableStatusModel()) model->setStatusCode(kNoAnswerStatusCode);
    setImageControlFrame();
    setPictures();
}

void MainWindowController::rebuildUIWhenGetMainData(bool ok) {
    if (mainTab_) {
        bool statusInserted = false;
        rebuildingTabs_ = true;
        if (ok) {
            if (statusTab_ && mainTab_->indexOf(statusTab_) < 0) {
                mainTab_->insertTab(0, statusTab_, statusTabTitle_);
                statusInserted = true;
            }
            if (jobLogTab_ && mainTab_->indexOf(jobLogTab_) < 0) mainTab_->insertTab(1, jobLogTab_, jobLogTabTitle_);
        } else {
            for (QWidget* tab : {statusTab_, jobLogTab_})
                if (tab && mainTab_->indexOf(tab) >= 0) mainTab_->removeTab(mainTab_->indexOf(tab));
        }
        rebuildingTabs_ = false;
        // Selecting the status tab asks for its blocks: one more pass, with the progress sheet.
        if (statusInserted) {
            if (mainTab_->currentWidget() == statusTab_)
                statusTabSelected();
            else
                mainTab_->setCurrentWidget(statusTab_);
        }
    }
    for (const char* name : {"list_testPrint", "list_testPrintButton", "printerConfigurationButton", "scanButton"})
        if (auto* control = window_ ? widgetNamed<QWidget>(window_, name) : nullptr) control->setEnabled(ok);
}

void MainWindowController::doReloadMainTableData() {
    const QAVPJLData* model = link_.statusModel();
    if (window_ && environment_.printer) {
        const auto infoID = model ? std::optional<std::string>(model->infoID()) : std::nullopt;
        window_->setWindowTitle(qs(mainWindowTitle(environment_.printer(), infoID)));
    }
    if (auto* web = window_ ? widgetNamed<QWidget>(window_, "netOrvanButton") : nullptr)
        web->setVisible(model == nullptr || model->marketingArea() == 0);
    categories_->setHeaderData(0, Qt::Horizontal, model ? qs(model->infoID()) : QString(), Qt::DisplayRole);
    categories_->reload();
    if (QLabel* text = label("baseStatusTextField")) text->setText(model ? qs(model->displayText()) : QString());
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
    setPicture(label("KMZIcon"), pictures_.image(model->baseImageByCode()));
    const auto tray = model->trayImageInstalled();
    setPicture(label("tray2ImageView"), tray ? pictures_.image(*tray) : QImage());
    const auto extra = model->extraImageByCode();
    setPicture(label("extraImageView"),
               extra && pictures_.bundle() ? drawStatusPicture(*extra, *pictures_.bundle()) : QImage());
    namePictures();
}

void MainWindowController::setImageControlFrame() {
    for (const char* name : {"KMZIcon", "tray2ImageView", "extraImageView"}) {
        if (QLabel* view = label(name)) {
            view->setFixedSize(kPictureFrameSize);
            view->setAlignment(Qt::AlignCenter);
        }
    }
}

void MainWindowController::handleErrorStatusCode(std::int32_t code) {
    const bool minimized = window_ && window_->isMinimized();
    const StatusCodeChange change = statusCodeChange(nStatusCode_, code, minimized);
    if (!change.changed) return;
    nStatusCode_ = code;
    if (change.clearRecord)
        if (QAVPJLData* model = link_.mutableStatusModel()) model->clearExistingData();
    if (change.restoreWindow) window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
}

void MainWindowController::showMainWindow(bool linked) {
    const QAVPJLData* model = link_.statusModel();
    if (auto* web = window_ ? widgetNamed<QWidget>(window_, "netOrvanButton") : nullptr)
        web->setVisible(model == nullptr || model->marketingArea() == 0);
    if (linked) {
        updateMainWindowErr_ = false;
        doReloadMainTableData();
    }
}

}  // namespace lumetor::mainwindow
