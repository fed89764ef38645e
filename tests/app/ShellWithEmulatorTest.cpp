// The shell with the real link controller over libZentrel, against the printer
// emulator on 127.0.6.x (offscreen): connect by typed address, reconnect to a
// stored printer, a printer that does not answer, a model not supported, and
// the installation mode quitting once the printer is stored.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "AppController.h"
#include "Bundle.h"
#include "BundleResources.h"
#include "LinkParts.h"
#include "NotificationCenter.h"
#include "PrinterDataOffsets.h"
#include "PrinterDataState.h"
#include "PrinterEmulator.h"
#include "QtMainThread.h"
#include "QtTestApplication.h"
#include "ShellFakes.h"
#include "ui_MainWindow.h"
#include "ui_StartupPanel.h"

using lumetor::prefs::QZAppInfo;

namespace {

using namespace lumetor::app;
using lumetor::prefs::QZAppInfo;

// The machine name the link check reads (block 44), one of the bundle's models.
constexpr char kEmulatedModel[] = "ORVAN LM 530SN";
// Bytes into block 44 where the machine name starts. startPrinter adds this to the block's own
// offset in the printer data, so it counts from the block start and not from the start of the
// data.
constexpr std::size_t kMachineNameOffset = 6;
constexpr std::size_t kMachineNameWidth = 32;
// Long enough for the library's five link probes to a silent printer.
constexpr std::chrono::milliseconds kLinkAnswerTimeout{60000};
// The time between two looks for the alert. It is small beside the link timeout, so polling adds
// little to a test.
constexpr int kAlertPollMs = 50;

class ShellWithEmulator : public ::testing::Test {
protected:
    // Qt needs the application object before any widget exists. The tests create their widgets
    // later, through make(), so this is early enough.
    void SetUp() override { lumetor::testing::qtApplication(); }

    // The program's own bundle tables, so that the emulator's model is supported.
    AppResources bundleResources() const {
        AppResources resources = readAppResources(bundle);
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which does not compile
        // in a function that returns the resources.
        EXPECT_NE(std::find(resources.supportedModels.begin(), resources.supportedModels.end(), kEmulatedModel),
                  resources.supportedModels.end());
        return resources;
    }

    // Puts the model name into a fresh printer data state, copies its blocks into the emulator's
    // table and starts the link peer alone. On false the reason is in printer->startFailure(),
    // which the tests print.
    bool startPrinter(const std::string& address) {
        printer = std::make_unique<lumetor::emulator::PrinterEmulator>(address);
        lumetor::emulator::PrinterDataState state;
        state.setText(lumetor::emulator::offsets::prnNet18 + kMachineNameOffset, kMachineNameWidth, kEmulatedModel);
        printer->editBlocks([&](lumetor::emulator::BlockTable& table) {
            // Copies block by block, so a table entry whose code is not in the state stays as it
            // was.
            for (const auto& [code, block] : state.blocks()) table[code] = block;
        });
        return printer->start(false);
    }

    // Builds the program on this fixture's bundle, settings file and link environment, but does
    // not start it. Tests queue their answers to the dialogs between make() and start().
    std::unique_ptr<AppController> make(AppResources resources, QStringList arguments = {"Lumetor"}) {
        // Must come before the return below, which moves `resources` away: the supported models
        // are copied from it here. The environment is a fixture member, so it outlives the program
        // that a test holds in a local variable.
        environment =
            LinkEnvironment{&mainThread, &notifications, &bundle, "org.lumetor.Lumetor", resources.supportedModels};
        AppController::Parts parts;
        // A fake list keeps USB printers attached to the test machine out of the result; the link
        // itself stays the real one.
        parts.makePrinterList = [] { return std::make_unique<FakeUsbList>(); };
        parts.makeLink = [this](LinkDelegate& delegate) { return makePrinterConnection(delegate, environment); };
        return std::make_unique<AppController>(std::move(resources), arguments, std::move(parts),
                                               dir.filePath("Lumetor.ini"));
    }

    // Writes the settings of an earlier network connection to the file that make() hands to the
    // program, so call it before make(). setString takes the value first, then the key.
    void storeNetworkPrinter(const QString& address) {
        QZAppInfo info(QVariantMap{}, dir.filePath("Lumetor.ini"));
        info.setString("__IPPrinter__VELMOR__", "LastUsedPrinter");
        info.setString("NETWORK", "LastUsedPrinterType");
        info.setString(address, "FavoriteIPAddress");
    }

    // Opens the settings file anew on each call, so a test checks what reached the file and not a
    // value held by the program.
    QString stored(const char* key) const {
        return QZAppInfo(QVariantMap{}, dir.filePath("Lumetor.ini")).stringForKey(key);
    }

    // Queues the user's input for the first turn of an event loop, so it must be called before
    // start(). The last entry of the printer list is chosen first, then the address is filled in
    // and OK clicked. `app` is captured by reference and must still exist when the timer fires.
    static void typeAddressWhenModal(AppController& app, const QString& address) {
        QTimer::singleShot(0, [&app, address] {
            QComboBox* popup = app.startupUi().printerListPopupButton;
            popup->setCurrentIndex(popup->count() - 1);
            app.startupUi().printerIPAddress->setText(address);
            app.startupUi().okButton->click();
        });
    }

