// The scan window's preset table offscreen, with the store on a file of the
// test's own and the emulated scanner answering the type query: the defaults
// on a first opening, a preset chosen and the custom row taking over, saving
// through the save-preset sheet with its refusals, finding the preset after a
// restart, overwriting and deleting it, the state kept per paper source, and a
// drag of the box stored once it ends. Each test has its own loopback address.
#include "QtTestApplication.h"
#include "ScanWindowTestFixture.h"

#include "PreviewView.h"
#include "Previewer.h"
#include "SaveCustomSetting.h"
#include "Translations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace lumetor::scanwindow {
namespace {

using namespace lumetor::testing;
using emulator::ScannerPeerFaults;

// Long enough that a test sees the state wait during a drag, short enough to wait it out.
constexpr auto kTestSavePause = std::chrono::milliseconds(300);
constexpr uint8_t kScannerWithTurningFeeder = 0x07;  // flatbed, feeder, turning feeder
const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);
const QLocale kGermany(QLocale::German, QLocale::Germany);

// The helpers work the window through its named widgets, while stored() and the getters of window_
// show what came of it, so a test can compare the screen with the store. An ASSERT in a helper
// ends that helper alone; a test that must stop there wraps the call in ASSERT_NO_FATAL_FAILURE.
class ScanWindowPresetsTest : public ScanWindowTestFixture {
protected:
    // This hides the base function of the same name, so the call inside has to name the base class
    // to reach it.
    void startScanner(const char* address, uint8_t scannerType = emulator::kScannerPeerFlatbedAndFeeder) {
        ScannerPeerFaults faults;
        faults.infoScannerType = scannerType;
        ScanWindowTestFixture::startScanner(address, faults);
    }

    // Opens the window as a new run of the program would: a new store on the same file.
    void open(const QLocale& locale = kUnitedStates) {
        // openWindow() runs the lambda before it returns, so capturing the locale by reference is
        // fine. It runs after the fixture's own defaults are set and before the window is built.
        openWindow([&](ScanWindowEnvironment& environment) {
            environment.locale = locale;
            environment.windowStateSavePause = kTestSavePause;
        });
    }

    QTableWidget* table() const { return child<QTableWidget>("configTableView"); }
    QPushButton* button(const char* name) const { return child<QPushButton>(name); }
    // A pop-up without a current item gives an invalid value, which reads as 0. That is also a
    // real tag in some pop-ups, so an expected 0 does not prove that something is chosen.
    int64_t shownTag(const char* popUp) const { return child<QComboBox>(popUp)->currentData().toLongLong(); }

