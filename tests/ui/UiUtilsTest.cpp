/*
 * Drives the shared interface helpers with real Qt widgets: tagged pop-up menus and their
 * accessibility, sheets and alerts on windows, two table cells that draw pictures, and the table
 * layout. A test typically builds a widget, puts it through a helper, then reads back its state,
 * the codes a callback received or the pixels drawn. The level cell's tests share a path:
 * paintLevel draws into an image and barColumns turns that into column numbers, so expected values
 * can be worked out from the cell's widths. The fixture provides a new application with English
 * texts for each test, so titles are compared literally.
 */
#include "AlertRoom.h"
#include "Bundle.h"
#include "DisplayHook.h"
#include "OKAlert.h"
#include "OutcomeSheet.h"
#include "PopUpAccessible.h"
#include "PopUpFill.h"
#include "QZImageTextCell.h"
#include "QZLevelIndicatorCell.h"
#include "Sheet.h"
#include "TableLayout.h"
#include "Translations.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>

namespace lumetor::ui {

namespace {

class UiUtils : public ::testing::Test {
protected:
    // The application is a member and thus exists before the translations are installed. A fatal
    // failure here keeps the test's body from running with untranslated keys.
    void SetUp() override {
        ASSERT_TRUE(lumetor::platform::installTranslations(lumetor::platform::Bundle(LUMETOR_TEST_SHARE_DIR),
                                                           QLocale(QLocale::English)));
    }
    // QApplication keeps referring to the argument count and strings for its whole life, so they
    // are declared before it and outlive it.
    int argc_ = 1;
    char name_[16] = "ui_utils";
    char* argv_[2] = {name_, nullptr};
    QApplication app_{argc_, argv_};
};

struct Items {
    std::vector<QString> titles;
    std::vector<std::int64_t> tags;
};

Items itemsOf(const QComboBox& box) {
    Items items;
    for (int i = 0; i < box.count(); ++i) {
        items.titles.push_back(box.itemText(i));
        // Relies on each item having a tag, since the optional is read without a check.
        items.tags.push_back(*popup::tagAt(box, i));
    }
    return items;
}

// Counts every signal a user action could be bound to.
struct SignalCounter {
    // The connections hold this object's address and last as long as the box, so a copy would not
    // count and the box must not signal once the counter is gone.
    explicit SignalCounter(QComboBox& box) {
        QObject::connect(&box, &QComboBox::activated, [this](int) { ++activated; });
        // Qt emits this for changes made by code too, whereas activated reports only the user's
        // choice. Watching both catches a fill that changes the selection without blocking
        // signals.
        QObject::connect(&box, &QComboBox::currentIndexChanged, [this](int) { ++changed; });
    }
    int activated = 0, changed = 0;
};

TEST_F(UiUtils, FillsLocalizeTitlesKeepTagsAndFireNothing) {
    QComboBox box;
    SignalCounter fired(box);
    // A key without a translation keeps the key as its title, and tags may be negative. The tags
    // are out of order, so they cannot be mistaken for positions.
    popup::fillContentWith(
        box, {PopUpMenuItem::popUpMenuItemWith("IDS_A4", 9), PopUpMenuItem::popUpMenuItemWith("IDS_NO_TEXT", -3),
              PopUpMenuItem::popUpMenuItemWith("IDS_LETTER", 1)});
    const auto items = itemsOf(box);
    EXPECT_EQ(items.titles, (std::vector<QString>{"A4", "IDS_NO_TEXT", "Letter"}));
    EXPECT_EQ(items.tags, (std::vector<std::int64_t>{9, -3, 1}));
    // A Qt combo box selects its first item by itself when it is filled, so the fill has to clear
    // the selection.
    EXPECT_EQ(box.currentIndex(), -1);

    // Tag 1 belongs to the third item, hence index 2.
    EXPECT_TRUE(popup::selectItemWithTag(box, 1));
    EXPECT_EQ(box.currentIndex(), 2);
    EXPECT_EQ(popup::selectedTag(box), 1);
    // A tag that no item has clears the selection instead of keeping the old one, so a value the
    // menu does not know is never shown as another.
    EXPECT_FALSE(popup::selectItemWithTag(box, 77));
    EXPECT_EQ(popup::selectedTag(box), std::nullopt);

    popup::fillContentAsNormalOnOffSwitch(box);  // refilling a box that had a selection
    // The counters have run since before the first fill, so they cover the fills, the selections
    // by tag and the clearing.
    EXPECT_EQ(fired.activated, 0);
    EXPECT_EQ(fired.changed, 0);
}

// Inches come first with tag 2 and millimetres second with tag 1, so a unit's position says
// nothing about its tag.
TEST_F(UiUtils, TheFixedSwitches) {
    const struct {
        unsigned kind;
        std::vector<QString> titles;
        std::vector<std::int64_t> tags;
    } cases[] = {
        {popup::kOnOffSwitch, {"Off", "On"}, {0, 1}},
        {popup::kUnitSwitch, {"Inches", "Millimetres"}, {2, 1}},
        {popup::kEnableDisableSwitch, {"Disable", "Enable"}, {0, 1}},
    };
    for (const auto& c : cases) {
        QComboBox box;
        popup::fillContentAs(box, c.kind);
        EXPECT_EQ(itemsOf(box).titles, c.titles) << c.kind;
        EXPECT_EQ(itemsOf(box).tags, c.tags) << c.kind;
    }
    QComboBox box;
    popup::fillContentAsUnitSwitch(box);
    popup::fillContentAs(box, 3);  // unknown kind: unchanged
    EXPECT_EQ(itemsOf(box).tags, (std::vector<std::int64_t>{2, 1}));
    // Unlike an unknown kind, an empty list is a real fill and removes the items that were there.
    popup::fillContentWith(box, {});
    EXPECT_EQ(box.count(), 0);
}

TEST_F(UiUtils, UserChoiceStillReachesActivated) {
    QComboBox box;
    popup::fillContentAsNormalOnOffSwitch(box);
    // Attached after the fill, so it counts the key press alone.
    SignalCounter fired(box);
    box.show();
    box.setFocus();
    // Nothing is selected after a fill, so Down moves from -1 to the first item, whose tag is 0. A
    // key press goes the user's way through the box and must still be reported.
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(fired.activated, 1);
    EXPECT_EQ(popup::selectedTag(box), 0);
}

// What a screen reader hears a pop-up called: its label's text when a label
// names it, otherwise the interface's own name.
QString announcedName(QWidget& widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&widget);
    if (face == nullptr) return {};
    // Each relation is a pair of an interface and its kind; the first label found gives the name.
    const auto labels = face->relations(QAccessible::Label);
    return labels.isEmpty() ? face->text(QAccessible::Name) : labels.first().first->text(QAccessible::Name);
}

TEST_F(UiUtils, APopUpWithoutALabelIsAnnouncedByItsNameAndItsItemIsItsValue) {
    // Installed before the first query, because Qt keeps the interface it has once made for a
    // widget.
    installPopUpAccessibility();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel("Refresh every:");
    auto* labelled = new QComboBox;
    // The buddy link is what ties the label to the box for accessibility; standing next to it in
    // the layout is not enough.
    label->setBuddy(labelled);
    auto* named = new QComboBox;
    auto* unnamed = new QComboBox;
    layout->addWidget(label);
    for (QComboBox* box : {labelled, named, unnamed}) layout->addWidget(box);
    for (QComboBox* box : {labelled, named, unnamed}) box->addItems({"Configuration Page", "Test Page"});
    named->setAccessibleName("Print");
    window.show();

    EXPECT_EQ(announcedName(*labelled), "Refresh every:");
    EXPECT_EQ(announcedName(*named), "Print");
    // With neither label nor name, the current item's text is announced, here the first item,
    // which addItems selected.
    EXPECT_EQ(announcedName(*unnamed), "Configuration Page");

    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(named);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::ComboBox);
    EXPECT_EQ(face->text(QAccessible::Value), "Configuration Page");
    // The same interface object is asked again, so the value has to be read from the box at each
    // call, while the name stays put.
    named->setCurrentIndex(1);
    EXPECT_EQ(face->text(QAccessible::Value), "Test Page");
    EXPECT_EQ(face->text(QAccessible::Name), "Print");

