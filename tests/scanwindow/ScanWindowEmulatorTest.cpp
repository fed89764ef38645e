// The scan window offscreen against the emulated scanner: opening with the
// scanner-type query, a preview, flatbed scans to each file type with the
// files read back, a feeder job of three sheets, a jam and its alert, and a
// cancel from the progress sheet. Each test has its own loopback address.
#include "AlertRoom.h"
#include "EngineDoubles.h"
#include "EngineTestSupport.h"
#include "FolderListing.h"
#include "PrivateSessionBus.h"
#include "QtTestApplication.h"
#include "ScannerPeer.h"
#include "ScannerTestSupport.h"
#include "ScanWindowTestFixture.h"
#include "ScratchFolder.h"
#include "TiffReader.h"

#include "HardwareRequest.h"
#include "PopUpAccessible.h"
#include "Previewer.h"
#include "QtMainThread.h"
#include "Translations.h"
#include "ScanWindowController.h"
#include "ScanWindowSize.h"
#include "UserConfigCoreData.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include <stdio.h>
#include <jpeglib.h>

namespace lumetor::scanwindow {
namespace {

using namespace lumetor::testing;
using emulator::ScannerPeer;
using emulator::ScannerPeerFaults;

// A whole page at the scanner's 300 dpi takes more than the 768 blocks a page may have when they are small.
constexpr size_t kPageBlockSize = 64 * 1024;

// Tests that need further faults start from this value and add to it, so that a whole page still
// fits in the permitted number of blocks.
ScannerPeerFaults wholePageBlocks() {
    ScannerPeerFaults faults;
    faults.blockSize = kPageBlockSize;
    return faults;
}

// The pixels lie row after row without padding, each row width * components bytes long. The
// density is the number as the file states it, without its unit.
struct JpegImage {
    uint32_t width = 0, height = 0, components = 0;
    int xDensity = 0;
    std::vector<uint8_t> pixels;
};

std::optional<JpegImage> readJpeg(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
    // A missing or empty file has to stop here: jpeg_mem_src treats an empty buffer as an error,
    // and the standard error handler answers errors by ending the process, which would take the
    // whole test program with it.
    if (bytes.empty()) return std::nullopt;
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), bytes.size());
    JpegImage image;
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return std::nullopt;
    jpeg_start_decompress(&cinfo);
    // The output sizes are read after jpeg_start_decompress because libjpeg settles them there;
    // the pixel buffer is sized from them.
    image.width = cinfo.output_width;
    image.height = cinfo.output_height;
    image.components = uint32_t(cinfo.output_components);
    image.xDensity = cinfo.X_density;
    image.pixels.resize(size_t(image.width) * image.height * image.components);
    // jpeg_read_scanlines moves output_scanline on, so the target row is worked out anew each
    // time. For an image 600 pixels wide with 3 components a row takes 1800 bytes, and row 2
    // starts at byte 3600.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.pixels.data() + size_t(cinfo.output_scanline) * image.width * image.components;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return image;
}

// A scanned page shows the emulator's pattern, not one flat colour.
bool hasContent(const std::vector<uint8_t>& pixels) {
    // With no pixels minmax_element returns the end iterator twice, which must not be
    // dereferenced.
    if (pixels.empty()) return false;
    const auto [low, high] = std::minmax_element(pixels.begin(), pixels.end());
    // The bytes are promoted to int before the subtraction, so nothing wraps. A spread of exactly
    // 32 still counts as flat.
    return *high - *low > 32;
}

// Counts page objects by searching the raw bytes of the file. The character after "/Page" must not
// be an "s", so "/Type /Pages", the node of the page tree, is left out. Only objects written as
// plain text are found, not those inside compressed streams. A file that cannot be opened gives 0.
int pdfPageCount(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    const std::regex page(R"(/Type\s*/Page[^s])");
    return int(std::distance(std::sregex_iterator(text.begin(), text.end(), page), std::sregex_iterator()));
}

