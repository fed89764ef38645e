/*
 * Checks a settings object that answers from values stored in an ini file first and from a map of
 * defaults second. Each test builds it on a path in its own temporary folder; building a second
 * object on the same path stands for a restart and shows what reached the disk.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include "QZAppInfo.h"

namespace lumetor::prefs {

namespace {

class QZAppInfoTest : public ::testing::Test {
protected:
    // The values differ in type on purpose, because the text form of a key depends on it: true
    // reads as "1", 2.5 as "2.5", and a list as empty text.
    QVariantMap defaults() const {
        return {{"QZNetORVANURL", QStringLiteral("https://example.com/")},
                {"TimerInterval", 3},
                {"ShowScanButton", true},
                {"Ratio", 2.5},
                {"Models", QStringList{"LM 525", "LM 600"}}};
    }
    QString path() const { return dir.filePath("Lumetor.ini"); }

    QTemporaryDir dir;
};

TEST_F(QZAppInfoTest, DefaultsAnswerWhatTheUserDidNotStore) {
    QZAppInfo info(defaults(), path());
    struct Row {
        const char* key;
        const char* text;
    };
    for (const Row& row :
         {Row{"QZNetORVANURL", "https://example.com/"}, Row{"TimerInterval", "3"}, Row{"ShowScanButton", "1"},
          Row{"Ratio", "2.5"}, Row{"Models", ""}, Row{"LastUsedPrinter", ""}}) {
        EXPECT_EQ(info.stringForKey(row.key), QString::fromUtf8(row.text)) << row.key;
    }
    EXPECT_TRUE(info.hasValueForKey("TimerInterval"));
    EXPECT_FALSE(info.hasValueForKey("LastUsedPrinter"));
    EXPECT_EQ(info.listForKey("Models").toStringList(), (QStringList{"LM 525", "LM 600"}));
    // A single number is not turned into a list of one; the answer is an invalid variant.
    EXPECT_FALSE(info.listForKey("TimerInterval").isValid());
    EXPECT_FALSE(info.valueForKey("Missing").isValid());
}

TEST_F(QZAppInfoTest, StoredValuesOverrideDefaultsAndSurviveARestart) {
    {
        QZAppInfo info(defaults(), path());
        info.setIntValue(5, "TimerInterval");
        info.setBoolValue(false, "ShowScanButton");
        info.setString("10.0.0.5", "FavoriteIPAddress");
        EXPECT_EQ(info.stringForKey("TimerInterval"), "5");
        EXPECT_EQ(info.stringForKey("ShowScanButton"), "0");
        // Saved explicitly before the object goes, so the second one has a file to read.
        info.saveToDisk();
    }
    QZAppInfo again(defaults(), path());
    EXPECT_EQ(again.stringForKey("TimerInterval"), "5");
    EXPECT_EQ(again.stringForKey("ShowScanButton"), "0");
    EXPECT_EQ(again.stringForKey("FavoriteIPAddress"), "10.0.0.5");
}

TEST_F(QZAppInfoTest, NullArgumentsStoreNothing) {
    QZAppInfo info(defaults(), path());
    // QString() is null and is ignored, while the empty literal further down is not null and is
    // stored.
    info.setString(QString(), "LastUsedPrinter");
    info.setString("x", QString());
    info.setIntValue(1, QString());
    info.setBoolValue(true, QString());
    EXPECT_FALSE(info.hasValueForKey("LastUsedPrinter"));
    info.setString(QStringLiteral(""), "LastUsedPrinter");
    EXPECT_TRUE(info.hasValueForKey("LastUsedPrinter")) << "an empty text is a value";
}

TEST_F(QZAppInfoTest, EraseRemovesStoredValuesAndKeepsDefaults) {
    QZAppInfo info(defaults(), path());
    info.setString("__IPPrinter__VELMOR__", "LastUsedPrinter");
    info.setIntValue(1, "TimerInterval");
    // Saved first, so that the erase has something on disk to remove.
    info.saveToDisk();
    info.removePersistentDomain();
    EXPECT_EQ(info.stringForKey("LastUsedPrinter"), "");
    // With the stored 1 gone, the default 3 shows through again.
    EXPECT_EQ(info.stringForKey("TimerInterval"), "3");
    QZAppInfo again(defaults(), path());
    EXPECT_EQ(again.stringForKey("LastUsedPrinter"), "") << "the erase reached the disk";
}

TEST_F(QZAppInfoTest, WithoutDefaultsEveryKeyReadsEmpty) {
    QZAppInfo info({}, path());
    EXPECT_EQ(info.stringForKey("TimerInterval"), "");
    // Empty text converts to 0.0, which is what a caller reading a number gets for an unknown key.
    EXPECT_EQ(info.stringForKey("TimerInterval").toDouble(), 0.0);
}

}  // namespace

}  // namespace lumetor::prefs