    // The item list is its one child, and the press action opens and closes it.
    ASSERT_EQ(face->childCount(), 1);
    ASSERT_NE(face->child(0), nullptr);
    EXPECT_EQ(face->child(0)->object(), named->view());
    EXPECT_EQ(face->indexOfChild(face->child(0)), 0);
    QAccessibleActionInterface* actions = face->actionInterface();
    ASSERT_NE(actions, nullptr);
    // The first action opens the list and the second, under another name, closes it: both act as a
    // toggle.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(named->view()->isVisible());
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_FALSE(named->view()->isVisible());
}

TEST_F(UiUtils, EndingASheetEndsTheSheetOnItFirst) {
    // Without a code both end with the stop code; with one, the inner sheet
    // gets the same code as the outer.
    const struct {
        std::optional<int> code;
        int ended;
    } cases[] = {{std::nullopt, Sheet::kResponseStop}, {7, 7}};
    for (const auto& c : cases) {
        QWidget window;
        window.show();
        auto* outer = new QDialog;
        auto* inner = new QDialog;
        std::vector<std::pair<std::string, int>> ended;
        // Both callbacks write to one list, so it records the order of the endings as well as
        // their codes.
        Sheet::begin(outer, &window, nullptr, [&](QDialog*, int code) { ended.emplace_back("outer", code); });
        Sheet::begin(inner, outer, nullptr, [&](QDialog*, int code) { ended.emplace_back("inner", code); });
        EXPECT_EQ(Sheet::attachedSheet(&window), outer);
        EXPECT_EQ(Sheet::attachedSheet(outer), inner);
        EXPECT_EQ(Sheet::sheetParent(inner), outer);
        EXPECT_TRUE(outer->isVisible());
        EXPECT_EQ(outer->windowModality(), Qt::WindowModal);

        if (c.code) {
            Sheet::end(outer, *c.code);
        } else {
            Sheet::end(outer);
        }
        // For code 7 the list reads inner 7, outer 7. Ending the inner sheet first means no sheet
        // is left attached to one that has already closed.
        EXPECT_EQ(ended, (std::vector<std::pair<std::string, int>>{{"inner", c.ended}, {"outer", c.ended}}));
        EXPECT_EQ(Sheet::attachedSheet(&window), nullptr);
        // The ended dialog is still asked about here, so ending a sheet must not delete it at
        // once.
        EXPECT_EQ(Sheet::sheetParent(outer), nullptr);
    }
    Sheet::end(nullptr);  // nothing happens
}

