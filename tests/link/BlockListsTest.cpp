/*
 * Pins down three pieces of the printer link: which status blocks are asked for, how setting
 * records are masked before they are logged, and how a record buffer grows to fit. The tests need
 * no printer and share nothing.
 */
#include <gtest/gtest.h>

#include "BlockLists.h"
#include "MaskedRecord.h"
#include "RecordBuffer.h"

#include <algorithm>
#include <vector>

using namespace lumetor::link;

TEST(BlockLists, SystemAndEverythingListsDependOnTheDeviceAndItsMenu) {
    const BlockCodes plain3 = {127, 1, 44};
    const BlockCodes pdl3 = {127, 1, 44, 36, 37, 38};
    // The three extra codes appear only when the first value is 1 and the second is true; changing
    // either one gives the plain list.
    EXPECT_EQ(mainWindowBlocks(3, {1, true}), pdl3);
    EXPECT_EQ(mainWindowBlocks(3, {1, false}), plain3);
    EXPECT_EQ(mainWindowBlocks(3, {2, true}), plain3);
    EXPECT_EQ(mainWindowBlocks(3, {0, true}), plain3);
    const BlockCodes everything = mainWindowBlocks(6, {1, true});
    EXPECT_EQ(everything.size(), 16u);
    EXPECT_EQ(BlockCodes(everything.end() - 3, everything.end()), (BlockCodes{36, 37, 38}));
    // Numbers outside the known lists fall back to block 127 alone.
    EXPECT_EQ(mainWindowBlocks(-7, {}), BlockCodes{127});
    EXPECT_EQ(mainWindowBlocks(100, {}), BlockCodes{127});
}

TEST(MaskedRecord, SecretValuesBecomeStarsOfTheSameLength) {
    // After the tag come a three-digit length and the name, then a three-digit length and the
    // value, as in 004 SSID 006 office. An empty secret stays empty.
    const std::string record =
        "@KMZ_SET004SSID006office@KMZ_SET007WPAPASS008pa55w0rd@KMZ_SET011SNMPCMMNAME006public"
        "@KMZ_SET006WEPKEY000@KMZ_SET008WPAPASS2003abc";
    EXPECT_EQ(maskedRecordForLog(record),
              "@KMZ_SET004SSID006office@KMZ_SET007WPAPASS008********@KMZ_SET011SNMPCMMNAME006******"
              "@KMZ_SET006WEPKEY000@KMZ_SET008WPAPASS2003abc");
    for (const char* name : {"WIFIDIRECTPASSWORD", "SMTPPASSWORD", "WPAPASS", "WEPKEY", "PINCODE", "HTTPPROXAUTPASS",
                             "ADMINACCESSCODE", "SNMPCMMNAME"}) {
        EXPECT_TRUE(isSecretEntryName(name)) << name;
    }
    EXPECT_FALSE(isSecretEntryName("SMTPUSERNAME"));
}

TEST(MaskedRecord, BytesThatDoNotParseAreNotLoggedInTheClear) {
    // A value length that runs past the end, and a missing tag.
    EXPECT_EQ(maskedRecordForLog("@KMZ_SET006WEPKEY010abc"), "***********************");
    // The value is one byte long, so parsing stops after "x" and the four bytes left over are
    // masked.
    EXPECT_EQ(maskedRecordForLog("@KMZ_SET004SSID001xjunk"), "@KMZ_SET004SSID001x****");
    EXPECT_EQ(maskedRecordForLog(""), "");
}

TEST(RecordBuffer, ALongerRecordIsBuiltAgainIntoABufferOfExactlyItsLength) {
    std::vector<std::size_t> sizesSeen;
    // Reports the length it needs even when it does not fit, and writes only when there is room.
    const BufferBuilder longRecord = [&](std::uint8_t* dst, std::int64_t size) -> std::int64_t {
        sizesSeen.push_back(static_cast<std::size_t>(size));
        if (size >= 1500) {
            std::fill(dst, dst + 1500, std::uint8_t{'x'});
        }
        return 1500;
    };
    std::vector<std::uint8_t> buffer;
    EXPECT_EQ(buildRecord(buffer, 1024, 2, longRecord), 1500);
    EXPECT_EQ(sizesSeen, (std::vector<std::size_t>{1024, 1500}));
    EXPECT_EQ(buffer.size(), 1500u);
    EXPECT_EQ(buffer.back(), 'x');

    sizesSeen.clear();
    EXPECT_EQ(buildRecord(buffer, 32, 1, longRecord), 0);  // never grown: nothing to write
    EXPECT_EQ(sizesSeen, (std::vector<std::size_t>{32}));
    // A negative result from the builder comes back as 0, just as a record that does not fit does.
    EXPECT_EQ(buildRecord(buffer, 128, 4, [](std::uint8_t*, std::int64_t) { return std::int64_t{-1}; }), 0);
}