    // A click on the row, as the user makes it.
    void clickRow(int row) {
        const QModelIndex index = table()->model()->index(row, 0);
        // visualRect() is in viewport coordinates, so a row scrolled out of sight would put the
        // click outside the viewport.
        table()->scrollTo(index);
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, table()->visualRect(index).center());
    }

    std::vector<std::string> rowTexts() const {
        std::vector<std::string> texts;
        for (int row = 0; row < table()->rowCount(); ++row)
            texts.push_back(table()->item(row, 0)->text().toStdString());
        return texts;
    }

    // Gives -1 when no row is selected, so a lost highlight shows up as a failed comparison with
    // the expected row.
    int highlightedRow() const {
        const auto rows = table()->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.front().row();
    }

    SaveCustomSetting* sheet() const { return window_->presetPanel().saveCustomSettingSheet(); }
    // The sheet pointer may be null, so it is tested before visibility. nameField() has no such
    // test and needs a sheet that exists.
    bool sheetOpen() const { return sheet() && sheet()->isVisible(); }
    QLineEdit* nameField() const { return sheet()->findChild<QLineEdit*>("customSettingNameTextField"); }

    // The same alert name is used again and again within a test, and a dismissed box may still be
    // a child, so only a visible one counts. Null means that no such alert is showing.
    QMessageBox* alertNamed(QWidget* on, const char* name) const {
        for (auto* alert : on->findChildren<QMessageBox*>(name))
            if (alert->isVisible()) return alert;
        return nullptr;
    }
    // Accepts null and reports it as a failure, so the result of alertNamed() can be passed
    // straight in. Buttons are matched by their translated text, and the first match ends the
    // search.
    void press(QMessageBox* alert, const char* key) {
        ASSERT_NE(alert, nullptr) << key;
        for (QAbstractButton* b : alert->buttons())
            if (b->text() == platform::localizedString(key)) return b->click();
        FAIL() << "no button " << key;
    }

    // Opens the sheet from the Save button and presses OK with `name` in the field.
    void saveAs(const QString& name) {
        // A sheet left open by a refusal or a cancelled question is used again, which lets a test
        // call saveAs() several times in a row. Whether the sheet closes afterwards is for the
        // caller to check.
        if (!sheetOpen()) {
            // Save is disabled on a built-in row, as the first test shows on row 2, so the
            // highlight must be on the custom row or a saved preset here.
            ASSERT_TRUE(button("SaveButton")->isEnabled());
            button("SaveButton")->click();
            ASSERT_TRUE(sheetOpen());
        }
        nameField()->setText(name);
        // Callers look for the alert as soon as this returns. That works only while alerts open
        // without blocking: one run with exec() would keep click() from returning until it was
        // dismissed.
        sheet()->findChild<QPushButton*>("okButton")->click();
    }

    // Reads through the same store object the window writes to. That the values also reach the
    // file is shown by the tests that open the window again.
    scan::UISetting stored(int source) const { return store_->uiSettingInPaperSource(source); }

    // Changes the store file behind the window's back, as another program would.
    void changeStoreFile(const char* sql) const {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(storeFile().c_str(), &db), SQLITE_OK);
        const int result = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        // An EXPECT, so that the connection is still closed after a failure. The message belongs
        // to the connection and has to be read before the close.
        EXPECT_EQ(result, SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    // The notice that presets cannot be saved, once the window has had its turn to show it.
    QMessageBox* presetsNotSavedNotice() const {
        QCoreApplication::processEvents();
        return alertNamed(window_.get(), "presetsNotSaved");
    }
};
// The flatbed table has five built-in presets in rows 0 to 4 and the custom row at 5, so saved
// presets start at row 6. Later tests count on this.
TEST_F(ScanWindowPresetsTest, AFirstOpeningShowsTheFlatbedDefaultsAndAChosenPresetApplies) {
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.25.1"));
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"Editable text", "Faxing, filing or copying",
                                                    "Black and white photo", "Colour document - faster",
                                                    "Colour document - better quality", "Flatbed - custom"}));
    EXPECT_EQ(highlightedRow(), 5);
    EXPECT_EQ(window_->colorMode(), 2);
    EXPECT_EQ(window_->dpi(), 100);
    EXPECT_EQ(window_->paperSize(), 3);
    EXPECT_EQ(window_->unit(), 0);
    EXPECT_EQ(shownTag("paperSizePopUp"), 3);
    EXPECT_EQ(child<QLineEdit>("widthTextField")->text(), QStringLiteral("8.50"));
    EXPECT_TRUE(button("SaveButton")->isEnabled());
    EXPECT_FALSE(button("deleteButton")->isEnabled());
    EXPECT_EQ(table()->accessibleName(), QStringLiteral("Presets"));

    clickRow(2);
    EXPECT_EQ(highlightedRow(), 2);
    EXPECT_EQ(window_->colorMode(), 1);
    EXPECT_EQ(window_->dpi(), 200);
    EXPECT_EQ(shownTag("dpiPopUp"), 200);
    EXPECT_EQ(window_->paperSize(), 3);
    EXPECT_EQ(window_->unit(), 0);
    EXPECT_FALSE(button("SaveButton")->isEnabled());
    // The store is read without waiting out the 300 ms pause, so choosing a preset has to write
    // the state at once.
    EXPECT_EQ(stored(1).configIndex, 2);
    EXPECT_EQ(stored(1).color, 1);
    EXPECT_EQ(stored(1).dpi, 200);
    saveScreenshot("scan-window-presets.png");

    // A change of a control moves the highlight to the custom row without applying it.
    choose("dpiPopUp", 300);
    EXPECT_EQ(highlightedRow(), 5);
    EXPECT_EQ(window_->colorMode(), 1);
    EXPECT_EQ(window_->dpi(), 300);
    EXPECT_EQ(stored(1).configIndex, 5);
    EXPECT_EQ(stored(1).dpi, 300);
    EXPECT_TRUE(button("SaveButton")->isEnabled());
}

// Only the locale given to the window differs here; the installed translations stay English. The
// store file is new, so nothing stored can take the place of the locale's defaults.
TEST_F(ScanWindowPresetsTest, AMetricLocaleOpensOnA4InCentimetres) {
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.25.2"));
    ASSERT_NO_FATAL_FAILURE(open(kGermany));
    EXPECT_EQ(window_->paperSize(), 5);
    EXPECT_EQ(window_->unit(), 1);
    EXPECT_EQ(child<QLineEdit>("widthTextField")->text(), QStringLiteral("21.00"));
    EXPECT_EQ(child<QLineEdit>("heightTextField")->text(), QStringLiteral("29.70"));
}