TEST_F(UiUtils, AnOutcomeSheetIgnoresEscapeAndItsCloseBoxOrDoesWhatCancelDoes) {
    for (const bool hasCancel : {false, true}) {
        QWidget window;
        window.show();
        auto* sheet = new OutcomeSheet;
        int cancels = 0;
        if (hasCancel) sheet->setCancelAction([&] { ++cancels; });
        std::vector<int> ended;
        Sheet::begin(sheet, &window, nullptr, [&](QDialog*, int code) { ended.push_back(code); });
        QTest::keyClick(sheet, Qt::Key_Escape);
        sheet->close();
        EXPECT_TRUE(sheet->isVisible()) << hasCancel;
        EXPECT_TRUE(ended.empty()) << hasCancel;
        // Escape and the close box each run the cancel action once, giving 2. Neither ends the
        // sheet by itself: with no action set, nothing happens at all.
        EXPECT_EQ(cancels, hasCancel ? 2 : 0);
        // Ending it from code is not held back by the refusals above, and is the one way the sheet
        // closes here.
        Sheet::end(sheet, 3);  // the outcome
        EXPECT_FALSE(sheet->isVisible());
        EXPECT_EQ(ended, std::vector<int>{3});
        // The sheet outlives its ending, so it is deleted here, before the window goes.
        delete sheet;
    }
}

