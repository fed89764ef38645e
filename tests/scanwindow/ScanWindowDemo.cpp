// The scan window against a running printer emulator, for scripts/demo: opens
// the window for the address, runs a preview and a flatbed scan, and saves a
// picture of the window after each step.
// Usage: lumetor-scan-window-demo ADDRESS SAVE_FOLDER SCREENSHOT_PREFIX
#include "Bundle.h"
#include "QtMainThread.h"
#include "ScanWindowController.h"
#include "Translations.h"
#include "UserConfigCoreData.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace {

using namespace lumetor;

// The limit holds for each wait by itself, not for the whole run: the scanner check, the preview
// and the scan may together take up to three minutes.
constexpr int kJobPatienceMs = 60'000;
constexpr int kEventSliceMs = 20;

// Keeps its values in memory alone, so a run starts with no preferences set and leaves none
// behind. A key that was not written reads as nullopt, which differs from a stored 0.
class DemoPreferences : public imaging::IntegerPreferences {
public:
    std::optional<int> integerForKey(const std::string& key) const override {
        const auto found = values_.find(key);
        return found == values_.end() ? std::nullopt : std::optional<int>(found->second);
    }
    void setIntegerForKey(const std::string& key, int value) override { values_[key] = value; }

private:
    std::map<std::string, int> values_;
};

// The condition is asked before the clock, so one that already holds succeeds without a pass of
// the event loop. Time is checked only between slices, so a slow event handler can overrun the
// limit.
bool runUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > kJobPatienceMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, kEventSliceMs);
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s ADDRESS SAVE_FOLDER SCREENSHOT_PREFIX\n", argv[0]);
        return 2;
    }
    QApplication application(argc, argv);
    const platform::Bundle& bundle = platform::Bundle::main();
    platform::installTranslations(bundle);
    platform::QtMainThread mainThread;
    DemoPreferences preferences;
    const std::string folder = argv[2];
    scan::UserConfigCoreData store(scan::PresetStoreOptions{folder + "/presets.sqlite", folder, {}, {}});

    // The environment carries plain pointers to the locals above. They are declared before the
    // window, so they are destroyed after it; keep that order.
    scanwindow::ScanWindowEnvironment environment;
    environment.mainThread = &mainThread;
    environment.preferences = &preferences;
    environment.bundle = &bundle;
    environment.store = &store;
    environment.displayName = QStringLiteral("Lumetor");
    scanwindow::ScanWindowController window(std::move(environment));
    window.setDeviceURL(argv[1]);
    window.show();
    const QString prefix = QString::fromLocal8Bit(argv[3]);
    const auto picture = [&](const char* step) {
        const QString path = prefix + QString::fromLatin1(step) + QStringLiteral(".png");
        window.grab().save(path);
        std::printf("demo: scan window %s: %s\n", step, path.toLocal8Bit().constData());
    };
    // False until a first job has made the progress window. After that the sheet must be hidden
    // and Exit enabled again, so no picture is taken halfway through the job's end.
    const auto jobEnded = [&] {
        return window.jobPresenter().progressWindow() && !window.jobPresenter().progressWindow()->isVisible() &&
               window.findChild<QAbstractButton*>("exitButton")->isEnabled();
    };

    // Exit code 1 means a step ran out of time; 2, above, means a wrong argument count.
    if (!runUntil([&] { return !window.isCheckingScanner(); })) return 1;
    window.findChild<QLineEdit*>("fileDirTextField")->setText(QString::fromStdString(folder));
    picture("opened");
    window.preview();
    if (!runUntil(jobEnded)) return 1;
    picture("preview");
    window.scan();
    if (!runUntil(jobEnded)) return 1;
    picture("scanned");
    return 0;
}
