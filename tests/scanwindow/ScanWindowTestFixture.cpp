/*
 * Sets up and takes down a run of the scan window against an emulated scanner. startScanner()
 * comes first, because openWindow() points the window at the address it records. openWindow()
 * builds a new store and a new window on the same file each time, so a second call within a test
 * acts as a restart.
 */
#include "ScanWindowTestFixture.h"

#include "EngineTestSupport.h"
#include "QtTestApplication.h"
#include "ScannerTestSupport.h"

#include "Translations.h"

namespace lumetor::scanwindow {

using namespace lumetor::testing;

emulator::ScannerPeerFaults stallingAtTheSecondBlock() {
    emulator::ScannerPeerFaults faults;
    faults.blockSize = 4096;
    faults.blockFault = emulator::BlockFault::Stall;
    faults.faultBlock = 2;
    faults.stall = std::chrono::milliseconds(1'000);
    return faults;
}

// The window goes first because its environment holds a plain pointer to the store. The peer is
// null if the test never started one.
void ScanWindowTestFixture::TearDown() {
    window_.reset();
    store_.reset();
    if (peer_) peer_->stop();
}

void ScanWindowTestFixture::startScanner(const char* address, emulator::ScannerPeerFaults faults) {
    qtApplication();
    ASSERT_TRUE(platform::installTranslations(bundle_, QLocale(QLocale::English)));
    scan::setScannerTransportWaits(quickTransportWaits());
    peer_ = std::make_unique<emulator::ScannerPeer>(faults);
    ASSERT_TRUE(peer_->start(address));
    address_ = address;
}

void ScanWindowTestFixture::openWindow(const std::function<void(ScanWindowEnvironment&)>& adjust, bool waitForScanner) {
    window_.reset();
    // Without this, the assignment below would construct the new store while the old one still
    // existed on the same file.
    store_.reset();
    store_ =
        std::make_unique<scan::UserConfigCoreData>(scan::PresetStoreOptions{storeFile(), storeFolder_.path(), {}, {}});
    ScanWindowEnvironment environment;
    environment.mainThread = &mainThread_;
    environment.preferences = &preferences_;
    environment.bundle = &bundle_;
    environment.store = store_.get();
    environment.engineSettings = quickSettings();
    environment.engineSettings.port = emulator::kScannerPeerPort;
    environment.engineSettings.temporaryFolder = temporaryFolder_.path().string();
    environment.queryPort = emulator::kScannerPeerPort;
    environment.queryWaits = quickDeviceWaits();
    environment.cursorFolder = QStringLiteral(LUMETOR_TEST_SHARE_DIR);
    environment.displayName = QStringLiteral("Lumetor");
    environment.isApplicationActive = [this] { return active_; };
    // Runs after the defaults, so a test can override any of them.
    if (adjust) adjust(environment);
    window_ = std::make_unique<ScanWindowController>(std::move(environment));
    window_->setDeviceURL(address_);
    window_->show();
    if (!waitForScanner) return;
    ASSERT_TRUE(processEventsUntil([&] { return !window_->isCheckingScanner(); }, kScannerAnswerPatience));
}

void ScanWindowTestFixture::choose(const char* popUp, int64_t tag) {
    auto* box = child<QComboBox>(popUp);
    const int index = box->findData(QVariant::fromValue<qlonglong>(tag));
    ASSERT_GE(index, 0) << popUp << " " << tag;
    box->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user.
    emit box->activated(index);
}

void ScanWindowTestFixture::saveScreenshot(QWidget* widget, const char* name) const {
    widget->grab().save(QStringLiteral(LUMETOR_TEST_BUILD_DIR "/") + QString::fromLatin1(name));
}

}  // namespace lumetor::scanwindow