TEST_F(UiUtils, ASheetWhoseDelegateIsGoneReportsToNobody) {
    QWidget window;
    window.show();
    auto* sheet = new QDialog;
    auto* delegate = new QObject;
    int calls = 0;
    // The third argument ties the callback to an object's life. Once that object is deleted the
    // sheet still ends, but the callback is dropped, so it cannot touch what went with its owner.
    Sheet::begin(sheet, &window, delegate, [&](QDialog*, int) { ++calls; });
    delete delegate;
    Sheet::end(sheet, 1);
    EXPECT_EQ(calls, 0);
}

TEST_F(UiUtils, OKAlertIsAPlainTextSheetWithOneButton) {
    QWidget window;
    window.show();
    int response = 0;
    // The message looks like markup on purpose: text from elsewhere has to appear letter for
    // letter, not as bold type.
    QMessageBox* alert = OK::beginOKSheetModalWithMsg("<b>Printer</b> says hi", &window, [&](int r) { response = r; });
    EXPECT_EQ(Sheet::attachedSheet(&window), alert);
    EXPECT_EQ(alert->textFormat(), Qt::PlainText);
    EXPECT_EQ(alert->text(), QStringLiteral("<b>Printer</b> says hi"));
    const auto buttons = alert->buttons();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("OK"));
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_EQ(response, OK::kAlertFirstButtonReturn);
}

TEST_F(UiUtils, OKCancelAlertAnswersEachButtonsCodeAndAnEndFromOutside) {
    QWidget window;
    window.show();
    // 0 presses OK, 1 presses Cancel, and -1 ends the alert from code, which must answer with the
    // stop code and not with either button's.
    for (int pressed : {0, 1, -1}) {
        int response = 0;
        QMessageBox* alert = OK::beginOKCancelSheetModalWithMsg("Replace?", &window, [&](int r) { response = r; });
        const auto buttons = alert->buttons();
        ASSERT_EQ(buttons.size(), 2);
        // The order in which the box lists its buttons is not relied on; the one to press is
        // looked up by its title.
        const QStringList titles{buttons[0]->text(), buttons[1]->text()};
        EXPECT_TRUE(titles.contains(QStringLiteral("OK")));
        EXPECT_TRUE(titles.contains(QStringLiteral("Cancel")));
        for (QAbstractButton* button : buttons) EXPECT_EQ(button->accessibleName(), button->text());
        if (pressed < 0) {
            Sheet::end(alert);
            EXPECT_EQ(response, Sheet::kResponseStop);
            continue;
        }
        const QString title = pressed == 0 ? QStringLiteral("OK") : QStringLiteral("Cancel");
        QTest::mouseClick(buttons[titles.indexOf(title)], Qt::LeftButton);
        EXPECT_EQ(response, pressed == 0 ? OK::kAlertFirstButtonReturn : OK::kAlertSecondButtonReturn);
    }
}

// The icon says what the alert is, and a short question is not wrapped into a
// narrow column.
TEST_F(UiUtils, AlertsShowTheirKindAndGiveTheirTextRoom) {
    QWidget window;
    window.resize(600, 400);
    window.show();
    const QString question = QStringLiteral("Do you want to restore the printer's factory settings?");
    struct Case {
        QMessageBox* alert;
        QMessageBox::Icon icon;
    };
    // All three alerts are begun while the array is built, before the first is checked; each is
    // ended once its own checks are done.
    const Case cases[] = {
        {OK::beginOKSheetModalWithMsg(question, &window, {}), QMessageBox::Information},
        {OK::beginOKSheetModalWithMsg(question, &window, {}, QMessageBox::Critical), QMessageBox::Critical},
        {OK::beginOKCancelSheetModalWithMsg(question, &window, {}), QMessageBox::Question},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.alert->icon(), c.icon);
        // The room check skips labels that are not visible, so the alert has to be on screen
        // first.
        ASSERT_TRUE(c.alert->isVisible());
        lumetor::testing::expectTextHasRoom(*c.alert);
        Sheet::end(c.alert);
    }
    // A box made elsewhere, with a second text, gets the same room.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Information"), QStringLiteral("Information"));
    box.setInformativeText(question);
    // Called after both texts are set and before the box is shown, so the first layout already has
    // the room.
    OK::giveTextRoom(box);
    box.show();
    lumetor::testing::expectTextHasRoom(box);
}

