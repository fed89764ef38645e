/*
 * Drives a whole previewer, with its view, rulers and unit corner, through synthetic Qt events and
 * image rows, then checks geometry, pixels, counted callbacks and log lines. The fixture builds a
 * new previewer for each test, with its saved image in a scratch folder. Image rows carry the
 * generation number that drawImage returned, and rows held back by appendImage reach the view
 * through flushPendingRows. The page size is static and the log lines are global, so SetUp resets
 * both before a test begins.
 */
#include "FlippedRulerView.h"
#include "ImagingLog.h"
#include "PreviewCursors.h"
#include "PreviewImageFile.h"
#include "PreviewView.h"
#include "QtTestApplication.h"
#include "ScratchFolder.h"
#include "Previewer.h"
#include "SizeFormatter.h"
#include "TopLeftIconView.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace lumetor::scanwindow;
using lumetor::scan::PreviewPoint;
using lumetor::scan::PreviewRect;
using lumetor::scan::PreviewSize;
namespace fs = std::filesystem;

// captureLine is a plain function with no object to write to, so the lines go to this file-level
// vector.
std::vector<std::string> gLogLines;
void captureLine(const char* line) { gLogLines.emplace_back(line); }

// Owns the previewer under test and counts its callbacks by event number. Helpers act on the view
// in its own coordinates, which lie 16 points right of and below the previewer's because of the
// rulers.
class PreviewWidgets : public ::testing::Test {
protected:
    // The order matters: Qt needs its application object before the first widget, and the static
    // page size has to be back at the flatbed before the previewer is built, as another test may
    // have changed it.
    void SetUp() override {
        lumetor::testing::qtApplication();
        ASSERT_FALSE(scratch_.path().empty());
        lumetor::imaging::setDebugLogSink(captureLine);
        gLogLines.clear();
        Previewer::resetPreviewerSize(lumetor::scan::kFlatbedPageInches);
        previewer_ = std::make_unique<Previewer>(nullptr, QStringLiteral(LUMETOR_TEST_SHARE_DIR));
        previewer_->setPreviewTmpPath(savedPreview());
        previewer_->show();
        previewer_->setPreviewImageTrackingArea();
        // The event number is captured by value, so each callback keeps its own index into fired_;
        // a reference would dangle once the loop ends.
        for (uint8_t event = 0; event < 3; ++event)
            previewer_->registerSender(event, [this, event] { ++fired_[event]; });
    }
    // The previewer goes first, so anything it logs while being destroyed still has a sink, and
    // its widgets are gone before the scratch folder is.
    void TearDown() override {
        previewer_.reset();
        lumetor::imaging::setDebugLogSink(nullptr);
    }
    fs::path savedPreview() const { return scratch_.path() / "preview_img"; }