// The steps build on each other over one store file: the preset saved at row 6 is found after a
// restart, replaced and then deleted. Moving a step changes the row numbers and values expected
// after it.
TEST_F(ScanWindowPresetsTest, SaveRestartOverwriteAndDelete) {
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.25.3"));
    ASSERT_NO_FATAL_FAILURE(open());
    choose("paperSizePopUp", 1);
    choose("dpiPopUp", 300);
    button("SaveButton")->click();
    ASSERT_TRUE(sheetOpen());
    // The sheet offers the name of the highlighted row. On the custom row that name cannot be
    // saved as it stands, as the second refusal below shows.
    EXPECT_EQ(nameField()->text(), QStringLiteral("Flatbed - custom"));
    for (QWidget* control : sheet()->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(control) || qobject_cast<QPushButton*>(control)) {
            EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
        }
    }
    saveScreenshot(sheet(), "save-preset-sheet.png");

    // Refused names keep the sheet open with their alert.
    const struct {
        QString name;
        const char* key;
    } refused[] = {{QString(), "IDS_INVALID_CONFIGNAME"}, {QStringLiteral("Flatbed - custom"), "IDS_CANNOTOVERWRITE"}};
    for (const auto& r : refused) {
        saveAs(r.name);
        QMessageBox* alert = alertNamed(sheet(), "savePresetAlert");
        ASSERT_NE(alert, nullptr) << r.key;
        EXPECT_EQ(alert->text(), platform::localizedString(r.key));
        EXPECT_TRUE(sheetOpen());
        // The alert has to go before the next turn, or alertNamed() could find this one again and
        // compare its text with the wrong key.
        press(alert, "IDOK");
    }
    // The name carries the placeholders of the questions: they stay as typed.
    const QString name = QStringLiteral("Receipts %s %1");
    saveAs(name);
    EXPECT_FALSE(sheetOpen());
    // Six fixed rows and one saved preset make 7, with the new one last at index 6.
    EXPECT_EQ(table()->rowCount(), 7);
    EXPECT_EQ(table()->item(6, 0)->text(), name);
    EXPECT_EQ(highlightedRow(), 6);
    EXPECT_TRUE(button("deleteButton")->isEnabled());
    const auto savedPresets = store_->getConfigurationInPaperSource(1);
    ASSERT_EQ(savedPresets.size(), 1u);
    EXPECT_EQ(savedPresets[0].dpi, 300);
    EXPECT_EQ(savedPresets[0].papersizetag, 1);

    // A new run finds the preset, its row highlighted and the controls as they were left.
    choose("ColorPopUp", 0);
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(table()->rowCount(), 7);
    EXPECT_EQ(table()->item(6, 0)->text(), name);
    // The colour changed after the save, so the state no longer matches the preset and the custom
    // row is highlighted rather than row 6. Colour 0 comes from the stored state, not from the
    // preset.
    EXPECT_EQ(highlightedRow(), 5);
    EXPECT_EQ(window_->colorMode(), 0);
    EXPECT_EQ(window_->dpi(), 300);
    EXPECT_EQ(window_->paperSize(), 1);
    clickRow(0);
    EXPECT_EQ(window_->dpi(), 300);
    // Row 0 and the saved preset both have 300 dpi, so the paper size, 3 against 1, is what tells
    // that each click applied its own row.
    EXPECT_EQ(window_->paperSize(), 3);
    clickRow(6);
    EXPECT_EQ(window_->dpi(), 300);
    EXPECT_EQ(window_->paperSize(), 1);
    // The colour is the one in force when the preset was saved; the later change to 0 did not
    // alter the preset.
    EXPECT_EQ(window_->colorMode(), 2);

    // Overwriting asks first; cancelling the question leaves the sheet open.
    choose("dpiPopUp", 600);
    EXPECT_EQ(highlightedRow(), 5);
    saveAs(name);
    QMessageBox* question = alertNamed(sheet(), "replaceQuestion");
    ASSERT_NE(question, nullptr);
    // The whole sentence is compared because a further substitution run over the text once the
    // name is in it would replace the %s or %1 that belongs to the name.
    EXPECT_EQ(question->text(), QStringLiteral("A setting named \"Receipts %s %1\" already exists. Do you want to "
                                               "replace it?"));
    press(question, "IDC_BTN_CANCEL");
    EXPECT_TRUE(sheetOpen());
    saveAs(name);
    press(alertNamed(sheet(), "replaceQuestion"), "IDOK");
    EXPECT_FALSE(sheetOpen());
    // Still 7 rows: the preset was replaced in its place, not added a second time.
    EXPECT_EQ(table()->rowCount(), 7);
    EXPECT_EQ(highlightedRow(), 6);
    ASSERT_EQ(store_->getConfigurationInPaperSource(1).size(), 1u);
    EXPECT_EQ(store_->getConfigurationInPaperSource(1)[0].dpi, 600);

    // Delete asks with the name as typed; cancelling changes nothing.
    button("deleteButton")->click();
    // This question belongs to the window, not to the sheet, which is closed by now.
    QMessageBox* deleting = alertNamed(window_.get(), "deleteQuestion");
    ASSERT_NE(deleting, nullptr);
    EXPECT_EQ(deleting->text(), QStringLiteral("Do you want to delete the setting \"Receipts %s %1\"?"));
    press(deleting, "IDC_BTN_CANCEL");
    EXPECT_EQ(table()->rowCount(), 7);
    EXPECT_EQ(store_->getConfigurationInPaperSource(1).size(), 1u);
    button("deleteButton")->click();
    press(alertNamed(window_.get(), "deleteQuestion"), "IDOK");
    EXPECT_EQ(table()->rowCount(), 6);
    EXPECT_EQ(highlightedRow(), 5);
    EXPECT_FALSE(button("deleteButton")->isEnabled());
    EXPECT_TRUE(store_->getConfigurationInPaperSource(1).empty());
    // The stored row has to follow the highlight. Index 6 would now lie past the end of a table
    // whose last row is 5.
    EXPECT_EQ(stored(1).configIndex, 5);
}