constexpr int kCellHeight = 20;

// Paints the cell into a transparent image of the frame's size.
QImage paintLevel(const QZLevelIndicatorCell& cell, int frameWidth) {
    // Starts fully transparent, so a pixel with alpha 0 afterwards is one the cell did not draw
    // on.
    QImage canvas(frameWidth, kCellHeight, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    cell.drawWithFrame(painter, QRectF(0, 0, frameWidth, kCellHeight));
    return canvas;
}

// The limits are loose enough for red that was scaled or blended a little, but leave out faint
// edges and the greys of the box.
bool reddish(const QColor& c) { return c.red() > 150 && c.green() < 80 && c.blue() < 80 && c.alpha() > 150; }

// First and last column of the bar (reddish pixels in the middle line), or -1.
std::pair<int, int> barColumns(const QImage& image) {
    // Looks at row 10 of 20 only and keeps the outermost red columns, so a gap inside the bar
    // would go unnoticed.
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (reddish(image.pixelColor(x, kCellHeight / 2))) {
            if (first < 0) first = x;
            last = x;
        }
    }
    return {first, last};
}

QImage redBar() {
    // Smaller than the bars expected from it, so the cell has to stretch the picture to the width
    // it works out.
    QImage bar(16, 12, QImage::Format_ARGB32);
    bar.fill(Qt::red);
    return bar;
}

TEST_F(UiUtils, LevelCellDrawsTheBarOverTheFilledPartOnly) {
    QZLevelIndicatorCell cell(redBar());
    cell.setIndicatorWidth(120);
    cell.setGapWidth(20);
    const struct {
        float level;
        std::pair<int, int> columns;
    } cases[] = {
        {0.25f, {21, 48}},  // box at 20; the bar 1 in, 0.25 x 120 - 2 wide
        {1.0f, {21, 138}},
        {0.0f, {-1, -1}},   // no bar at all
        {0.01f, {-1, -1}},  // too small to show
    };
    // At 0.25 the bar is 30 - 2 = 28 columns wide, 21 to 48; at 1.0 it is 118 wide, 21 to 138. At
    // 0.01 the sum is 1.2 - 2, below zero, so nothing is drawn.
    for (const auto& c : cases) {
        cell.setLevelValue(c.level);
        EXPECT_EQ(barColumns(paintLevel(cell, 200)), c.columns) << c.level;
    }
    cell.setLevelValue(levelFractionForPercent(25));
    EXPECT_EQ(barColumns(paintLevel(cell, 200)), (std::pair<int, int>{21, 48}));
    // The conversion is not a plain division by 100: 30 would then give 0.3 x 120 - 2 = 34
    // columns, yet it shows no bar, just as 0 does.
    for (int percent : {0, 30}) {
        cell.setLevelValue(levelFractionForPercent(percent));
        EXPECT_EQ(barColumns(paintLevel(cell, 200)).first, -1) << percent;
    }
}

