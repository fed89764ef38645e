// The files the program reads when it starts, each as any bytes: the settings
// file (and every value the program takes from it: the stored printer and the
// reconnect it plans, the refresh interval, the web-page address, the file
// number), the bundle's property lists (Info.plist with the status and paper
// tables, the models, the network ids and the control texts; AppInfo.plist
// with the defaults), the colour-matching lattices and the gamma table. The
// first byte picks the file; the rest is its content.
#include "AppResources.h"
#include "Bundle.h"
#include "BundleResources.h"
#include "ColorMatch.h"
#include "ControlTexts.h"
#include "PrinterChoice.h"
#include "PropertyList.h"
#include "QAVPJLData.h"
#include "QZAppInfo.h"
#include "QZAppInfoKeys.h"
#include "RefreshInterval.h"
#include "StatusTables.h"

#include <QUrl>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace lumetor;
namespace fs = std::filesystem;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

struct Scratch {
    fs::path top;
    Scratch() {
        char pattern[] = "/tmp/fuzz_startup_files.XXXXXX";
        check(mkdtemp(pattern) != nullptr);
        top = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(top, ignored);
    }
    fs::path write(const std::string& name, const uint8_t* data, size_t size) const {
        const fs::path path = top / name;
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return path;
    }
};

size_t walk(const platform::PropertyList& value, int depth) {
    size_t nodes = 1;
    check(depth < 10000);
    if (const auto* array = value.array()) {
        for (const auto& item : *array) nodes += walk(item, depth + 1);
    } else if (const auto* dictionary = value.dictionary()) {
        for (const auto& [key, item] : *dictionary) nodes += walk(item, depth + 1) + (key.empty() ? 0 : 0);
    }
    (void)value.boolean();
    (void)value.integer();
    return nodes;
}

void settingsFile(const Scratch& scratch, const uint8_t* data, size_t size) {
    // A new name each time: QSettings keeps what it read of a file it has seen.
    static unsigned serial = 0;
    const fs::path path = scratch.write("Lumetor" + std::to_string(++serial) + ".conf", data, size);
    struct Removed {
        const fs::path& path;
        ~Removed() {
            std::error_code ignored;
            fs::remove(path, ignored);
        }
    } removed{path};
    prefs::QZAppInfo info(QVariantMap{{prefs::kPrefTimerInterval, 5}}, QString::fromStdString(path.string()));
    for (const char* key :
         {prefs::kPrefLastUsedPrinter, prefs::kPrefLastUsedPrinterType, prefs::kPrefFavoriteIPAddress,
          prefs::kPrefTimerInterval, prefs::kPrefNetOrvanURL, prefs::kPrefShowScanButton, prefs::kPrefFileNumber}) {
        (void)info.valueForKey(key);
        (void)info.listForKey(key);
        (void)info.hasValueForKey(key);
    }
    const auto text = [&](const char* key) { return info.stringForKey(key).toStdString(); };
    const app::StoredPrinter stored{text(prefs::kPrefLastUsedPrinter), text(prefs::kPrefLastUsedPrinterType),
                                    text(prefs::kPrefFavoriteIPAddress)};
    // No name is ever looked up: the resolver answers from the text alone.
    const auto plan = app::planReconnect(stored, "", [](const std::string& host) -> std::optional<std::string> {
        if (host.empty() || host.size() > 64) return std::nullopt;
        return host;
    });
    if (plan.action == app::ReconnectPlan::Action::ConnectUSB) check(!plan.uri.empty());
    const double chosen = info.stringForKey(prefs::kPrefTimerInterval).toDouble();
    const auto interval = mainwindow::refreshInterval(chosen);
    check(interval >= std::chrono::milliseconds(static_cast<long long>(mainwindow::kMinimumRefreshSeconds * 1000)));
    check(interval.count() <= INT_MAX);  // the timer takes an int
    const int item = app::refreshItemForInterval(chosen);
    check(item >= -1 && item < app::kRefreshChoices);
    (void)app::intervalForChosenItem(0, chosen);
    const QUrl url(info.stringForKey(prefs::kPrefNetOrvanURL), QUrl::StrictMode);
    (void)url.isValid();
    (void)info.valueForKey(prefs::kPrefShowScanButton).toBool();
    (void)app::readTypedAddress(text(prefs::kPrefFavoriteIPAddress));
}

void propertyLists(const Scratch& scratch, const uint8_t* data, size_t size, bool asInfo) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    if (const auto parsed = platform::PropertyList::fromXml(xml)) {
        walk(*parsed, 0);
        (void)strings::statusTableFromPropertyList(*parsed);
    }
    const fs::path bundleDir = scratch.top / "bundle";
    fs::create_directories(bundleDir);
    std::error_code ignored;
    fs::remove(bundleDir / "Info.plist", ignored);
    fs::remove(bundleDir / "AppInfo.plist", ignored);
    scratch.write(asInfo ? "bundle/Info.plist" : "bundle/AppInfo.plist", data, size);
    const platform::Bundle bundle(bundleDir);
    const app::AppResources resources = app::readAppResources(bundle);
    for (const auto& model : resources.supportedModels) (void)model.size();
    // The status model takes its status and paper tables from Info.plist.
    status::QAVPJLData model(status::StatusModelEnvironment{&bundle, platform::keyLocalizer(), nullptr});
    uint8_t block[64] = {'G', 'D', 'I', 'Z'};
    model.parseUDPData(block);
    model.prepareMainUIData();
    for (unsigned code = 0; code < 8; ++code) (void)model.paperTypeString(code);
}

void lattice(const uint8_t* data, size_t size) {
    imaging::COLORMATCH_LUT record;
    imaging::ColorMatchInit(&record);
    if (imaging::ColorMatchLoadData(&record, data, size) == 1) {
        std::vector<uint8_t> pixels(3 * 256);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 31 + i / 3);
        check(imaging::ColorMatchApply(&record, pixels.data(), pixels.data(), pixels.size() / 3) != 0);
    } else {
        check(record.hDIBLUT == nullptr);
    }
    imaging::ColorMatchFree(&record);
}

void toneTable(const uint8_t* data, size_t size) {
    uint8_t table[imaging::kToneTableEntries];
    for (int i = 0; i < imaging::kToneTableEntries; ++i) table[i] = static_cast<uint8_t>(i);
    const int filled = imaging::ToneTableLoadData(table, reinterpret_cast<const char*>(data), size);
    check(filled >= 0 && filled <= imaging::kToneTableEntries);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Scratch scratch;
    if (size == 0) return 0;
    const uint8_t which = data[0];
    ++data;
    --size;
    switch (which % 5) {
    case 0: settingsFile(scratch, data, size); break;
    case 1: propertyLists(scratch, data, size, true); break;
    case 2: propertyLists(scratch, data, size, false); break;
    case 3: lattice(data, size); break;
    case 4: toneTable(data, size); break;
    }
    return 0;
}