    PreviewView* view() const { return previewer_->previewImageView(); }
    // Delivers one left-button or move event at once, so the caller can check the result on the
    // next line. By Qt's convention a move names no button of its own; the buttons held down are
    // passed separately, and a release no longer lists the one let go.
    static void send(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    // The button comes up at the last point of the path, so the path must hold at least one point:
    // back() on an empty vector is undefined.
    void drag(QPointF from, const std::vector<QPointF>& through) {
        send(view(), QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (QPointF at : through) send(view(), QEvent::MouseMove, at, Qt::LeftButton);
        send(view(), QEvent::MouseButtonRelease, through.back(), Qt::NoButton);
    }
    // A move with no button held, which is what sets a hover cursor apart from a drag.
    void hover(QPointF at) { send(view(), QEvent::MouseMove, at, Qt::NoButton); }

    // A grey bed with a darker document and a gradient, rows appended as a preview delivers them.
    void fillPreview(int64_t width, int64_t height) {
        // Rows must carry this number; those bearing the number of an earlier preview are dropped.
        const auto generation = previewer_->drawImage(width, height);
        std::vector<uint8_t> row(size_t(width) * 3);
        for (int64_t y = 0; y < height; ++y) {
            for (int64_t x = 0; x < width; ++x) {
                // Integer bounds: at 638 x 877 the document covers columns 191 to 445 and rows 292
                // to 656.
                const bool document =
                    x >= width * 3 / 10 && x < width * 7 / 10 && y >= height / 3 && y < height * 3 / 4;
                // The gradient rises from left to right: in a 638 wide row, column 319 gives 60 +
                // 25520 / 638 = 100, and the first byte of the pixel gets 40 more, 140. The bed is
                // 245 in the three bytes.
                const auto v = uint8_t(document ? 60 + (x * 80) / width : 245);
                row[size_t(x) * 3] = uint8_t(v + (document ? 40 : 0));
                row[size_t(x) * 3 + 1] = v;
                row[size_t(x) * 3 + 2] = v;
            }
            previewer_->appendImage(generation, row.data(), uint32_t(row.size()), 1, false);
        }
    }

    lumetor::testing::ScratchFolder scratch_;
    std::unique_ptr<Previewer> previewer_;
    int fired_[3] = {0, 0, 0};
};

TEST_F(PreviewWidgets, LayoutLeavesThePreviewItsFixedSizeBesideTheRulers) {
    // The 16-point strips of the rulers add to the view: 16 + 336 = 352 and 16 + 462 = 478.
    EXPECT_EQ(previewer_->size(), QSize(352, 478));
    EXPECT_EQ(view()->size(), QSize(336, 462));
    EXPECT_EQ(view()->pos(), QPoint(16, 16));
    EXPECT_EQ(previewer_->horizontalRuler()->geometry(), QRect(16, 0, 336, 16));
    EXPECT_EQ(previewer_->verticalRuler()->geometry(), QRect(0, 16, 16, 462));
    EXPECT_DOUBLE_EQ(previewer_->getProportion(), 462 / (72 * 11.693));
    EXPECT_EQ(previewer_->getCurrentDpi(), 100);
    for (QWidget* control : std::initializer_list<QWidget*>{previewer_.get(), view(), previewer_->topLeftView(),
                                                            previewer_->horizontalRuler(), previewer_->verticalRuler()})
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
}

TEST_F(PreviewWidgets, ADragMakesABoxAndReportsItAsChanged) {
    drag({100, 100}, {{105, 105}, {200, 250}});
    // The box begins at the first move, not at the press: its top is 105 and 105 + 145 = 250 is
    // where the pointer stopped. Across it runs from 104 to 202, slightly wider than the pointer's
    // path.
    EXPECT_EQ(previewer_->getSelectedBoxRect(), (PreviewRect{104, 105, 98, 145}));
    EXPECT_TRUE(previewer_->hasSelectedBoxChanged());
    EXPECT_EQ(fired_[kBoxChangedEvent], 2);
    EXPECT_EQ(fired_[kBoxMovedEvent], 0);
    const PreviewSize inches = previewer_->getSelectedBoxINCHSize();
    EXPECT_DOUBLE_EQ(inches.width, 98 / 336.0 * 8.5);
    EXPECT_DOUBLE_EQ(inches.height, 145 / 462.0 * 11.693);
    // The rulers' marks followed the pointer, less the corner.
    EXPECT_EQ(previewer_->horizontalRuler()->vernierLoc(), 200);
    EXPECT_EQ(previewer_->verticalRuler()->vernierLoc(), 250);
    EXPECT_NE(std::find(gLogLines.begin(), gLogLines.end(), " Get mouse"), gLogLines.end());

    // Dragging its centre moves it: the moved event, not the changed one.
    drag({150, 175}, {{170, 185}});
    // The pointer went 20 right and 10 down, so 104 becomes 124 and 105 becomes 115 while the size
    // stays. The counters run on through the test, so the 2 changed events are still those of the
    // first drag.
    EXPECT_EQ(previewer_->getSelectedBoxRect(), (PreviewRect{124, 115, 98, 145}));
    EXPECT_FALSE(previewer_->hasSelectedBoxChanged());
    EXPECT_EQ(fired_[kBoxMovedEvent], 2);
    EXPECT_EQ(fired_[kBoxChangedEvent], 2);
}

TEST_F(PreviewWidgets, FeederPreviewIgnoresTheMouse) {
    previewer_->setIsSelectedBoxRespondToMouse(false);
    // The same drag makes a box in the test above, so the empty box here comes from the switch
    // alone.
    drag({100, 100}, {{105, 105}, {200, 250}});
    EXPECT_EQ(previewer_->getSelectedBoxRect(), PreviewRect{});
    EXPECT_EQ(fired_[kBoxChangedEvent], 0);
}

TEST_F(PreviewWidgets, CornerButtonAndRulersCycleTheUnitAndFireTheCallback) {
    TopLeftIconView* corner = previewer_->topLeftView();
    EXPECT_TRUE(corner->text().isEmpty());  // no title before the first unit change
    std::vector<std::string> titles, units;
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(corner, Qt::LeftButton);
        titles.push_back(corner->text().toStdString());
        units.push_back(previewer_->horizontalRuler()->measurementUnits());
        EXPECT_EQ(previewer_->verticalRuler()->measurementUnits(), units.back());
        EXPECT_EQ(corner->accessibleName().toStdString(), units.back());
    }
    // The previewer starts in inches, so the first click already moves on to centimetres and the
    // third comes back.
    EXPECT_EQ(titles, (std::vector<std::string>{"C", "P", "I"}));
    EXPECT_EQ(units, (std::vector<std::string>{"Centimeters", "Points", "Inches"}));
    EXPECT_EQ(fired_[kUnitChangedEvent], 3);
    EXPECT_NE(std::find(gLogLines.begin(), gLogLines.end(), "---------LeftTopIconView have Control---------"),
              gLogLines.end());

    // A click on a ruler steps the unit as the corner does: from inches, index 0, to index 1, with
    // one more event.
    QTest::mouseClick(previewer_->verticalRuler(), Qt::LeftButton);
    EXPECT_EQ(previewer_->getCurrentUnitIndex(), 1);
    EXPECT_EQ(fired_[kUnitChangedEvent], 4);

    // changeUnitTo fires nothing; an unknown name gives inches.
    previewer_->changeUnitTo("Points");
    EXPECT_EQ(corner->text(), QStringLiteral("P"));
    EXPECT_EQ(previewer_->horizontalRuler()->measurementUnits(), "Points");
    previewer_->changeUnitTo("Leagues");
    EXPECT_EQ(previewer_->getCurrentUnitIndex(), 0);
    EXPECT_EQ(fired_[kUnitChangedEvent], 4);
}

// Each unit letter is drawn whole inside its 16-pixel corner, clear of the edges,
// in a font whose lines fit the corner (whichever serif stands in for Georgia).
TEST_F(PreviewWidgets, TheUnitLetterFitsItsCorner) {
    TopLeftIconView* corner = previewer_->topLeftView();
    // Checks the line height of the font actually found on this machine, since a substitute may
    // have other metrics.
    EXPECT_LE(QFontMetrics(corner->font()).height(), corner->height());
    for (const char* unit : {"Inches", "Centimeters", "Points"}) {
        previewer_->changeUnitTo(unit);
        const QImage drawn = corner->grab().toImage();
        // Starts null; uniting a null rectangle with a pixel gives just that pixel, so it grows
        // into the bounds of the letter.
        QRect ink;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor c = drawn.pixelColor(x, y);
                // A pixel belongs to the letter when its blue exceeds its red by more than 60,
                // which leaves out grey shades, where the two are equal.
                if (c.blue() - c.red() > 60) ink |= QRect(x, y, 1, 1);
            }
        SCOPED_TRACE(corner->text().toStdString());
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.top(), 1);
        EXPECT_GE(ink.left(), 1);
        // QRect's bottom and right are inclusive: in a picture 16 pixels high the last row is 15,
        // so a limit of 14 keeps one row clear.
        EXPECT_LE(ink.bottom(), drawn.height() - 2);
        EXPECT_LE(ink.right(), drawn.width() - 2);
    }
}