// The toner table's scale row and its bar rows, drawn as the main window draws
// them with the bundle's pictures: the scale's ticks stand on the bar box's
// ends and quarters, and a full bar reaches the scale's last tick.
TEST_F(UiUtils, TheScaleRowMarksTheBarsEndsAndQuarters) {
    const lumetor::platform::Bundle bundle(LUMETOR_TEST_SHARE_DIR);
    // A missing picture gives a null image instead of a failure here; the assertions before the
    // measuring catch it.
    const auto picture = [&](const char* name) {
        const auto path = bundle.pathForResource(name);
        return path ? QImage(QString::fromStdString(path->string())) : QImage();
    };
    constexpr int kFrameWidth = 200;
    // Takes the widths, label mode and level from the look that the main window's own function
    // returns, so a change to those values is measured here too.
    const auto draw = [&](const mainwindow::LevelBarLook& look) {
        QZLevelIndicatorCell cell(picture(look.image.c_str()));
        cell.setLabel(look.label);
        cell.setLevelValue(look.level);
        cell.setIndicatorWidth(look.indicatorWidth);
        cell.setGapWidth(look.gapWidth);
        QImage canvas(kFrameWidth, kCellHeight, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        cell.drawWithFrame(painter, QRectF(0, 0, kFrameWidth, kCellHeight));
        return canvas;
    };
    // Columns drawn darker than `threshold` over five rows of the lower half,
    // where the short quarter ticks of the scale reach too.
    constexpr int kFirstRow = kCellHeight / 2 + 1, kRows = 5;
    // A column counts when all five rows are dark, which leaves out text or edges that cross only
    // some of them. A line two columns wide, say 40 and 41, is noted once, as 40.
    const auto lines = [](const QImage& image, int threshold) {
        std::vector<int> columns;
        for (int x = 0; x < image.width(); ++x) {
            int dark = 0;
            for (int y = kFirstRow; y < kFirstRow + kRows; ++y) dark += qGray(image.pixel(x, y)) < threshold ? 1 : 0;
            if (dark == kRows && (columns.empty() || columns.back() != x - 1)) columns.push_back(x);
        }
        return columns;
    };
    const mainwindow::SupplyLevels levels{};
    const QImage scale = draw(mainwindow::tonerStatusBar(0, levels));
    mainwindow::LevelBarLook empty = mainwindow::tonerStatusBar(1, levels);
    ASSERT_FALSE(picture("label.png").isNull());
    ASSERT_FALSE(picture(empty.image.c_str()).isNull());
    // An empty bar leaves only the box, whose end and quarter lines are then the only ones to
    // find.
    empty.level = 0;
    // The box's lines are lighter than the scale's ticks, so they need the higher threshold of 220
    // against 128.
    const std::vector<int> ticks = lines(scale, 128), box = lines(draw(empty), 220);
    ASSERT_EQ(ticks.size(), 5u) << "the scale's ends and quarters";
    ASSERT_EQ(box.size(), 5u) << "the box's ends and quarters";
    // The two pictures are stretched separately, so a line may land one column off. The sizes were
    // asserted first, which keeps the index valid in both lists.
    for (size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], box[i], 1) << "tick " << i;
    mainwindow::LevelBarLook full = mainwindow::tonerStatusBar(1, levels);
    full.level = 1;
    const QImage bar = draw(full);
    int lastFilled = -1;
    for (int x = 0; x < kFrameWidth; ++x)
        if (qGray(bar.pixel(x, kCellHeight / 2)) < 128) lastFilled = x;
    // Two columns of slack, since the bar is drawn inset within its box.
    EXPECT_GE(lastFilled, ticks.back() - 2) << "a full bar stops short of the scale's end";
}

TEST_F(UiUtils, LevelCellClampsToTheFrameForEachDrawingOnly) {
    QZLevelIndicatorCell cell(redBar());
    cell.setIndicatorWidth(120);
    cell.setGapWidth(20);
    cell.setLevelValue(1.0f);
    // The gap is kept on both sides: 100 - 2 x 20 leaves a box of 60, and the bar inside it is 58
    // wide, columns 21 to 78.
    EXPECT_EQ(barColumns(paintLevel(cell, 100)), (std::pair<int, int>{21, 78}));  // a 60-wide box
    // The reduced width applies to one drawing. If it were stored, a column made narrow once would
    // keep short bars after being widened, which the next drawing checks.
    EXPECT_EQ(cell.indicatorWidth(), 120.0f);
    EXPECT_EQ(barColumns(paintLevel(cell, 200)), (std::pair<int, int>{21, 138}));  // wide again

    // 30 - 2 x 20 is negative, so there is no box to draw.
    const QImage narrow = paintLevel(cell, 30);  // no room at all: nothing is drawn
    for (int y = 0; y < narrow.height(); ++y)
        for (int x = 0; x < narrow.width(); ++x) ASSERT_EQ(narrow.pixelColor(x, y).alpha(), 0) << x << "," << y;
}