class ScanWindowEmulatorTest : public ScanWindowTestFixture {
protected:
    // The scanner must be listening before the window opens, because the window asks for its type
    // at once. With waitForScanner false the method returns while that query still runs and leaves
    // the save fields untouched. A fatal assertion in here ends only this method, so callers wrap
    // the call in ASSERT_NO_FATAL_FAILURE.
    void open(const char* address, ScannerPeerFaults faults = wholePageBlocks(), bool waitForScanner = true) {
        ASSERT_NO_FATAL_FAILURE(startScanner(address, faults));
        ASSERT_NO_FATAL_FAILURE(openWindow({}, waitForScanner));
        if (!waitForScanner) return;
        field("fileDirTextField")->setText(QString::fromStdString(saveFolder_.path().string()));
        field("filePrefixTextField")->setText(QStringLiteral("scan"));
    }

    // Waits for the job to end: the progress sheet closes and the buttons come back.
    bool waitForJobEnd() {
        // The progress window is null until the first job, so the pointer is tested first. The
        // result is false if the patience runs out, which callers have to assert.
        return processEventsUntil(
            [&] {
                return window_->jobPresenter().progressWindow() &&
                       !window_->jobPresenter().progressWindow()->isVisible() &&
                       child<QPushButton>("exitButton")->isEnabled();
            },
            kJobPatience);
    }

    std::string alertText() const { return alert() ? alert()->text().toStdString() : std::string(); }
    // Looked up by object name at each call, so it is null while no alert exists and a pointer
    // from an earlier call should not be kept across event processing.
    QMessageBox* alert() const { return window_->findChild<QMessageBox*>("scanAlert"); }

    std::vector<std::string> savedFiles() const { return sortedFileNames(saveFolder_.path()); }

    QTableWidget* presetTable() const { return child<QTableWidget>("configTableView"); }
    // The preset table shows whole rows only, the selected one among them.
    void expectWholePresetRows() const {
        QTableWidget* table = presetTable();
        const QRect viewport = table->viewport()->rect();
        // rowAt(0) is the row under the top edge of the viewport, which need not be row 0 when the
        // table is scrolled. It is -1 for a table without rows, hence the assertion before it is
        // used.
        const int top = table->rowAt(0);
        ASSERT_GE(top, 0);
        EXPECT_EQ(table->rowViewportPosition(top), 0) << "the first row shown is cut";
        // This takes all rows to be as high as the first one shown. With rows of 20 pixels, a
        // viewport of 80 leaves no remainder, while one of 85 would show 5 pixels of a cut row.
        EXPECT_EQ(viewport.height() % table->rowHeight(top), 0) << "the last row shown is cut";
        ASSERT_GE(table->currentRow(), 0);
        EXPECT_TRUE(viewport.contains(table->visualRect(table->model()->index(table->currentRow(), 0))))
            << "the selected row is out of view";
    }
    // The position is given in window coordinates, so places taken at different times can be
    // compared even if a layout in between has moved the parent.
    QRect placeOf(QWidget* widget) const { return QRect(widget->mapTo(window_.get(), QPoint()), widget->size()); }

    ScratchFolder saveFolder_;
};

// The preview opens as large as a preview image (the flatbed at 75 dpi) on a
// screen with room for it, and the whole window stays on the screen.
TEST_F(ScanWindowEmulatorTest, ThePreviewOpensAtThePreviewImagesSize) {
    ASSERT_NO_FATAL_FAILURE(open("127.0.24.1"));
    const QWidget* view = child<QWidget>("previewImageView");
    ASSERT_NE(view, nullptr);
    EXPECT_GE(view->width(), int(scan::kPreviewWidthPixels));
    EXPECT_GE(view->height(), int(scan::kPreviewHeightPixels));
    // The available geometry leaves out panels and docks, and the frame geometry includes the
    // title bar, so this compares what the user really sees of both.
    const QRect room = window_->screen()->availableGeometry();
    EXPECT_LE(window_->frameGeometry().height(), room.height());
    EXPECT_LE(window_->frameGeometry().width(), room.width());
    // The rulers run the preview's whole length.
    EXPECT_EQ(child<QWidget>("hRulerView")->width(), view->width());
    EXPECT_EQ(child<QWidget>("vRulerView")->height(), view->height());
}