TEST_F(ScanWindowPresetsTest, AFullTableRefusesNewNamesButStillOverwrites) {
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.25.4"));
    {
        // The block ends this store's life before the window opens its own on the same file.
        scan::UserConfigCoreData seeding(scan::PresetStoreOptions{storeFile(), storeFolder_.path(), {}, {}});
        for (int i = 0; i < 25; ++i)
            ASSERT_TRUE(
                seeding.createUserConfigInPaperSource(1, "preset " + std::to_string(i), 2, 100, 3, 0, 0, 0, 0, 0));
    }
    ASSERT_NO_FATAL_FAILURE(open());
    // 6 fixed rows and 25 seeded presets make 31. One more fits, at index 31, and the 27th is
    // refused.
    EXPECT_EQ(table()->rowCount(), 31);
    saveAs(QStringLiteral("the 26th"));
    EXPECT_FALSE(sheetOpen());
    EXPECT_EQ(table()->rowCount(), 32);
    EXPECT_EQ(highlightedRow(), 31);

    saveAs(QStringLiteral("one too many"));
    QMessageBox* alert = alertNamed(sheet(), "savePresetAlert");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), platform::localizedString("IDS_MAXCONFIGITEMS"));
    press(alert, "IDOK");
    EXPECT_TRUE(sheetOpen());
    saveAs(QStringLiteral("preset 3"));
    press(alertNamed(sheet(), "replaceQuestion"), "IDOK");
    EXPECT_FALSE(sheetOpen());
    EXPECT_EQ(table()->rowCount(), 32);
    // Presets are listed in the order of their creation, so "preset 3" is at 6 + 3 = 9, and
    // overwriting it did not move it.
    EXPECT_EQ(highlightedRow(), 9);

    // Cancel after a refusal saves nothing.
    saveAs(QString());
    press(alertNamed(sheet(), "savePresetAlert"), "IDOK");
    sheet()->findChild<QPushButton*>("cancelButton")->click();
    EXPECT_FALSE(sheetOpen());
    // The 25 seeded presets and "the 26th"; neither the overwrite nor the refused names added one.
    EXPECT_EQ(store_->getConfigurationInPaperSource(1).size(), 26u);
}

