// Every builder's buffer form: the full length is answered whatever the
// buffer, the record is copied only when it fits, and nothing past it changes.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "SettingRecordBuilders.h"

using lumetor::record::PrintSettingInfo;

namespace lumetor::builders {

namespace {

// Outside ASCII, so a byte of record text written over it cannot look like an untouched one.
constexpr std::uint8_t kSentinel = 0xA5;
// Must stay above the longest record: the test needs spare bytes behind the text to see whether a
// builder writes past its end.
constexpr std::size_t kRoom = 2048;

using BufferBuilder = std::function<std::int64_t(std::uint8_t*, std::int64_t)>;

// Fills the record with the letters A to Z over and over, so byte 26 is 'A' again. No byte is
// zero, so no text field ends early and each takes its full width.
PrintSettingInfo fullRecord() {
    PrintSettingInfo info{};
    auto* bytes = reinterpret_cast<std::uint8_t*>(&info);
    for (std::size_t i = 0; i < sizeof info; ++i) {
        bytes[i] = static_cast<std::uint8_t>('A' + i % 26);  // every text full
    }
    // Letters would select no custom size and no WPS. These three values switch on the optional
    // rows, so the paper and wireless records take their longer forms.
    info.NormalUse.Tray1PaperSize = 255;
    info.NormalUse.BypassTrayPaperSize = 255;
    info.prnNet41.ConfigMethod = 1;
    return info;
}

const PrintSettingInfo kInfo = fullRecord();

// Brings the three kinds of builder to one signature: plain commands fit as they are, the others
// get the shared record or a fixed command number bound to them. A new builder has to be added
// here to be covered by the tests below.
std::vector<std::pair<const char*, BufferBuilder>> allBuilders() {
    auto withInfo = [](auto builder) {
        return BufferBuilder([builder](std::uint8_t* dst, std::int64_t size) { return builder(dst, size, kInfo); });
    };
    auto withCommand = [](auto builder, int command) {
        return BufferBuilder(
            [builder, command](std::uint8_t* dst, std::int64_t size) { return builder(dst, size, command); });
    };
    return {
        {"SelfTest", buffer::BuildCmdSelfTest},
        {"TestPage", buffer::BuildCmdTestPage},
        {"PCLTypeList", buffer::BuildCmdPCLTypeList},
        {"PSTypeList", buffer::BuildCmdPSTypeList},
        {"CrRegTray1", buffer::BuildCmdCrRegTray1},
        {"CrRegTray2", buffer::BuildCmdCrRegTray2},
        {"CrRegBypassTray", buffer::BuildCmdCrRegBypassTray},
        {"CrRegDuplex", buffer::BuildCmdCrRegDuplex},
        {"Initialize", buffer::BuildCmdInitialize},
        {"Remote", withCommand(buffer::BuildCmdRemote, 11)},
        {"RemoteConfirm", withCommand(buffer::BuildRemoteConfirm, 12)},
        {"AdminAccessCode", withInfo(buffer::BuildSetAdminAccessCode)},
        {"PaperInput", withInfo(buffer::BuildSetPaperInput)},
        {"Registration", withInfo(buffer::BuildSetRegistration)},
        {"System", withInfo(buffer::BuildSetSystem)},
        {"IPv6", withInfo(buffer::BuildSetIPv6)},
        {"Network1", withInfo(buffer::BuildSetNetwork1)},
        {"Network2", withInfo(buffer::BuildSetNetwork2)},
        {"Network3", withInfo(buffer::BuildSetNetwork3)},
        {"Wireless", withInfo(buffer::BuildSetWireless)},
        {"PrinterPCL", withInfo(buffer::BuildSetPrinterPCL)},
        {"RemoteProxy", withInfo(buffer::BuildSetRemoteProxy)},
        {"WPS", withInfo(buffer::BuildSetWPS)},
    };
}

}  // namespace

TEST(BufferContract, EveryBuilderAnswersTheFullLengthAndCopiesOnlyWhenItFits) {
    for (const auto& [name, build] : allBuilders()) {
        SCOPED_TRACE(name);
        // A null buffer of size 0 asks for the length alone; the buffers below are sized from the
        // answer.
        const std::int64_t length = build(nullptr, 0);
        ASSERT_GT(length, 0);
        // Fatal on purpose, since the iterators below step length bytes into arrays of kRoom
        // bytes.
        ASSERT_LT(length, static_cast<std::int64_t>(kRoom));

        std::array<std::uint8_t, kRoom> tooSmall;
        tooSmall.fill(kSentinel);
        EXPECT_EQ(build(tooSmall.data(), length - 1), length);
        // One byte short means nothing is written at all, not a cut-off record.
        EXPECT_TRUE(std::all_of(tooSmall.begin(), tooSmall.end(), [](std::uint8_t b) { return b == kSentinel; }));

        std::array<std::uint8_t, kRoom> exact;
        exact.fill(kSentinel);
        EXPECT_EQ(build(exact.data(), length), length);
        std::array<std::uint8_t, kRoom> large;
        large.fill(kSentinel);
        EXPECT_EQ(build(large.data(), kRoom), length);
        // Spare room must not change the text, only leave the bytes behind it untouched.
        EXPECT_EQ(std::string(exact.begin(), exact.begin() + length),
                  std::string(large.begin(), large.begin() + length));
        EXPECT_EQ(std::string(exact.begin(), exact.begin() + 8), "@KMZ_SET");
        EXPECT_TRUE(std::all_of(exact.begin() + length, exact.end(), [](std::uint8_t b) { return b == kSentinel; }));
        EXPECT_TRUE(std::all_of(large.begin() + length, large.end(), [](std::uint8_t b) { return b == kSentinel; }));
    }
}

TEST(BufferContract, TheLongestRecordFitsTheCallersFirstBuffers) {
    // Every text full: the e-mail alert record is the longest, under 1024.
    EXPECT_LE(buffer::BuildSetNetwork3(nullptr, 0, kInfo), 1024);
    EXPECT_LE(buffer::BuildSetWPS(nullptr, 0, kInfo), 256);
    // Covers the remaining builders too, so a row added to one of them that takes it past 1024
    // bytes fails here under its name.
    for (const auto& [name, build] : allBuilders()) {
        EXPECT_LE(build(nullptr, 0), 1024) << name;
    }
}

}  // namespace lumetor::builders
