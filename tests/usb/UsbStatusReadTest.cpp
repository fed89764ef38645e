// Status block reads over the printer's vendor requests 0x60 and 0x61.
#include <gtest/gtest.h>

#include "CapturedDebugLog.h"
#include "FakeUsbPrinter.h"
#include "OpenPrinterFixture.h"
#include "USBSpecRef.h"
#include "UsbLinkPath.h"

using namespace usbtest;

namespace {

constexpr uint8_t kGeneralStatus = 127;
constexpr uint8_t kPrepare = 0x60;
constexpr uint8_t kFetch = 0x61;

class UsbStatusReadTest : public OpenPrinterFixture {
protected:
    // Reads the general status block into a zeroed buffer with the code in byte 4.
    bool read(int64_t* got) {
        // Clearing the block on each call keeps the result of an earlier read from passing as a
        // new one.
        std::fill(std::begin(block), std::end(block), 0);
        block[4] = kGeneralStatus;
        return lumetor::zentrel::usb::readStatusBlock(block, sizeof block, got);
    }

    uint8_t block[64] = {};
};

// One scripted run of fetch replies with the result, the number of fetches and, unless it is null,
// a log text to look for.
struct FetchCase {
    const char* name;
    std::vector<Reply> fetchReplies;
    bool expectRead;
    size_t expectFetches;
    const char* expectLogLine;
};

void PrintTo(const FetchCase& c, std::ostream* os) { *os << c.name; }

std::vector<Reply> repeat(const Reply& reply, size_t times) { return std::vector<Reply>(times, reply); }

// Adds a ready block as the last reply, so the read succeeds one fetch after the given ones.
std::vector<Reply> thenReady(std::vector<Reply> replies) {
    replies.push_back(Reply::bytes(readyBlock(kGeneralStatus)));
    return replies;
}

class UsbFetchRules : public UsbStatusReadTest, public ::testing::WithParamInterface<FetchCase> {};

TEST_P(UsbFetchRules, FetchesUntilTheBlockIsReadyOrTenTries) {
    const FetchCase& c = GetParam();
    printer_->queueReplies(kFetch, c.fetchReplies);
    // The fake uses the queued replies first and this one afterwards. A read that went on past its
    // limit would still get answers, and the fetch count would show it.
    printer_->setStandingReply(kFetch, Reply::bytes(notReadyBlock(kGeneralStatus)));
    int64_t got = -1;

    EXPECT_EQ(read(&got), c.expectRead);

    std::vector<ControlRequest> fetches = printer_->requestsWith(kFetch);
    EXPECT_EQ(fetches.size(), c.expectFetches);
    for (const ControlRequest& fetch : fetches) {
        EXPECT_EQ(fetch.bmRequestType, 0xC0);
        // The block code travels in wValue. It is the value the caller put in byte 4 of the
        // buffer.
        EXPECT_EQ(fetch.wValue, kGeneralStatus);
        EXPECT_EQ(fetch.wIndex, 0);
        EXPECT_EQ(fetch.wLength, 64);
    }
    // 100 ms before the prepare request, 200 ms before every fetch.
    std::vector<int> expectedSleeps = {100};
    // The pauses also prove the order of calls. Four fetches give 100, 200, 200, 200, 200, which
    // is 900 ms in all, recorded by the fake bus and not really waited for.
    expectedSleeps.insert(expectedSleeps.end(), c.expectFetches, 200);
    EXPECT_EQ(bus_.sleepsMs(), expectedSleeps);
    if (c.expectRead) {
        EXPECT_EQ(got, 64);
        // Comparing all 64 bytes shows that the final block replaced everything an earlier fetch
        // had left in the buffer.
        EXPECT_EQ(std::vector<uint8_t>(block, block + 64), readyBlock(kGeneralStatus));
    }
    if (c.expectLogLine != nullptr) {
        EXPECT_TRUE(logContains(c.expectLogLine)) << c.expectLogLine;
    }
}

// Not-ready blocks, wrong codes and short transfers lead to another fetch, while a stall ends the
// read at once. Three not-ready replies and then a ready one make four fetches. The four-byte
// reply has the right signature but ends before byte 4, where the code would be, so it is not
// accepted either.
INSTANTIATE_TEST_SUITE_P(
    Usb, UsbFetchRules,
    ::testing::Values(
        FetchCase{"ReadyAtOnce", {Reply::bytes(readyBlock(kGeneralStatus))}, true, 1, nullptr},
        FetchCase{"ReadyOnTheFourthFetch", thenReady(repeat(Reply::bytes(notReadyBlock(kGeneralStatus)), 3)), true, 4,
                  "FW did not prepare the data! [0x00000000]!\n"},
        FetchCase{"TenNotReadyFetches", {}, false, 10, "FW did not prepare the data! [0x00000000]!\n"},
        // Another block's code counts as not ready.
        FetchCase{"WrongCodeThenRight", thenReady({Reply::bytes(readyBlock(kGeneralStatus + 1))}), true, 2, nullptr},
        FetchCase{"OnlyWrongCodes", repeat(Reply::bytes(readyBlock(kGeneralStatus + 1)), 10), false, 10, nullptr},
        // The caller's own code in byte 4 must not pass for an answer.
        FetchCase{"EmptyTransfers", repeat(Reply::bytes({}), 10), false, 10, nullptr},
        FetchCase{"FourByteTransfer", thenReady({Reply::bytes({'P', 'C', 'L', 'F'})}), true, 2, nullptr},
        FetchCase{"StallEndsTheRead", {Reply::stall()}, false, 1, "USB Error was found! [0x0000404f]!\n"}),
    [](const ::testing::TestParamInfo<FetchCase>& info) { return std::string(info.param.name); });

TEST_F(UsbStatusReadTest, PrepareRequestCarriesTheCodeAndAFailedOneEndsTheRead) {
    // A single stall is enough: the test expects one prepare request, so a failed one is not
    // repeated.
    printer_->queueReplies(kPrepare, {Reply::stall()});
    int64_t got = -1;

    EXPECT_FALSE(read(&got));

    std::vector<ControlRequest> prepares = printer_->requestsWith(kPrepare);
    // This has to be an ASSERT, because the lines below index the first element.
    ASSERT_EQ(prepares.size(), 1u);
    EXPECT_EQ(prepares[0].bmRequestType, 0xC0);
    EXPECT_EQ(prepares[0].wValue, kGeneralStatus);
    EXPECT_EQ(prepares[0].wLength, 2);
    EXPECT_TRUE(printer_->requestsWith(kFetch).empty());
    EXPECT_TRUE(logContains("Request KMZ status return[0]!\n"));
}

TEST_F(UsbStatusReadTest, ShortBlockWithTheCodeCountsWithTheBytesReceived) {
    // Ten bytes hold the signature, the code in byte 4 and five more bytes. That is enough to be
    // accepted, and the count reports 10 and not the buffer size of 64.
    std::vector<uint8_t> shortBlock = readyBlock(kGeneralStatus, 10);
    printer_->queueReplies(kFetch, {Reply::bytes(shortBlock)});
    int64_t got = -1;

    EXPECT_TRUE(read(&got));
    EXPECT_EQ(got, 10);
}

TEST(UsbStatusReadWithoutPrinter, FailsWhenNoDeviceIsOpen) {
    FakeUsbBus bus;
    uint8_t block[64] = {};
    block[4] = kGeneralStatus;
    int64_t got = -1;
    EXPECT_FALSE(lumetor::zentrel::usb::readStatusBlock(block, sizeof block, &got));
    // The buffer was zeroed, so a zero here shows that no signature was written into it.
    EXPECT_EQ(block[0], 0);
}

}  // namespace