// On a smaller screen the preview gives way, its proportions kept; it never
// grows past the image's size.
TEST(ScanWindowSizeTest, ThePreviewShrinksOnlyAsFarAsTheScreenMakesItKeepingItsShape) {
    // The expected sizes take what the window lacks off the preview and scale the other side to
    // match. In a room 576 high, 960 - 576 = 384 is missing: 877 - 384 = 493, and 638 * 493 / 877
    // gives 358. In a room 681 wide, 319 is missing: 638 - 319 = 319, and 877 * 319 / 638 gives
    // 438. A room of 100 x 100 would make the width negative, so the result is 0 x 0.
    const QSize full(638, 877);
    struct Case {
        QSize window, room, expected;
    } cases[] = {
        {{1000, 960}, {1264, 976}, full},        // room to spare
        {{1000, 960}, {1000, 960}, full},        // exactly enough
        {{1000, 960}, {1264, 576}, {358, 493}},  // 800 x 600 less the frame: the height decides
        {{1000, 960}, {681, 976}, {319, 438}},   // a narrow screen: the width decides
        {{1000, 960}, {100, 100}, {0, 0}},       // no room at all
    };
    for (const auto& c : cases) {
        const QSize fitted = previewSizeFitting(full, c.window, c.room);
        EXPECT_EQ(fitted, c.expected) << c.room.width() << " x " << c.room.height();
        EXPECT_LE(fitted.width(), full.width());
        EXPECT_LE(fitted.height(), full.height());
    }
}

TEST_F(ScanWindowEmulatorTest, OpensWithTheScannersSourcesAndNamedControls) {
    ASSERT_NO_FATAL_FAILURE(open("127.0.24.1"));
    EXPECT_TRUE(window_->isSupportFlatbed());
    EXPECT_TRUE(window_->isSupportADF());
    EXPECT_EQ(child<QComboBox>("paperSourcePopUp")->count(), 2);
    EXPECT_EQ(window_->paperSource(), 1);
    EXPECT_EQ(child<QComboBox>("paperSizePopUp")->count(), 12);
    EXPECT_FALSE(child<QLabel>("scannerWaitLabel")->isVisible());
    for (QWidget* control : window_->findChildren<QWidget*>()) {
        // Qt's own parts of a control (named "qt_..." or not at all) are named by the control.
        if (control->objectName().isEmpty() || control->objectName().startsWith(QStringLiteral("qt_"))) continue;
        if (qobject_cast<QComboBox*>(control) || qobject_cast<QLineEdit*>(control) ||
            qobject_cast<QAbstractButton*>(control) || qobject_cast<QTableWidget*>(control)) {
            // The edit field or list that belongs to a combo box is reached through the box, so
            // only the box itself needs a name.
            if (control->parentWidget() && control->parentWidget()->inherits("QComboBox")) continue;
            EXPECT_FALSE(control->accessibleName().isEmpty())
                << control->objectName().toStdString() << " " << control->metaObject()->className();
        }
    }
    EXPECT_EQ(child<QComboBox>("dpiPopUp")->accessibleName(), QStringLiteral("Resolution"));
    expectWholePresetRows();
    saveScreenshot("scan-window.png");

    // The feeder: no preview, no size fields, the feeder's paper list; and back.
    choose("paperSourcePopUp", 2);
    EXPECT_EQ(child<QComboBox>("paperSizePopUp")->count(), 8);
    EXPECT_FALSE(child<QPushButton>("previewButton")->isEnabled());
    EXPECT_FALSE(field("widthTextField")->isEnabled());
    // Going back must restore the flatbed's controls and its list of 12 sizes; a state left over
    // from the feeder would show here.
    choose("paperSourcePopUp", 1);
    EXPECT_TRUE(child<QPushButton>("previewButton")->isEnabled());
    EXPECT_TRUE(field("widthTextField")->isEnabled());
    EXPECT_EQ(child<QComboBox>("paperSizePopUp")->count(), 12);
}