TEST_F(UiUtils, LevelCellLabelModeDrawsTheImageAlone) {
    QZLevelIndicatorCell cell(redBar());
    // In label mode the picture fills the whole indicator, columns 10 to 149 for a gap of 10 and a
    // width of 140. No level is set, as none takes part.
    cell.setLabel(true);
    cell.setIndicatorWidth(140);
    cell.setGapWidth(10);
    const QImage image = paintLevel(cell, 200);
    EXPECT_EQ(barColumns(image), (std::pair<int, int>{10, 149}));
    EXPECT_TRUE(reddish(image.pixelColor(10, 0)));  // from the top: no box inset
}

TEST_F(UiUtils, ImageTextCellDrawsItsImageBeforeTheText) {
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QStringLiteral("Tray 1"));
    QImage icon(10, 10, QImage::Format_ARGB32);
    icon.fill(Qt::blue);
    QZImageTextCell cell;
    // The setup callback gives the cell its picture for the row at hand, so one cell object can
    // serve rows with different pictures.
    cell.setRowSetup([&](QZImageTextCell& c, const QModelIndex&) { c.setImage(icon); });
    QImage canvas(120, kCellHeight, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    QStyleOptionViewItem option;
    option.rect = canvas.rect();
    option.state = QStyle::State_Enabled;
    cell.paint(&painter, option, model.index(0, 0));
    painter.end();
    // The picture starts 3 pixels in and is 10 wide: columns 3 to 12 are blue, while 2 and 13
    // still show the background.
    EXPECT_EQ(canvas.pixelColor(2, 5), QColor(Qt::white));
    EXPECT_EQ(canvas.pixelColor(3, 5), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(12, 9), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(13, 5), QColor(Qt::white));
    // Centred in the row's height: 5 rows free above the 10-row image, 5 below.
    EXPECT_EQ(canvas.pixelColor(3, 4), QColor(Qt::white));
    EXPECT_EQ(canvas.pixelColor(3, 14), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(3, 15), QColor(Qt::white));
    QStyleOptionViewItem hint;
    // The 13 extra pixels are the 3 before the picture plus its 10. The plain delegate's hint for
    // the same index gives the text's share, so the check holds for any font.
    EXPECT_GE(cell.sizeHint(hint, model.index(0, 0)).width(),
              QStyledItemDelegate().sizeHint(hint, model.index(0, 0)).width() + 13)
        << "room for the image's slice beside the text";
    // The caller owns the copy, hence the unique_ptr; the copy has to carry the picture along.
    std::unique_ptr<QZImageTextCell> copy(cell.copy());
    EXPECT_EQ(copy->image(), icon);
}

TEST_F(UiUtils, LevelCellAsksForRoomForItsWholeBox) {
    QStandardItemModel model(1, 1);
    QZLevelIndicatorCell cell(redBar());
    // The widths come only from the row setup, so asking for the size has to run it just as
    // painting does.
    cell.setRowSetup([](QZLevelIndicatorCell& c, const QModelIndex&) {
        c.setIndicatorWidth(140);
        c.setGapWidth(10);
    });
    QStyleOptionViewItem option;
    // 10 + 140 + 10: the gap counts on both sides, matching the way drawing reserves it.
    EXPECT_EQ(cell.sizeHint(option, model.index(0, 0)).width(), 160);
}

// Shows `view` over `model`, laid out as the program's tables are.
void showLaidOut(QTableView& view, QAbstractItemModel& model, QSize size) {
    // The model goes in before the layout, which needs its columns. Handling the pending events
    // after showing lets the view settle before a test measures or grabs it.
    view.setModel(&model);
    layOutTable(&view);
    view.resize(size);
    view.show();
    QApplication::processEvents();
}