TEST_F(ScanWindowPresetsTest, EachPaperSourceKeepsItsOwnStateAndPresets) {
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.25.5", kScannerWithTurningFeeder));
    ASSERT_NO_FATAL_FAILURE(open());
    auto* duplex = child<QCheckBox>("duplexButton");
    EXPECT_FALSE(duplex->isVisible());
    choose("paperSizePopUp", 0);
    choose("dpiPopUp", 200);
    choose("unitPopUp", 1);
    // Becomes row 6 of the flatbed table and takes the three choices above with it; they are
    // expected again after the change of source and after the restart.
    saveAs(QStringLiteral("Cards"));

    choose("paperSourcePopUp", 2);
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"Document feeder - faster", "Document feeder - better quality",
                                                    "Document feeder - greyscale", "Document feeder - custom"}));
    // The feeder has three built-in presets, so its custom row is 3 and its saved presets start at
    // row 4.
    EXPECT_EQ(highlightedRow(), 3);
    EXPECT_TRUE(duplex->isVisible());
    EXPECT_TRUE(duplex->isEnabled());
    EXPECT_FALSE(duplex->isChecked());
    EXPECT_FALSE(child<QComboBox>("duplexPopUp")->isEnabled());
    choose("paperSizePopUp", 4);
    duplex->click();
    EXPECT_TRUE(child<QComboBox>("duplexPopUp")->isEnabled());
    choose("duplexPopUp", 3);
    // The same name on the feeder is another preset.
    saveAs(QStringLiteral("Cards"));
    // The sheet closed without a question. Had the name been looked up across both sources, the
    // replace question would have kept it open.
    EXPECT_FALSE(sheetOpen());
    EXPECT_EQ(table()->rowCount(), 5);
    EXPECT_EQ(store_->getConfigurationInPaperSource(1).size(), 1u);
    EXPECT_EQ(store_->getConfigurationInPaperSource(2).size(), 1u);

    choose("paperSourcePopUp", 1);
    EXPECT_EQ(table()->rowCount(), 7);
    EXPECT_EQ(highlightedRow(), 6);
    EXPECT_EQ(window_->paperSize(), 0);
    EXPECT_EQ(window_->dpi(), 200);
    EXPECT_EQ(window_->unit(), 1);
    EXPECT_FALSE(duplex->isVisible());

    // A new run opens on the flatbed as it was left; the feeder keeps its own state.
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(window_->paperSource(), 1);
    EXPECT_EQ(window_->paperSize(), 0);
    EXPECT_EQ(highlightedRow(), 6);
    choose("paperSourcePopUp", 2);
    EXPECT_EQ(window_->paperSize(), 4);
    EXPECT_EQ(highlightedRow(), 4);
    // The second open() destroyed the earlier window with its check box, so the pointer has to be
    // fetched again.
    duplex = child<QCheckBox>("duplexButton");
    EXPECT_TRUE(duplex->isChecked());
    EXPECT_TRUE(child<QComboBox>("duplexPopUp")->isEnabled());
    EXPECT_EQ(shownTag("duplexPopUp"), 3);
}

TEST_F(ScanWindowPresetsTest, ADragOfTheBoxIsStoredWhenItEndsNotAtEveryMove) {
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.25.6"));
    ASSERT_NO_FATAL_FAILURE(open());
    choose("paperSizePopUp", 0);
    QWidget* view = window_->previewer()->previewImageView();
    const scan::UISetting before = stored(1);
    ASSERT_EQ(before.papersizetag, 0);

    // Drawing a new box: every move reports a new size; none of them is stored.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(220, 300));
    // The last step ends at (220 + 60, 300 + 72) = (280, 372), the point of the release below, so
    // the release itself moves nothing.
    for (int step = 1; step <= 6; ++step) QTest::mouseMove(view, QPoint(220 + 10 * step, 300 + 12 * step));
    EXPECT_EQ(window_->paperSize(), 12);
    EXPECT_TRUE(window_->presetPanel().hasPendingWindowState());
    // The window already reports size 12 while the store still has 0. This needs the six moves to
    // take less than the 300 ms pause.
    EXPECT_EQ(stored(1).papersizetag, 0);
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(280, 372));
    // The release writes the waiting state at once; no events are processed here that could let
    // the pause run out.
    EXPECT_FALSE(window_->presetPanel().hasPendingWindowState());
    const scan::UISetting drawn = stored(1);
    EXPECT_EQ(drawn.papersizetag, 12);
    EXPECT_DOUBLE_EQ(drawn.width, window_->acceptedSize().inches().width);
    EXPECT_DOUBLE_EQ(drawn.height, window_->acceptedSize().inches().height);
    EXPECT_DOUBLE_EQ(drawn.x, window_->previewer()->getSelectedBoxRect().x);

    // A box held still mid-drag is stored after the pause.
    const scan::PreviewRect box = window_->previewer()->getSelectedBoxRect();
    // The press starts at the middle of the box so that the drag moves it instead of drawing a new
    // one.
    const QPoint inside(int(box.x + box.width / 2), int(box.y + box.height / 2));
    QTest::mousePress(view, Qt::LeftButton, {}, inside);
    QTest::mouseMove(view, inside - QPoint(30, 40));
    QTest::mouseMove(view, inside - QPoint(60, 80));
    EXPECT_TRUE(window_->presetPanel().hasPendingWindowState());
    EXPECT_DOUBLE_EQ(stored(1).x, drawn.x);
    // The button stays down while events run, so it is the pause and not a release that stores the
    // box.
    ASSERT_TRUE(processEventsUntil([&] { return !window_->presetPanel().hasPendingWindowState(); }));
    const scan::PreviewRect moved = window_->previewer()->getSelectedBoxRect();
    EXPECT_DOUBLE_EQ(stored(1).x, moved.x);
    EXPECT_DOUBLE_EQ(stored(1).y, moved.y);
    // Without this, the comparisons above would also pass for a box that never moved.
    EXPECT_NE(moved.x, box.x);
    // Released where the last move ended, so the drag is over before the window is replaced and
    // the box stays where it was stored.
    QTest::mouseRelease(view, Qt::LeftButton, {}, inside - QPoint(60, 80));

    // The moved box comes back in the next run.
    ASSERT_NO_FATAL_FAILURE(open());
    const scan::PreviewRect again = window_->previewer()->getSelectedBoxRect();
    EXPECT_NEAR(again.x, moved.x, 0.5);
    EXPECT_NEAR(again.y, moved.y, 0.5);
    EXPECT_EQ(window_->paperSize(), 12);
}

