/*
 * Writes property lists into a temporary directory and checks what readAppResources makes of them.
 * One test fills AppInfo.plist and Info.plist and follows their values into the fields of the
 * result; the other leaves the directory empty and expects empty fields. Both build the Bundle on
 * the directory itself, so the lists lie at its top level.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "BundleResources.h"

namespace {

// The temporary stream closes at the end of the statement, so the text is in the file before
// readAppResources opens it.
void write(const QString& path, const char* text) { std::ofstream(path.toStdString()) << text; }

constexpr char kPlistHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">";

TEST(BundleResources, ReadsDefaultsAndTables) {
    QTemporaryDir dir;
    write(
        dir.filePath("AppInfo.plist"),
        (std::string(kPlistHead) + "<dict><key>ShowScanButton</key><true/><key>TimerInterval</key><integer>3</integer>"
                                   "<key>QZNetORVANURL</key><string>https://example.com/</string></dict></plist>")
            .c_str());
    // The second UIStringTable row has TAG 101 but no STRING, so only the row 100 with IDOK may
    // come out.
    write(dir.filePath("Info.plist"),
          (std::string(kPlistHead) +
           "<dict><key>SupportedModels</key><array><string>LM 525</string><string>LM 600</string></array>"
           "<key>NETWORK_ID</key><array><string>ORVN</string></array>"
           "<key>UIStringTable</key><array><dict><key>TAG</key><integer>100</integer><key>STRING</key>"
           "<string>IDOK</string></dict><dict><key>TAG</key><integer>101</integer></dict></array>"
           "<key>CFBundleShortVersionString</key><string>1.0.0</string></dict></plist>")
              .c_str());
    const auto resources = lumetor::app::readAppResources(lumetor::platform::Bundle(dir.path().toStdString()));
    EXPECT_EQ(resources.registeredDefaults.value("TimerInterval").toInt(), 3);
    // Checks the type, so a plist true that arrived as a string or a number fails here.
    EXPECT_EQ(resources.registeredDefaults.value("ShowScanButton").typeId(), QMetaType::Bool);
    EXPECT_EQ(resources.registeredDefaults.value("QZNetORVANURL").toString(), "https://example.com/");
    EXPECT_EQ(resources.supportedModels, (std::vector<std::string>{"LM 525", "LM 600"}));
    EXPECT_EQ(resources.networkIds, std::vector<std::string>{"ORVN"});
    // ASSERT ends the test on a wrong size, because the next line reads element 0.
    ASSERT_EQ(resources.controlTexts.size(), 1u) << "a row without a key is left out";
    EXPECT_EQ(resources.controlTexts[0].key, "IDOK");
    EXPECT_EQ(resources.shortVersion, "1.0.0");
}

TEST(BundleResources, AMissingBundleGivesNothing) {
    QTemporaryDir dir;
    const auto resources = lumetor::app::readAppResources(lumetor::platform::Bundle(dir.path().toStdString()));
    EXPECT_TRUE(resources.registeredDefaults.isEmpty());
    EXPECT_TRUE(resources.supportedModels.empty());
    EXPECT_TRUE(resources.controlTexts.empty());
}

}  // namespace
