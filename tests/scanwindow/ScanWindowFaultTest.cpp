// The scan window's answers to what once went wrong: the page of a reopening
// after a feeder session, Escape during a job, a size typed while the scanner
// is asked for its type, a stored box past the glass, and the alerts and the
// preview cancel that had no test at window level. Each test has its own
// loopback address.
#include "EngineTestSupport.h"
#include "QtTestApplication.h"
#include "ScanWindowTestFixture.h"
#include "ScratchFolder.h"

#include "Previewer.h"
#include "Translations.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <atomic>
#include <cmath>

namespace lumetor::scanwindow {
namespace {

using namespace lumetor::testing;
using emulator::ScannerPeerFaults;

class ScanWindowFaultTest : public ScanWindowTestFixture {
protected:
    void openOn(const char* address, ScannerPeerFaults faults = {}) {
        ASSERT_NO_FATAL_FAILURE(startScanner(address, faults));
        ASSERT_NO_FATAL_FAILURE(openWindow());
        setSaveTarget();
    }
    void setSaveTarget() {
        field("fileDirTextField")->setText(QString::fromStdString(saveFolder_.path().string()));
        field("filePrefixTextField")->setText(QStringLiteral("scan"));
    }
    ScanJobPresenter& jobs() const { return window_->jobPresenter(); }
    bool jobEnded() {
        return jobs().progressWindow() && !jobs().progressWindow()->isVisible() &&
               child<QPushButton>("exitButton")->isEnabled();
    }
    QMessageBox* alert() const { return window_->findChild<QMessageBox*>("scanAlert"); }
    void type(const char* name, const QString& text) {
        field(name)->setText(text);
        emit field(name)->textEdited(text);
    }