// On a two-sided feeder the duplex rows join the controls; the preset table
// gives up whole rows for them and keeps the selected custom row in view.
TEST_F(ScanWindowEmulatorTest, OnATwoSidedFeederThePresetTableKeepsWholeRows) {
    ScannerPeerFaults faults = wholePageBlocks();
    faults.infoScannerType = 0x0F;  // flatbed, feeder and both two-sided feeders
    ASSERT_NO_FATAL_FAILURE(open("127.0.24.10", faults));
    choose("paperSourcePopUp", 2);
    // Showing the duplex rows only posts a layout request. Delivering it now settles the geometry
    // before the rows are measured.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ASSERT_TRUE(child<QCheckBox>("duplexButton")->isVisible());
    EXPECT_EQ(presetTable()->currentRow(), presetTable()->rowCount() - 1) << "the custom row is selected";
    expectWholePresetRows();
    EXPECT_GE(presetTable()->viewport()->height() / presetTable()->rowHeight(0), 4) << "rows shown";
    saveScreenshot("scan-window-duplex-feeder.png");
}

// Covers both halves of the query: the window while it waits, then the window once the query has
// run out. An unanswered query raises no alert.
TEST_F(ScanWindowEmulatorTest, AScannerThatDoesNotAnswerLeavesTheFlatbedOnlyAndTheWindowWaitsMeanwhile) {
    ScannerPeerFaults faults;
    faults.infoSilent = true;
    ASSERT_NO_FATAL_FAILURE(open("127.0.24.8", faults, false));
    // The query runs on a worker thread: the window answers and shows that it waits.
    EXPECT_TRUE(window_->isCheckingScanner());
    EXPECT_TRUE(child<QLabel>("scannerWaitLabel")->isVisible());
    EXPECT_FALSE(child<QLabel>("scannerWaitLabel")->text().isEmpty());
    EXPECT_FALSE(child<QPushButton>("scanButton")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("previewButton")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("exitButton")->isEnabled());
    expectWholePresetRows();
    // Taken while the waiting line is visible and compared after it has gone, so the line has to
    // keep its space in the layout for the test to pass.
    const QRect waitingPlace = placeOf(presetTable());
    saveScreenshot("scan-window-waiting.png");
    ASSERT_TRUE(processEventsUntil([&] { return !window_->isCheckingScanner(); }, kJobPatience));
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_FALSE(child<QLabel>("scannerWaitLabel")->isVisible());
    EXPECT_EQ(placeOf(presetTable()), waitingPlace) << "the table moved when the waiting line went";
    // Neither source is reported as supported, yet the pop-up still offers one, the flatbed, and
    // scanning is enabled.
    EXPECT_FALSE(window_->isSupportFlatbed());
    EXPECT_FALSE(window_->isSupportADF());
    EXPECT_EQ(child<QComboBox>("paperSourcePopUp")->count(), 1);
    EXPECT_EQ(window_->paperSource(), 1);
    EXPECT_FALSE(child<QLabel>("scannerWaitLabel")->isVisible());
    EXPECT_TRUE(child<QPushButton>("scanButton")->isEnabled());
    EXPECT_EQ(alert(), nullptr);
}