    // Answers the link-failure alert with its exit button once it shows; the
    // alert runs its own modal loop, in which this timer keeps firing.
    void exitOnFailureAlert() {
        alertWatch.setInterval(kAlertPollMs);
        QObject::connect(&alertWatch, &QTimer::timeout, [this] {
            // The cast gives null both when nothing is modal and when the modal window is another
            // kind, such as a panel, so the timer goes on until a message box is up.
            auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (alert == nullptr) return;
            alertShown = true;
            // Stopped before the click, so that no later tick can press the button a second time.
            alertWatch.stop();
            alert->findChild<QPushButton*>("exitButton")->click();
        });
        alertWatch.start();
    }

    // Members are destroyed in reverse order: the emulator goes before the environment, and the
    // environment before the bundle, main thread and notification centre it points to. The
    // notification centre takes mainThread in its constructor, so it has to stay below it.
    QTemporaryDir dir;
    lumetor::platform::Bundle bundle{LUMETOR_TEST_SHARE_DIR};
    lumetor::platform::QtMainThread mainThread;
    lumetor::platform::NotificationCenter notifications{mainThread};
    LinkEnvironment environment;
    std::unique_ptr<lumetor::emulator::PrinterEmulator> printer;
    QTimer alertWatch;
    bool alertShown = false;
};

TEST_F(ShellWithEmulator, ConnectsByTypedAddressAndStoresThePrinter) {
    ASSERT_TRUE(startPrinter("127.0.6.61")) << printer->startFailure();
    auto app = make(bundleResources());
    typeAddressWhenModal(*app, "127.0.6.61");
    app->start();
    ASSERT_TRUE(
        lumetor::testing::processEventsUntil([&] { return app->mainWindow()->isVisible(); }, kLinkAnswerTimeout));
    EXPECT_EQ(stored("LastUsedPrinter"), "__IPPrinter__VELMOR__");
    EXPECT_EQ(stored("FavoriteIPAddress"), "127.0.6.61");
    EXPECT_TRUE(app->isMainTimerRunning());
}

TEST_F(ShellWithEmulator, ReconnectsToTheStoredPrinter) {
    ASSERT_TRUE(startPrinter("127.0.6.62")) << printer->startFailure();
    storeNetworkPrinter("127.0.6.62");
    auto app = make(bundleResources());
    app->start();
    // Checked before this test runs the event loop: with a stored printer, start() must not leave
    // the startup panel showing.
    EXPECT_FALSE(app->startupPanel()->isVisible());
    ASSERT_TRUE(
        lumetor::testing::processEventsUntil([&] { return app->mainWindow()->isVisible(); }, kLinkAnswerTimeout));
    // The redraw after the link: the model the printer reports, then the address.
    const QString title = app->mainWindow()->windowTitle();
    EXPECT_TRUE(title.endsWith(" - 127.0.6.62")) << title.toStdString();
    EXPECT_FALSE(title.startsWith(" - ")) << title.toStdString();
}

TEST_F(ShellWithEmulator, APrinterThatDoesNotAnswerGivesTheFailureAlert) {
    ASSERT_TRUE(startPrinter("127.0.6.63")) << printer->startFailure();
    // The emulator is started and then silenced, so the address is taken by a peer that receives
    // requests and does not reply.
    lumetor::emulator::LinkFaults silent;
    silent.silent = true;
    printer->setFaults(silent);
    auto app = make(bundleResources());
    typeAddressWhenModal(*app, "127.0.6.63");
    exitOnFailureAlert();
    app->start();
    ASSERT_TRUE(lumetor::testing::processEventsUntil([&] { return app->quitRequested(); }, kLinkAnswerTimeout));
    EXPECT_TRUE(alertShown);
    EXPECT_FALSE(app->mainWindow()->isVisible());
}

TEST_F(ShellWithEmulator, AModelNotSupportedGivesTheFailureAlert) {
    ASSERT_TRUE(startPrinter("127.0.6.64")) << printer->startFailure();
    AppResources resources = bundleResources();
    // Replaced only after bundleResources() has checked the real list. The printer still answers
    // with its usual name, so the link fails on the model and not on silence.
    resources.supportedModels = {"NO SUCH MODEL"};
    auto app = make(resources);
    typeAddressWhenModal(*app, "127.0.6.64");
    exitOnFailureAlert();
    app->start();
    ASSERT_TRUE(lumetor::testing::processEventsUntil([&] { return app->quitRequested(); }, kLinkAnswerTimeout));
    EXPECT_TRUE(alertShown);
    // The settings directory is new for each test, so an empty value means that this run wrote
    // nothing.
    EXPECT_EQ(stored("LastUsedPrinter"), "") << "a failed link stores nothing";
}

TEST_F(ShellWithEmulator, InstallationModeQuitsOnceThePrinterIsStored) {
    ASSERT_TRUE(startPrinter("127.0.6.65")) << printer->startFailure();
    storeNetworkPrinter("127.0.6.99");
    auto app = make(bundleResources(), {"Lumetor", "InstallationMode"});
    typeAddressWhenModal(*app, "127.0.6.65");
    app->start();
    ASSERT_TRUE(lumetor::testing::processEventsUntil([&] { return app->quitRequested(); }, kLinkAnswerTimeout));
    EXPECT_EQ(stored("FavoriteIPAddress"), "127.0.6.65");
    EXPECT_FALSE(app->mainWindow()->isVisible());
}

}  // namespace
