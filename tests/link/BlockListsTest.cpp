#include <gtest/gtest.h>

#include "BlockLists.h"
#include "MaskedRecord.h"

using namespace link_controller;

TEST(BlockLists, SystemAndEverythingListsDependOnTheDeviceAndItsMenu) {
    const BlockCodes plain3 = {127, 1, 44};
    const BlockCodes pdl3 = {127, 1, 44, 36, 37, 38};
    EXPECT_EQ(mainWindowBlocks(3, {1, true}), pdl3);
    EXPECT_EQ(mainWindowBlocks(3, {1, false}), plain3);
    EXPECT_EQ(mainWindowBlocks(3, {2, true}), plain3);
    EXPECT_EQ(mainWindowBlocks(3, {0, true}), plain3);
    const BlockCodes everything = mainWindowBlocks(6, {1, true});
    EXPECT_EQ(everything.size(), 16u);
    EXPECT_EQ(BlockCodes(everything.end() - 3, everything.end()), (BlockCodes{36, 37, 38}));
    EXPECT_EQ(mainWindowBlocks(-7, {}), BlockCodes{127});
    EXPECT_EQ(mainWindowBlocks(100, {}), BlockCodes{127});
}

TEST(MaskedRecord, SecretValuesBecomeStarsOfTheSameLength) {
    const std::string record = "@KMZ_SET004SSID006office@KMZ_SET007WPAPASS008pa55w0rd@KMZ_SET011SNMPCMMNAME006public"
                               "@KMZ_SET006WEPKEY000@KMZ_SET008WPAPASS2003abc";
    EXPECT_EQ(maskedRecordForLog(record),
              "@KMZ_SET004SSID006office@KMZ_SET007WPAPASS008********@KMZ_SET011SNMPCMMNAME006******"
              "@KMZ_SET006WEPKEY000@KMZ_SET008WPAPASS2003abc");
    for (const char* name : {"WIFIDIRECTPASSWORD", "SMTPPASSWORD", "WPAPASS", "WEPKEY", "PINCODE",
                             "HTTPPROXAUTPASS", "ADMINACCESSCODE", "SNMPCMMNAME"}) {
        EXPECT_TRUE(isSecretEntryName(name)) << name;
    }
    EXPECT_FALSE(isSecretEntryName("SMTPUSERNAME"));
}

TEST(MaskedRecord, BytesThatDoNotParseAreNotLoggedInTheClear) {
    // A value length that runs past the end, and a missing tag.
    EXPECT_EQ(maskedRecordForLog("@KMZ_SET006WEPKEY010abc"), "***********************");
    EXPECT_EQ(maskedRecordForLog("@KMZ_SET004SSID001xjunk"), "@KMZ_SET004SSID001x****");
    EXPECT_EQ(maskedRecordForLog(""), "");
}