TEST_F(ScanWindowEmulatorTest, TheBoxSizeIsHeldToTheBedAndTheSaveTargetIsKept) {
    ASSERT_NO_FATAL_FAILURE(open("127.0.24.9"));
    choose("unitPopUp", 1);
    // The user drags the box smaller than the bed allows.
    window_->previewer()->createSelectedBoxWithInchSize({0.1, 5}, {0, 0});
    // The change flag is set by hand and then processed, which stands in for the mouse events of a
    // drag.
    window_->previewer()->setHasSelectedBoxChanged(true);
    window_->previewer()->processSelectedBoxChanged();
    // A box that matches none of the listed papers turns the size into the custom one, tag 12. Its
    // width of 0.1 inch is raised to the minimum of 0.3, which is 0.762 cm and shows as 0.76.
    EXPECT_EQ(window_->paperSize(), 12);
    EXPECT_EQ(child<QComboBox>("paperSizePopUp")->currentData().toLongLong(), 12);
    EXPECT_DOUBLE_EQ(window_->acceptedSize().inches().width, 0.3);
    EXPECT_EQ(field("widthTextField")->text(), QStringLiteral("0.76"));

    QLineEdit* prefix = field("filePrefixTextField");
    // QLineEdit emits textEdited only for input by the user, not for setText, so the signal is
    // emitted here to make the window treat the text as typed.
    const auto type = [&](QLineEdit* edit, const QString& text) {
        edit->setText(text);
        emit edit->textEdited(text);
    };
    type(prefix, QStringLiteral("invoice"));
    EXPECT_EQ(store_->fileSetting().prefix, "invoice");
    // A refused text puts the last accepted one back into the field and never reaches the store.
    // The colon is refused for its character, the next text for its length of 51.
    type(prefix, QStringLiteral("in:voice"));
    EXPECT_EQ(prefix->text(), QStringLiteral("invoice"));
    type(prefix, QString(51, QLatin1Char('a')));
    EXPECT_EQ(prefix->text(), QStringLiteral("invoice"));
    EXPECT_EQ(store_->fileSetting().prefix, "invoice");
    // A file URL is accepted, but the store receives the plain path without the scheme.
    type(field("fileDirTextField"), QStringLiteral("file:///srv/scans"));
    EXPECT_EQ(store_->fileSetting().dir, "/srv/scans");
    choose("fileExtPopUP", 1);
    EXPECT_EQ(store_->fileSetting().extTag, 1);
}

TEST_F(ScanWindowEmulatorTest, SizesShowInEachUnitAndTypedSizesAreChecked) {
    ASSERT_NO_FATAL_FAILURE(open("127.0.24.2"));
    // Tag 5 is A4, 210 x 297 mm. At 300 dpi that is 210 / 25.4 * 300 = 2480.3 and 297 / 25.4 * 300
    // = 3507.9, rounded to 2480 and 3508 pixels.
    choose("paperSizePopUp", 5);
    choose("unitPopUp", 1);
    EXPECT_EQ(field("widthTextField")->text(), QStringLiteral("21.00"));
    EXPECT_EQ(field("heightTextField")->text(), QStringLiteral("29.70"));
    choose("dpiPopUp", 300);
    choose("unitPopUp", 2);
    EXPECT_EQ(field("widthTextField")->text(), QStringLiteral("2480"));
    EXPECT_EQ(field("heightTextField")->text(), QStringLiteral("3508"));

    choose("unitPopUp", 0);
    // Just 0.01 above the largest width. The refusal shows the permitted range and puts back the
    // A4 width, 210 / 25.4 = 8.27 inches.
    field("widthTextField")->setText(QStringLiteral("8.51"));
    EXPECT_FALSE(window_->checkPaperSize());
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->text(), QStringLiteral("Please enter a value from 0.30 to 8.50 inches."));
    EXPECT_EQ(field("widthTextField")->text(), QStringLiteral("8.27"));
}