// A column without a title shows no blank header of its own: its header joins
// the titled column's before it, with no line between them.
TEST_F(UiUtils, AnUntitledColumnSharesTheHeaderBeforeIt) {
    QStandardItemModel model(1, 4);
    // An untitled column stands at each end: the last has a titled one before it to join, the
    // first has none and keeps its own edge.
    const QStringList titles{QString(), QStringLiteral("Colour"), QStringLiteral("Status"), QString()};
    for (int column = 0; column < 4; ++column) {
        model.setHeaderData(column, Qt::Horizontal, titles[column]);
        model.setData(model.index(0, column), QStringLiteral("cell %1").arg(column));
    }
    QTableView view;
    showLaidOut(view, model, {600, 120});
    QHeaderView* header = view.horizontalHeader();
    const QImage drawn = header->grab().toImage();
    const int middle = drawn.height() / 2;
    // The pixels a few points either side of a boundary between two sections.
    const auto lineAt = [&](int logical) {
        // Compares the four columns around the boundary with the one 6 pixels into the section,
        // taken as plain background; any difference is a line. Reading 2 pixels to the left means
        // it cannot be asked about the first section.
        const int x = header->sectionViewportPosition(logical);
        for (int dx = -2; dx <= 1; ++dx)
            if (drawn.pixel(x + dx, middle) != drawn.pixel(x + 6, middle)) return true;
        return false;
    };
    EXPECT_TRUE(lineAt(2)) << "between two titled columns";
    EXPECT_TRUE(lineAt(1)) << "after the untitled first column, which has none before it";
    EXPECT_FALSE(lineAt(3)) << "the untitled last column stands apart from Status";
    // The shared header still shows its title over the titled column.
    int ink = 0;
    // Skips 3 columns at each side, so the section's borders are not counted as part of the title.
    const int from = header->sectionViewportPosition(2), to = from + header->sectionSize(2);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = from + 3; x < to - 3; ++x) ink += qGray(drawn.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(ink, 10) << "\"Status\" is drawn";
}

TEST_F(UiUtils, TablesFitTheirColumnsAndShowCutTextsAsToolTips) {
    const QString longName = QStringLiteral("a-rather-long-file-name-of-the-job-log.pdf");
    QStandardItemModel model(2, 2);
    model.setData(model.index(0, 0), QStringLiteral("2023/11/14 22:13:20"));
    model.setData(model.index(0, 1), longName);
    model.setData(model.index(1, 0), QStringLiteral("user"));
    model.setData(model.index(1, 1), QStringLiteral("short"));
    QTableView view;
    showLaidOut(view, model, {600, 200});
    EXPECT_FALSE(view.verticalHeader()->isVisible()) << "no row numbers";
    EXPECT_FALSE(view.wordWrap());
    // The date fits its column on one line.
    const int dateNeeds = view.fontMetrics().horizontalAdvance(model.data(model.index(0, 0)).toString());
    // Has to be wider than the bare text, since the cell also needs its margins.
    EXPECT_GT(view.columnWidth(0), dateNeeds);
    EXPECT_EQ(view.rowHeight(0), view.rowHeight(1));

    // A stretched last column takes whatever width is left, so stretching is switched off first;
    // otherwise the 60 pixels set next would not hold.
    view.horizontalHeader()->setStretchLastSection(false);
    view.horizontalHeader()->setSectionResizeMode(1, QHeaderView::Interactive);
    view.setColumnWidth(1, 60);  // the long name is cut
    // Gives the full text for a cell that cuts it and an empty string for one that shows it whole,
    // so emptiness decides whether there is a tooltip.
    EXPECT_EQ(cutText(view, model.index(0, 1)).toStdString(), longName.toStdString());
    EXPECT_EQ(cutText(view, model.index(1, 1)).toStdString(), "") << "a text shown whole needs no tooltip";
    EXPECT_EQ(cutText(view, model.index(1, 0)).toStdString(), "");
    // Hovering the cut cell shows the whole text.
    const QPoint at = view.visualRect(model.index(0, 1)).center();
    // The event is sent straight to the viewport, where the view handles tooltips, so the check
    // depends on neither the mouse pointer nor the hover delay.
    QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text().toStdString(), longName.toStdString());
}

}  // namespace

}  // namespace lumetor::ui
