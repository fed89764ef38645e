// The link calls over IPv6 on [::1].

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "EmulatorFixture.h"
#include "ShortLinkWaits.h"
#include "libZentrel.h"

namespace {

using namespace std::chrono_literals;
using lumetor::testing::kSilenceWait;
using lumetor::testing::ShortLinkWaits;

constexpr const char* kLoopback6 = "::1";

class LinkIPv6Test : public EmulatorTest {};

TEST_F(LinkIPv6Test, OpensReadsAndWritesOverIPv6) {
    ASSERT_NO_FATAL_FAILURE(startEmulator(kLoopback6));
    emulator_->setBlock(127, blockWithCode(127, 0x77));
    ASSERT_EQ(VLMOpenFile("lpd://[::1]"), 1);
    EXPECT_STREQ(g_Address, "::1");
    EXPECT_STREQ(g_enStr, "");

    expectReadAndWrite(*emulator_, 0x77, "::1");
}

TEST_F(LinkIPv6Test, SilentPrinterFailsTheOpenAfterFiveShortWaits) {
    ShortLinkWaits waits(kSilenceWait);
    ASSERT_NO_FATAL_FAILURE(startEmulator(kLoopback6));
    lumetor::emulator::LinkFaults faults;
    faults.silent = true;
    emulator_->setFaults(faults);
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(VLMOpenFile("lpd://[::1]:631/ipp"), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - started, kSilenceWait * 9 / 2) << "five receive time-outs";
    EXPECT_EQ(emulator_->requests().size(), 5u);
}

TEST_F(LinkIPv6Test, SilentPrinterFailsARead) {
    ASSERT_NO_FATAL_FAILURE(startEmulator(kLoopback6));
    ASSERT_EQ(VLMOpenFile("lpd://[::1]"), 1);
    ShortLinkWaits waits(kSilenceWait);
    lumetor::emulator::LinkFaults faults;
    faults.silent = true;
    emulator_->setFaults(faults);
    std::vector<uint8_t> block(64, 0);
    block[4] = 127;
    int64_t got = -1;
    EXPECT_FALSE(VLMReadFile(block.data(), 64, &got));
    EXPECT_EQ(got, 0);
}

}  // namespace