TEST_F(PreviewWidgets, HoveringAHandleSetsItsCursor) {
    previewer_->createSelectedBoxInRawRect({100, 100, 101, 150});
    const PreviewCursors cursors(QStringLiteral(LUMETOR_TEST_SHARE_DIR));
    // The enumerator's name is the opposite of what is seen: the picture it selects has its line
    // from top left to bottom right, as the pixel checks below show.
    const QImage expected = cursors.cursorFor(lumetor::scan::BoxCursor::TopRightAndBottomLeft).pixmap().toImage();
    ASSERT_FALSE(expected.isNull()) << "Cursor1.cur not found in the bundle";
    hover({198, 248});
    EXPECT_EQ(view()->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(view()->cursor().pixmap().toImage(), expected);
    EXPECT_EQ(view()->cursor().hotSpot(), QPoint(12, 12));
    // That corner is the lower right one on screen: the cursor's line runs from top left to bottom right.
    const QImage diagonal = view()->cursor().pixmap().toImage();
    EXPECT_GT(qAlpha(diagonal.pixel(6, 6)), 0);
    EXPECT_GT(qAlpha(diagonal.pixel(18, 18)), 0);
    // The opposite corner of the picture must be clear, or a cursor with both diagonals would pass
    // as well.
    EXPECT_EQ(qAlpha(diagonal.pixel(18, 6)), 0);
    hover({101, 248});  // the lower left corner on screen
    const QImage other = view()->cursor().pixmap().toImage();
    EXPECT_GT(qAlpha(other.pixel(18, 6)), 0);
    EXPECT_EQ(qAlpha(other.pixel(6, 6)), 0);
    // Inside the box the hand offers a move, on the middle of the bottom edge the cursor is
    // vertical, and away from the box it is the cross for drawing a new one.
    hover({150, 175});
    EXPECT_EQ(view()->cursor().shape(), Qt::OpenHandCursor);
    hover({150, 248});
    EXPECT_EQ(view()->cursor().shape(), Qt::SizeVerCursor);
    hover({20, 20});
    EXPECT_EQ(view()->cursor().shape(), Qt::CrossCursor);
    // The leave event is sent by hand, because the synthetic moves never take a real pointer off
    // the widget.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view(), &leave);
    EXPECT_EQ(view()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(PreviewWidgets, BoxConversionsFromInchesAndPagePoints) {
    previewer_->createSelectedBoxWithInchSize({8.5, 11.693});
    // The view keeps one point less of width; within 1.001 points the side is the page's.
    const PreviewRect whole = previewer_->getSelectedBoxRect();
    EXPECT_EQ(whole.width, 335);
    EXPECT_DOUBLE_EQ(whole.height, 462);
    EXPECT_EQ(previewer_->getSelectedBoxINCHSize(), (PreviewSize{8.5, 11.693}));
    double fromX, fromY, toX, toY;
    previewer_->getSelectedBoxInProportion(fromX, fromY, toX, toY);
    EXPECT_EQ(fromX, 0);
    EXPECT_EQ(fromY, 0);
    // The inch size rounds the missing point away, but the proportion does not: across it stays
    // 335 / 336, while down 462 / 461 is held at 1.
    EXPECT_DOUBLE_EQ(toX, 335 / 336.0);
    EXPECT_EQ(toY, 1);

    previewer_->createSelectedBoxHorizontalCenterWithInchSize({4.25, 5});
    EXPECT_DOUBLE_EQ(previewer_->getSelectedBoxRect().x, 84);
    // A new size keeps the origin: x stays at 84, where the centred box put it, and is not centred
    // again. The width becomes 2 * 336 / 8.5 - 1, about 78.06.
    previewer_->updateSelectedBoxSizeWithInchSize({2, 2});
    EXPECT_DOUBLE_EQ(previewer_->getSelectedBoxRect().x, 84);
    EXPECT_DOUBLE_EQ(previewer_->getSelectedBoxRect().width, 2 * 336 / 8.5 - 1);

    // Page points: A4 in points scaled by the view's width, 336 / 612.
    previewer_->createSelectedBoxWithRect({72, 72, 144, 144});
    const double k = 336 / 612.0;
    EXPECT_DOUBLE_EQ(previewer_->getSelectedBoxRect().x, 72 * k);
    EXPECT_DOUBLE_EQ(previewer_->getSelectedBoxRect().width, 144 * k - 1);
    previewer_->createSelectedBoxWithSize({144, 144});
    EXPECT_EQ(previewer_->getSelectedBoxRect().x, 0);
    // The function returns a float, so the literal needs its f: the double 11.693 is a different
    // value and would not compare equal.
    EXPECT_EQ(Previewer::getDefaultHeightInInches(), 11.693f);

    // A plain click outside the box leaves the minimum box and one changed event.
    send(view(), QEvent::MouseButtonPress, {300, 400}, Qt::LeftButton);
    send(view(), QEvent::MouseButtonRelease, {300, 400}, Qt::NoButton);
    const PreviewSize minimum = previewer_->getSelectedBoxINCHSize();
    // The minimum is 0.3 inch at the rulers' scale but read back at the view's: 0.3 * 0.5488 /
    // 0.5490, slightly less than 0.3.
    EXPECT_NEAR(minimum.width, 0.3 * (462 / 841.896) / (336 / 612.0), 1e-9);
    // One event in the whole test: the boxes placed by calls above fired none, only the click did.
    EXPECT_EQ(fired_[kBoxChangedEvent], 1);
}

TEST_F(PreviewWidgets, RowsFromTheDecodingThreadReachTheScreen) {
    const auto generation = previewer_->drawImage(638, 877);
    previewer_->setImageColorMode(lumetor::scan::kPreviewGray);
    std::thread decoder([&] {
        std::vector<uint8_t> row(638 * 3);
        // Only the third byte of a pixel is set, and the grey mode shows it in all three channels:
        // column 300 gives 300 / 3 = 100. The largest value, 637 / 3 = 212, fits a byte.
        for (size_t x = 0; x < 638; ++x) row[x * 3 + 2] = uint8_t(x / 3);
        for (int y = 0; y < 877; ++y) previewer_->appendImage(generation, row.data(), uint32_t(row.size()), 1, false);
    });
    // The thread must have ended before the flush, otherwise rows could still be arriving and the
    // last row, 876, might be missing from the image.
    decoder.join();
    previewer_->flushPendingRows();
    ASSERT_TRUE(view()->hasImage());
    EXPECT_EQ(view()->image().size(), QSize(638, 877));
    EXPECT_EQ(view()->image().pixelColor(300, 876), QColor(100, 100, 100));
    // A late row of this preview after the next one started is dropped.
    const auto next = previewer_->drawImage(638, 877);
    std::vector<uint8_t> black(638 * 3, 0);
    previewer_->appendImage(generation, black.data(), uint32_t(black.size()), 1, true);
    // The row pointer is still at 0, so the late row took no place in the new image.
    EXPECT_EQ(previewer_->bitmaps().rowPointer(), 0u);
    previewer_->appendImage(next, black.data(), uint32_t(black.size()), 1, true);
    EXPECT_EQ(view()->image().pixelColor(0, 0), QColor(0, 0, 0));
    // Only one row has arrived; the rows still to come show as white.
    EXPECT_EQ(view()->image().pixelColor(0, 1), QColor(255, 255, 255));
}

TEST_F(PreviewWidgets, ToneValuesKeptOrChanged) {
    // These arguments mean no change: 255 for the mode, -255 for brightness and contrast, -1 for a
    // gamma. The starting values therefore remain.
    previewer_->setColorMode(255, -255, -255, -1, -1, -1);
    double r, g, b;
    previewer_->getGammaR(r, g, b);
    EXPECT_EQ(previewer_->colorMode(), lumetor::scan::kPreviewColored);
    EXPECT_EQ(previewer_->getBrightness(), 0);
    EXPECT_EQ(previewer_->getContrast(), 0);
    EXPECT_EQ(r, 1.0);
    // -254 and -0.5 lie next to the marks for no change but are taken as real values: the contrast
    // is held at -100 and the gamma is raised to kMinGamma.
    previewer_->setColorMode(1, 50, -254, 2.0, 0.0, -0.5);
    previewer_->getGammaR(r, g, b);
    EXPECT_EQ(previewer_->colorMode(), lumetor::scan::kPreviewGray);
    EXPECT_EQ(previewer_->getBrightness(), 50);
    EXPECT_EQ(previewer_->getContrast(), -100);  // kept within the formulas' range
    EXPECT_EQ(r, 2.0);
    EXPECT_EQ(g, lumetor::scan::kMinGamma);  // no infinite power
    EXPECT_EQ(b, lumetor::scan::kMinGamma);
    // Only events 0 to 2 exist, so this callback must be ignored; if it were kept and run, the
    // test would fail.
    previewer_->registerSender(3, [] { FAIL() << "event 3 is no event"; });
    previewer_->processUnitChanged();
    previewer_->removeAllCallback();
    previewer_->processUnitChanged();
    EXPECT_EQ(fired_[kUnitChangedEvent], 1);
}

TEST_F(PreviewWidgets, SavedPreviewComesBackAndClearRemovesIt) {
    fillPreview(425, 585);
    previewer_->saveImage();
    ASSERT_TRUE(fs::exists(savedPreview()));
    const auto master = previewer_->bitmaps().masterCopy();
    // A second previewer reads the file, so its image cannot come from the memory of the first.
    Previewer restored(nullptr, QStringLiteral(LUMETOR_TEST_SHARE_DIR));
    restored.setPreviewTmpPath(savedPreview());
    restored.restImage();
    EXPECT_EQ(restored.bitmaps().width(), 425);
    EXPECT_EQ(restored.bitmaps().masterCopy(), master);
    EXPECT_TRUE(restored.previewImageView()->hasImage());
    // Clearing removes the saved file along with the image; otherwise the next previewer would
    // bring the cleared preview back.
    restored.clearImage();
    EXPECT_FALSE(restored.previewImageView()->hasImage());
    EXPECT_FALSE(restored.bitmaps().hasImage());
    EXPECT_FALSE(fs::exists(savedPreview()));
    // Nothing saved: nothing restored.
    Previewer empty(nullptr, QStringLiteral(LUMETOR_TEST_SHARE_DIR));
    empty.setPreviewTmpPath(savedPreview());
    empty.restImage();
    EXPECT_FALSE(empty.bitmaps().hasImage());
}

TEST_F(PreviewWidgets, AutocropPlacesTheBoxAroundTheDocument) {
    previewer_->autocrop();  // no image: nothing
    EXPECT_EQ(fired_[kBoxChangedEvent], 0);
    fillPreview(638, 877);
    previewer_->updateImageRepBufferAndBufferAll();
    previewer_->autocrop();
    EXPECT_EQ(fired_[kBoxChangedEvent], 1);
    const PreviewRect box = previewer_->getSelectedBoxRect();
    // The document spans 30 to 70 % across and a third to three quarters down.
    EXPECT_NEAR(box.x / 336, 0.3, 0.01);
    EXPECT_NEAR((box.x + box.width) / 336, 0.7, 0.01);
    EXPECT_NEAR(box.y / 462, 1.0 / 3, 0.01);
    EXPECT_NEAR((box.y + box.height) / 462, 0.75, 0.01);
    EXPECT_NE(std::find(gLogLines.begin(), gLogLines.end(), "[Autocrop] Forward right.\n"), gLogLines.end());
}

TEST_F(PreviewWidgets, FormattersGuardTheSizeFields) {
    VLWidthFormatter width;
    VLHeightFormatter height;
    QString text = QStringLiteral("12.34");
    int pos = 0;
    EXPECT_FALSE(width.hasValueChanged());
    EXPECT_EQ(width.validate(text, pos), QValidator::Acceptable);
    EXPECT_TRUE(width.hasValueChanged());
    // Refused are a second point, a sign, an exponent and eight digits. None of them may set the
    // changed flag, which is checked after the loop.
    for (const char* refused : {"1.2.3", "-1", "1e5", "12345678"}) {
        QString t = QString::fromLatin1(refused);
        EXPECT_EQ(height.validate(t, pos), QValidator::Invalid) << refused;
    }
    EXPECT_FALSE(height.hasValueChanged());
    height.setHasDecimalPoint(false);
    QString plain = QStringLiteral("12");
    EXPECT_EQ(height.validate(plain, pos), QValidator::Invalid);

    width.setFormat(QStringLiteral("%.0f"));
    // 637.5 is a tie, but rounding half up and rounding half to even both give 638, so the result
    // does not hang on the rule in use.
    EXPECT_EQ(width.stringForObjectValue(637.5), QStringLiteral("638"));
    // A string is not taken for a number even if it reads as one; the result is empty.
    EXPECT_EQ(width.stringForObjectValue(QStringLiteral("8.5")), QString());
    EXPECT_EQ(height.stringForObjectValue(8.5), QStringLiteral("8.50"));

    QVariant value;
    QString error;
    const QString typed = QStringLiteral("11.69");
    ASSERT_TRUE(height.getObjectValue(&value, &typed, &error));
    EXPECT_EQ(value.metaType().id(), QMetaType::Float);
    // The height goes through a float, so 11.69 comes back as the nearest float. The width below
    // stays a double and keeps 11.69 exactly as typed.
    EXPECT_EQ(double(value.toFloat()), 11.6899995803833);
    ASSERT_TRUE(width.getObjectValue(&value, &typed, &error));
    EXPECT_EQ(value.toDouble(), 11.69);
    EXPECT_FALSE(width.getObjectValue(&value, nullptr, &error));
    // The value still held 11.69 from the call before, so a failure has to clear it and not merely
    // return false.
    EXPECT_FALSE(value.isValid());
    EXPECT_EQ(error, QString::fromUtf8("Couldn\u2019t convert  to float"));
}

// Every number of both rulers is written whole, in the half the minor ticks leave
// free, clear of every line and of every other number, whatever the page, unit
// and resolution; and the digits are drawn inside the box the ruler gives for them.
TEST_F(PreviewWidgets, RulerNumbersAreWholeAndApart) {
    for (const PreviewSize page : {lumetor::scan::kFlatbedPageInches, lumetor::scan::kFeederPageInches}) {
        Previewer::resetPreviewerSize(page);
        for (const char* unit : {"Inches", "Centimeters", "Points"}) {
            previewer_->changeUnitTo(unit);
            // Two pages, three units, four resolutions and two rulers make 48 combinations, so the
            // trace below names the one that failed.
            for (const uint32_t dpi : {100u, 200u, 300u, 600u}) {
                previewer_->adjustRullerForDPI(dpi);
                for (FlippedRulerView* ruler : {previewer_->horizontalRuler(), previewer_->verticalRuler()}) {
                    SCOPED_TRACE(std::string(unit) + " " + std::to_string(dpi) + " dpi, page height " +
                                 std::to_string(page.height) + ", " + ruler->objectName().toStdString());
                    const bool vertical = ruler == previewer_->verticalRuler();
                    const double length = vertical ? ruler->height() : ruler->width();
                    const double thickness = vertical ? ruler->width() : ruler->height();
                    const auto labels = ruler->labels();
                    const auto marks = ruler->currentScale().marks;
                    // The scale may hold marks beyond the end of the ruler; only those that fall
                    // on it need a number.
                    const auto shown = std::count_if(marks.begin(), marks.end(),
                                                     [&](const auto& mark) { return mark.position < length; });
                    EXPECT_EQ(qsizetype(labels.size()), qsizetype(shown)) << "a mark on the ruler without its number";
                    const QImage drawn = ruler->grab().toImage();
                    for (size_t i = 0; i < labels.size(); ++i) {
                        const QRectF box = labels[i].box;
                        // Positions run along the ruler, down for the vertical one and across for
                        // the horizontal, so the sides of the box are chosen to match. The far
                        // side across the ruler is checked against half its thickness, 8 of 16
                        // pixels.
                        const double from = vertical ? box.top() : box.left();
                        const double to = vertical ? box.bottom() : box.right();
                        const double acrossTo = vertical ? box.right() : box.bottom();
                        EXPECT_TRUE(QRectF(ruler->rect()).contains(box)) << labels[i].text.toStdString();
                        EXPECT_LE(acrossTo, thickness / 2) << labels[i].text.toStdString() << " meets the minor ticks";
                        // Marks without a number on the ruler are checked too, and a line that
                        // just touches the edge of a box counts as crossing it.
                        for (const auto& mark : marks)
                            EXPECT_FALSE(mark.position >= from && mark.position <= to)
                                << labels[i].text.toStdString() << " crossed by the line at " << mark.position;
                        // Starting at i + 1 compares each pair of numbers once and never a number
                        // with itself.
                        for (size_t j = i + 1; j < labels.size(); ++j)
                            EXPECT_FALSE(box.intersects(labels[j].box))
                                << labels[i].text.toStdString() << " meets " << labels[j].text.toStdString();
                        int ink = 0;
                        // The box has fractional sides, so it is widened to whole pixels and then
                        // cut to the picture, as QImage::pixel must not be called outside it.
                        const QRect pixels = box.toAlignedRect() & drawn.rect();
                        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
                            for (int x = pixels.left(); x <= pixels.right(); ++x)
                                ink += qGray(drawn.pixel(x, y)) < 128 ? 1 : 0;
                        EXPECT_GT(ink, 0) << labels[i].text.toStdString() << " not drawn in its box";
                    }
                }
            }
        }
    }
    // The page size is static and would otherwise stay at the feeder's after this previewer is
    // gone.
    Previewer::resetPreviewerSize(lumetor::scan::kFlatbedPageInches);
}

TEST_F(PreviewWidgets, ScreenshotOfThePreviewWithABox) {
    fillPreview(638, 877);
    previewer_->updateImageRepBufferAndBufferAll();
    previewer_->updatePreviewImage();
    previewer_->changeUnitTo("Centimeters");
    // The box has to enclose the whole document, which spans about 101 to 235 across and 154 to
    // 346 down in view points. If the gradient stuck out, the single-shade check at the end would
    // fail.
    drag({90, 140}, {{95, 145}, {250, 360}});
    hover({200, 300});
    // The marks take previewer coordinates, hence the 16 added to the view's 200 and 300.
    previewer_->moveRulerMarks({200 + 16, 300 + 16});
    const QImage shot = previewer_->grab().toImage();
    const std::string path = std::string(LUMETOR_TEST_BUILD_DIR) + "/preview-with-box.png";
    ASSERT_TRUE(shot.save(QString::fromStdString(path)));
    // Above the box (one mask rectangle) the bed is darkened by 15 %; inside the box it is not.
    const QColor outside = shot.pixelColor(16 + 170, 16 + 20), inside = shot.pixelColor(16 + 244, 16 + 250);
    EXPECT_EQ(inside.green(), 245);
    EXPECT_LT(outside.red(), 245);
    EXPECT_GT(outside.red(), 190);
    EXPECT_NE(inside, outside);
    // The bed outside the box is one even shade: beside, above, below and in the corners alike.
    const PreviewRect box = previewer_->getSelectedBoxRect();
    // Grown by 2 pixels on each side, so that whatever is drawn across the edges of the box is not
    // counted as a shade of the bed.
    const QRect boxOnShot =
        QRectF(16 + box.x, 16 + box.y, box.width, box.height).toAlignedRect().adjusted(-2, -2, 2, 2);
    std::set<QRgb> shades;
    // Starting at 16 leaves the rulers and the corner out of the count.
    for (int y = 16; y < shot.height(); ++y)
        for (int x = 16; x < shot.width(); ++x)
            if (!boxOnShot.contains(x, y)) shades.insert(shot.pixel(x, y));
    EXPECT_EQ(shades.size(), 1u) << "shades outside the box";
}

}  // namespace