TEST_F(ScanWindowEmulatorTest, PreviewFillsThePreviewer) {
    ASSERT_NO_FATAL_FAILURE(open("127.0.24.3"));
    child<QPushButton>("previewButton")->click();
    // Checked without processing events in between: the click itself must set the kind of job,
    // make the progress sheet and turn Scan off.
    EXPECT_TRUE(window_->jobPresenter().isPreviewJob());
    ASSERT_TRUE(window_->jobPresenter().progressWindow() != nullptr);
    EXPECT_FALSE(child<QPushButton>("scanButton")->isEnabled());
    ASSERT_TRUE(waitForJobEnd());
    const auto& bitmaps = window_->previewer()->bitmaps();
    EXPECT_GT(bitmaps.height(), 0);
    // The row pointer equal to the height means that the rows arrived down to the last one, not
    // just that an image was prepared.
    EXPECT_EQ(int64_t(bitmaps.rowPointer()), bitmaps.height());
    EXPECT_TRUE(hasContent(bitmaps.masterCopy()));
    EXPECT_EQ(alert(), nullptr) << alertText();
    EXPECT_TRUE(savedFiles().empty());
    saveScreenshot("scan-window-preview.png");
}

TEST_F(ScanWindowEmulatorTest, FlatbedScansToEachFileType) {
    ASSERT_NO_FATAL_FAILURE(open("127.0.24.4"));
    // 4 x 6 inches lies across: 6 x 4 at 100 dpi is 600 x 400 pixels from the top left.
    choose("paperSizePopUp", 1);
    const struct {
        int64_t tag;
        const char* extension;
    } types[] = {{0, ".jpg"}, {1, ".pdf"}, {2, ".tif"}};
    for (const auto& type : types) {
        // The files of the previous pass are removed, since the check below expects exactly one
        // file in the folder.
        for (const auto& name : savedFiles()) std::filesystem::remove(saveFolder_.path() / name);
        choose("fileExtPopUP", type.tag);
        child<QPushButton>("scanButton")->click();
        EXPECT_FALSE(window_->jobPresenter().isPreviewJob());
        ASSERT_TRUE(waitForJobEnd()) << type.extension;
        EXPECT_EQ(alert(), nullptr) << type.extension;
        const auto files = savedFiles();
        ASSERT_EQ(files.size(), 1u) << type.extension;
        // rfind with position 0 can match only at the start, so this tests that the name begins
        // with the prefix and an underscore.
        EXPECT_EQ(files[0].rfind("scan_", 0), 0u) << files[0];
        EXPECT_NE(files[0].find(type.extension), std::string::npos) << files[0];
        const auto path = saveFolder_.path() / files[0];
        if (type.tag == 0) {
            const auto image = readJpeg(path);
            ASSERT_TRUE(image);
            EXPECT_EQ(image->width, 600u);
            EXPECT_EQ(image->height, 400u);
            EXPECT_EQ(image->components, 3u);
            EXPECT_EQ(image->xDensity, 100);
            EXPECT_TRUE(hasContent(image->pixels));
        } else if (type.tag == 1) {
            EXPECT_EQ(pdfPageCount(path), 1);
        } else {
            const auto page = readTiffPage(path);
            ASSERT_TRUE(page);
            EXPECT_EQ(page->width, 600u);
            EXPECT_EQ(page->height, 400u);
            EXPECT_FLOAT_EQ(page->xResolution, 100);
            EXPECT_TRUE(hasContent(page->rows));
        }
    }
    // Three jobs have run, yet the counter is 1: it counts the pages of the latest job and does
    // not add up over jobs.
    EXPECT_EQ(window_->jobPresenter().pageCounter(), 1);
    saveScreenshot("scan-window-scanned.png");
}