TEST_F(ScanWindowPresetsTest, AFailedSaveIsToldOnceInTheWindow) {
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.25.40"));
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(presetsNotSavedNotice(), nullptr) << "nothing to tell while saves work";
    // The trigger is part of the file's schema, so it also applies to the store the window already
    // has open. Each insert into UserConfig now fails with this message, while reading still
    // works.
    ASSERT_NO_FATAL_FAILURE(changeStoreFile(
        "CREATE TRIGGER refuse BEFORE INSERT ON UserConfig BEGIN SELECT RAISE(ABORT, 'the disk refused'); END;"));

    saveAs(QStringLiteral("Receipts"));
    EXPECT_FALSE(sheetOpen());
    QMessageBox* notice = presetsNotSavedNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_THAT(notice->text().toStdString(),
                ::testing::StartsWith("Presets and the window's settings cannot be saved."));
    EXPECT_THAT(notice->text().toStdString(), ::testing::HasSubstr("the disk refused"));
    EXPECT_EQ(notice->icon(), QMessageBox::Warning);
    saveScreenshot(notice, "scan-window-presets-not-saved.png");
    EXPECT_EQ(table()->rowCount(), 6) << "the table stays as it was";
    // The notice has to be closed before the second save, because alertNamed() would otherwise
    // find it still visible. The trigger stays in place, so that save fails too and must bring no
    // new notice.
    press(notice, "IDOK");

    saveAs(QStringLiteral("Receipts again"));
    EXPECT_EQ(presetsNotSavedNotice(), nullptr) << "told once";
}

TEST_F(ScanWindowPresetsTest, AStoreThatCanOnlyBeReadIsToldWhenTheWindowOpensAndStillListed) {
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.25.41"));
    {
        // Seeded and closed before the version is raised, while the file can still be written.
        scan::UserConfigCoreData seeding(scan::PresetStoreOptions{storeFile(), storeFolder_.path(), {}, {}});
        ASSERT_TRUE(seeding.createUserConfigInPaperSource(1, "Receipts", 0, 300, 3, 0, 0, 0, 0, 0));
    }
    // SQLite keeps this number in the file for the program's own use. 99 makes the store treat the
    // file as written by a later version: it lists the presets but does not save.
    ASSERT_NO_FATAL_FAILURE(changeStoreFile("PRAGMA user_version = 99;"));
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(table()->rowCount(), 7);
    EXPECT_EQ(table()->item(6, 0)->text(), QStringLiteral("Receipts"));
    // No save has been tried by the test; opening the window is enough to bring the notice.
    QMessageBox* notice = presetsNotSavedNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_THAT(notice->text().toStdString(), ::testing::HasSubstr("later version"));
}

}  // namespace
}  // namespace lumetor::scanwindow