    ScratchFolder saveFolder_;
};

TEST_F(ScanWindowFaultTest, AReopeningAfterAFeederSessionIsOnTheFlatbedsPage) {
    ASSERT_NO_FATAL_FAILURE(openOn("127.0.27.1"));
    choose("paperSizePopUp", 5);  // A4: the whole height of the flatbed
    choose("paperSourcePopUp", 2);
    EXPECT_EQ(Previewer::previewPageSize(), scan::kFeederPageInches);
    ASSERT_NO_FATAL_FAILURE(openWindow());
    EXPECT_EQ(window_->paperSource(), 1);
    EXPECT_EQ(Previewer::previewPageSize(), scan::kFlatbedPageInches);
    double fromX = 0, fromY = 0, toX = 0, toY = 0;
    window_->previewer()->getSelectedBoxInProportion(fromX, fromY, toX, toY);
    EXPECT_NEAR(toY - fromY, 1.0, 0.01) << "the A4 box covers the flatbed's height";
}

TEST_F(ScanWindowFaultTest, EscapeDuringAJobLeavesTheSheetAndTheWindowAndCancelsOnceStarted) {
    ASSERT_NO_FATAL_FAILURE(openOn("127.0.27.2", stallingAtTheSecondBlock()));
    choose("paperSizePopUp", 0);
    child<QPushButton>("scanButton")->click();
    QDialog* sheet = jobs().progressWindow();
    ASSERT_NE(sheet, nullptr);
    // Before the scanner has taken the job, Escape does nothing.
    ASSERT_FALSE(jobs().progressCancelButton()->isEnabled());
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(window_->scanEngine().isCanceled());
    // The window does not close under a running job, by Escape or by its close.
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    EXPECT_TRUE(window_->isVisible());
    window_->close();
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(jobs().isJobRunning());

    // Once it has, Escape is Cancel: the sheet stays until the job reports its end.
    ASSERT_TRUE(processEventsUntil([&] { return jobs().progressCancelButton()->isEnabled(); }, kJobPatience));
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_TRUE(window_->scanEngine().isCanceled());
    EXPECT_FALSE(jobs().progressCancelButton()->isEnabled());
    EXPECT_TRUE(sheet->isVisible());
    ASSERT_TRUE(processEventsUntil([&] { return jobEnded(); }, kJobPatience));
    EXPECT_EQ(alert(), nullptr);
    EXPECT_TRUE(window_->isVisible());
    // With no job, Escape ends the window as before.
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(ScanWindowFaultTest, ASizeBeingTypedStaysWhenTheScannerTellsItsType) {
    ScannerPeerFaults faults;
    faults.infoSilent = true;  // the answer comes once the query has run out: no type
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.27.3", faults));
    ASSERT_NO_FATAL_FAILURE(openWindow({}, false));
    ASSERT_TRUE(window_->isCheckingScanner());
    choose("unitPopUp", 0);
    // The height is accepted with Tab; the width is still being typed.
    type("heightTextField", QStringLiteral("5.00"));
    emit field("heightTextField")->editingFinished();
    type("widthTextField", QStringLiteral("4.0"));
    ASSERT_TRUE(processEventsUntil([&] { return !window_->isCheckingScanner(); }, kScannerAnswerPatience));
    EXPECT_EQ(field("widthTextField")->text(), QStringLiteral("4.0"));
    EXPECT_EQ(field("heightTextField")->text(), QStringLiteral("5.00"));
    EXPECT_EQ(window_->paperSize(), 12);
    EXPECT_EQ(window_->presetPanel().customSetIndex(),
              child<QTableWidget>("configTableView")->selectionModel()->selectedRows().front().row());
}

TEST_F(ScanWindowFaultTest, AStoredBoxPastTheGlassIsScannedOnIt) {
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.27.4"));
    const struct {
        const char* name;
        double x, y;
    } cases[] = {{"far right", 1000, 0}, {"far below", 0, 1e308}, {"no number", std::nan(""), -5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(openWindow());
        scan::UISetting state = store_->uiSettingInPaperSource(1);
        state.papersizetag = 12;
        state.unit = 0;
        state.dpi = 100;
        state.width = 2;
        state.height = 3;
        state.x = c.x;
        state.y = c.y;
        state.configIndex = -1;
        store_->setUISetting(state, 1);
        ASSERT_NO_FATAL_FAILURE(openWindow());
        setSaveTarget();
        child<QPushButton>("scanButton")->click();
        ASSERT_TRUE(processEventsUntil([&] { return jobEnded(); }, kJobPatience));
        EXPECT_EQ(alert(), nullptr);
        const scan::ImageScanInfo request = window_->scanEngine().currentScanInfo();
        // 2 x 3 inches at 100 dpi, less what a box at the bed's edge loses to the edge.
        EXPECT_NEAR(double(request.widthPixels), 200, 3);
        EXPECT_NEAR(double(request.heightPixels), 300, 3);
        EXPECT_LE(request.xPosition + request.widthPixels, 851u);
        EXPECT_LE(request.yPosition + request.heightPixels, 1170u);
    }
}

TEST_F(ScanWindowFaultTest, ScanAndPreviewWithoutAPrinterAskForOne) {
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.27.5"));
    address_.clear();
    ASSERT_NO_FATAL_FAILURE(openWindow());
    const QString selectDevice = platform::localizedString("IDS_MSG_SELECT_DEVICE");
    ASSERT_NE(selectDevice, QStringLiteral("IDS_MSG_SELECT_DEVICE"));
    for (const char* button : {"scanButton", "previewButton"}) {
        SCOPED_TRACE(button);
        child<QPushButton>(button)->click();
        ASSERT_TRUE(processEventsUntil([&] { return alert() != nullptr; }));
        EXPECT_EQ(alert()->text(), selectDevice);
        EXPECT_EQ(jobs().progressWindow(), nullptr);
        EXPECT_FALSE(jobs().isJobRunning());
        alert()->accept();
        ASSERT_TRUE(processEventsUntil([&] { return alert() == nullptr; }));
    }
}

TEST_F(ScanWindowFaultTest, APreviewCancelledFromTheWindowClearsTheImageAndDropsItsLateRows) {
    // The page stops in the middle: the cancel comes while rows are on their way.
    ScannerPeerFaults faults = stallingAtTheSecondBlock();
    faults.blockSize = 512;
    faults.faultBlock = 3;
    std::atomic<bool> stalled{false};
    faults.stallStarted = [&] { stalled = true; };
    ASSERT_NO_FATAL_FAILURE(openOn("127.0.27.6", faults));
    child<QPushButton>("previewButton")->click();
    ASSERT_TRUE(window_->previewer()->bitmaps().hasImage());
    ASSERT_TRUE(
        processEventsUntil([&] { return stalled.load() && jobs().progressCancelButton()->isEnabled(); }, kJobPatience));
    jobs().progressCancelButton()->click();
    ASSERT_TRUE(processEventsUntil([&] { return jobEnded(); }, kJobPatience));
    EXPECT_TRUE(window_->scanEngine().isCanceled());
    EXPECT_FALSE(window_->previewer()->bitmaps().hasImage());
    EXPECT_EQ(window_->previewer()->bitmaps().rowPointer(), 0u);
    EXPECT_EQ(alert(), nullptr);
    saveScreenshot("scan-window-preview-cancelled.png");
}

}  // namespace
}  // namespace lumetor::scanwindow