TEST_F(ScanWindowEmulatorTest, FeederScanOfThreeSheetsCountsItsPages) {
    ScannerPeerFaults faults = wholePageBlocks();
    faults.sheets = 3;
    ASSERT_NO_FATAL_FAILURE(open("127.0.24.5", faults));
    choose("paperSourcePopUp", 2);
    choose("paperSizePopUp", 4);
    // Choosing the paper does not turn the page yet; the engine holds the landscape setting only
    // after the click on Scan, as the second check shows.
    EXPECT_TRUE(window_->scanEngine().landScapePaperSize() == false);
    std::vector<QString> pageTexts;
    child<QPushButton>("scanButton")->click();
    EXPECT_TRUE(window_->scanEngine().landScapePaperSize());
    // waitForJobEnd is not used here because the label has to be read while the job runs. Each
    // check of the condition appends the text only if it differs from the last one, so the list
    // holds the sequence of texts seen.
    ASSERT_TRUE(processEventsUntil(
        [&] {
            if (window_->jobPresenter().progressTextField() &&
                (pageTexts.empty() || pageTexts.back() != window_->jobPresenter().progressTextField()->text()))
                pageTexts.push_back(window_->jobPresenter().progressTextField()->text());
            return window_->jobPresenter().progressWindow() && !window_->jobPresenter().progressWindow()->isVisible() &&
                   child<QPushButton>("exitButton")->isEnabled();
        },
        kJobPatience));
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(window_->jobPresenter().pageCounter(), 3);
    EXPECT_NE(std::find(pageTexts.begin(), pageTexts.end(), QStringLiteral("Scanning page 3")), pageTexts.end());
    EXPECT_EQ(savedFiles().size(), 3u);
}

TEST_F(ScanWindowEmulatorTest, JamMidJobShowsItsAlertAndNotifiesInTheBackground) {
    ScannerPeerFaults faults = wholePageBlocks();
    faults.sheets = 3;
    faults.jamAtSheet = 2;
    // The private bus is set up before the window opens, so that the notification goes to the
    // test's own service and not to the desktop of whoever runs it.
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.serveNotifications());
    ASSERT_NO_FATAL_FAILURE(open("127.0.24.6", faults));
    // Makes the window take the program for one in the background, the case in which a
    // notification joins the alert.
    active_ = false;
    choose("paperSourcePopUp", 2);
    child<QPushButton>("scanButton")->click();
    ASSERT_TRUE(waitForJobEnd());
    // The alert is waited for separately, as it may appear only after the progress sheet has
    // closed.
    ASSERT_TRUE(processEventsUntil([&] { return alert() != nullptr; }));
    const QString jam = platform::localizedString("IDS_MSG_PAPER_JAM");
    EXPECT_EQ(alertText(), jam.toStdString());
    // If the lookup returned the key itself, the alert and the expected text could agree without
    // any translation, so that case is ruled out.
    EXPECT_NE(jam, QStringLiteral("IDS_MSG_PAPER_JAM"));
    EXPECT_EQ(alert()->icon(), QMessageBox::Critical) << "the scan stopped";
    testing::expectTextHasRoom(*alert());
    // The first sheet went through; the jam is found before the second.
    EXPECT_EQ(window_->jobPresenter().pageCounter(), 1);
    EXPECT_EQ(savedFiles().size(), 1u);
    EXPECT_FALSE(window_->jobPresenter().progressWindow()->isVisible());
    EXPECT_TRUE(child<QPushButton>("scanButton")->isEnabled());
    // The notification travels over the bus and can arrive later than the alert.
    ASSERT_TRUE(processEventsUntil([&] { return !bus.notifications().received.empty(); }));
    EXPECT_EQ(bus.notifications().received[0].summary, QStringLiteral("Lumetor"));
    EXPECT_EQ(bus.notifications().received[0].body, jam);
    saveScreenshot("scan-window-jam.png");
    alert()->grab().save(QStringLiteral(LUMETOR_TEST_BUILD_DIR "/scan-window-jam-alert.png"));

    // In the foreground the alert alone tells it.
    active_ = true;
    alert()->accept();
    // The old alert must be gone before the next job. Otherwise the wait for the second alert
    // would find the first one and end at once.
    ASSERT_TRUE(processEventsUntil([&] { return alert() == nullptr; }));
    child<QPushButton>("scanButton")->click();
    ASSERT_TRUE(waitForJobEnd());
    ASSERT_TRUE(processEventsUntil([&] { return alert() != nullptr; }));
    EXPECT_EQ(bus.notifications().received.size(), 1u);
}

// Cancel is off until the job can be cancelled, and goes off again at the click, so that it cannot
// be pressed twice. The stall keeps the job running long enough for the click to fall in the
// middle of the page.
TEST_F(ScanWindowEmulatorTest, CancelFromTheProgressSheet) {
    ASSERT_NO_FATAL_FAILURE(open("127.0.24.7", stallingAtTheSecondBlock()));
    choose("paperSizePopUp", 0);
    child<QPushButton>("scanButton")->click();
    QPushButton* cancel = window_->jobPresenter().progressCancelButton();
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(cancel->isEnabled());
    ASSERT_TRUE(processEventsUntil([&] { return cancel->isEnabled(); }, kJobPatience));
    cancel->click();
    EXPECT_FALSE(cancel->isEnabled());
    ASSERT_TRUE(waitForJobEnd());
    EXPECT_EQ(alert(), nullptr);
    // The part of the page already received must not be left behind as a file.
    EXPECT_TRUE(savedFiles().empty());
    // The window ending its job is not enough: the scanner side must have received command 12 as
    // well.
    EXPECT_TRUE(peer_->waitForCommand(12, kJobPatience));
}

TEST_F(ScanWindowEmulatorTest, EscapeOnTheProgressSheetDoesWhatItsCancelButtonDoes) {
    ASSERT_NO_FATAL_FAILURE(open("127.0.24.10", stallingAtTheSecondBlock()));
    choose("paperSizePopUp", 0);
    child<QPushButton>("scanButton")->click();
    QDialog* progress = window_->jobPresenter().progressWindow();
    QPushButton* cancel = window_->jobPresenter().progressCancelButton();
    ASSERT_NE(cancel, nullptr);
    // While Cancel is off, Escape and the close box leave the sheet and the scan alone.
    ASSERT_FALSE(cancel->isEnabled());
    // A QDialog normally closes on Escape, and keyClick delivers the key before it returns, so the
    // sheet still being visible shows that the key was held back.
    QTest::keyClick(progress, Qt::Key_Escape);
    progress->close();
    EXPECT_TRUE(progress->isVisible());
    ASSERT_TRUE(processEventsUntil([&] { return cancel->isEnabled(); }, kJobPatience));
    QTest::keyClick(progress, Qt::Key_Escape);
    EXPECT_FALSE(cancel->isEnabled()) << "Escape cancelled";
    ASSERT_TRUE(waitForJobEnd());
    EXPECT_EQ(alert(), nullptr);
    EXPECT_TRUE(savedFiles().empty());
    EXPECT_TRUE(peer_->waitForCommand(12, kJobPatience));
}

TEST_F(ScanWindowEmulatorTest, EveryPopUpIsNamedByItsLabelWithItsItemAsValue) {
    ui::installPopUpAccessibility();  // as the program does before any window exists
    ASSERT_NO_FATAL_FAILURE(open("127.0.24.11"));
    const auto popUps = window_->findChildren<QComboBox*>();
    ASSERT_FALSE(popUps.isEmpty());
    for (QComboBox* popUp : popUps) {
        const std::string name = popUp->objectName().toStdString();
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(popUp);
        ASSERT_NE(face, nullptr) << name;
        QString label = popUp->accessibleName();
        // The expected name is the pop-up's own accessible name if it has one, else the text of
        // the label whose buddy it is. Once a label is found the text is no longer empty, so later
        // candidates are passed over.
        for (QLabel* candidate : window_->findChildren<QLabel*>())
            if (label.isEmpty() && candidate->buddy() == popUp) label = candidate->text();
        EXPECT_FALSE(label.isEmpty()) << name << " has a label or a name";
        // Name and value are read through the accessibility interface, as a screen reader would,
        // and not from the widget's properties. The value has to be the item currently shown.
        EXPECT_EQ(face->text(QAccessible::Name), label) << name;
        EXPECT_EQ(face->text(QAccessible::Value), popUp->currentText()) << name;
    }
}

}  // namespace
}  // namespace lumetor::scanwindow
