// Passes of status reads: the lists in order, the read retries and the code
// check, a printer that stops answering, the link check and the single reads.

#include <algorithm>
#include <cstring>

#include "BlockLists.h"
#include "ControllerFixture.h"

using Codes = std::vector<std::uint8_t>;
using lumetor::link::kTimerRefresh;
using lumetor::record::TabId;

namespace {

// Offsets count from the start of the 64-byte block, whose first bytes are taken by the
// four-character tag and the code at byte 4.
constexpr std::size_t kPDLMenuOffset = 51;         // in block 127
constexpr std::size_t kMachineNameOffset = 6;      // in block 44
constexpr std::size_t kMachineTypeOffset = 15;     // in block 72
constexpr std::size_t kWifiStatusOffset = 46;      // in block 86
constexpr std::size_t kReferenceStateOffset = 57;  // in block 103
constexpr std::size_t kJobStatusOffset = 58;       // in blocks 16 to 35

// Both ends are included, so range(16, 35) gives 20 codes. The counter is an int: a std::uint8_t
// one could never pass a last of 255 and the loop would not end.
Codes range(int first, int last) {
    Codes codes;
    for (int code = first; code <= last; ++code) {
        codes.push_back(static_cast<std::uint8_t>(code));
    }
    return codes;
}

}  // namespace

TEST_F(ControllerTest, MainWindowListsAreReadInOrder) {
    // One controller runs through the rows in turn. A code listed twice is read twice: list 6 asks
    // for blocks 1 and 44 once near its start and again further on.
    const std::pair<std::int32_t, Codes> cases[] = {
        {kTimerRefresh, {127}},
        {0, {127}},
        {1, {127}},
        {7, {127}},
        {2, {127, 1, 71}},
        {3, {127, 1, 44}},
        {4, {127, 1, 2, 3}},
        {5, {127, 4, 44, 73, 74, 76, 45}},
        {6, {127, 1, 44, 71, 1, 2, 3, 4, 44, 73, 74, 76, 45}},
    };
    std::size_t reports = 0;
    for (const auto& [list, codes] : cases) {
        // The fake keeps adding to one list of codes, so the count is taken before the request.
        // Taken later, it could miss reads the worker has already made.
        const std::size_t before = fake.readCodes().size();
        controller->receiveMainData(list);
        // The argument is the total number of reports so far, not the number of new ones. Waiting
        // here also keeps the next row's reads out of this row's slice.
        ASSERT_TRUE(waitForReports(++reports)) << list;
        const Codes read = fake.readCodes();
        EXPECT_EQ(Codes(read.begin() + static_cast<long>(before), read.end()), codes) << list;
    }
    EXPECT_EQ(model.mainRebuilds, static_cast<int>(std::size(cases)));
}

TEST_F(ControllerTest, SystemListAddsThePDLBlocksOnlyForType1WithAMenu) {
    // The menu byte alone changes nothing until a pass has read block 127, which is why list 0
    // runs before the lists under test.
    fake.setByte(127, kPDLMenuOffset, 1);
    controller->receiveMainData(0);  // learns the device type and the menu
    ASSERT_TRUE(waitForReports(1));
    controller->receiveMainData(3);
    ASSERT_TRUE(waitForReports(2));
    controller->receiveMainData(6);
    ASSERT_TRUE(waitForReports(3));
    // List 0 gives the first 127. List 3 gives 127, 1, 44 and then 36, 37, 38. List 6 gives its
    // usual 13 codes, again with 36, 37, 38 at the very end.
    const Codes expected = {127, 127, 1, 44, 36, 37, 38, 127, 1, 44, 71, 1, 2, 3, 4, 44, 73, 74, 76, 45, 36, 37, 38};
    EXPECT_EQ(fake.readCodes(), expected);

    // A device of type 2 with the same menu reads no PDL blocks.
    FakePrinterLink::Block gdi{};
    // The tag is what makes this device type 2. The block is built from zeros, so the code at byte
    // 4 and the menu byte have to be put in again.
    std::memcpy(gdi.data(), "GDIZ", 4);
    gdi[4] = 127;
    gdi[kPDLMenuOffset] = 1;
    fake.setBlock(127, gdi);
    controller->receiveMainData(0);
    ASSERT_TRUE(waitForReports(4));
    // Counted after the fourth report, so the 127 read by list 0 just above stays out of the
    // comparison.
    const std::size_t before = fake.readCodes().size();
    controller->receiveMainData(3);
    ASSERT_TRUE(waitForReports(5));
    const Codes read = fake.readCodes();
    EXPECT_EQ(Codes(read.begin() + static_cast<long>(before), read.end()), (Codes{127, 1, 44}));
}

TEST_F(ControllerTest, AFailedReadIsTriedThreeCallsInAll) {
    // Two failures leave the third call to succeed, and the pass reports as usual. The fake
    // records failed calls too, hence three times 127.
    fake.failReads(127, 2);
    controller->receiveMainData(0);
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(fake.readCodes(), (Codes{127, 127, 127}));
    EXPECT_EQ(delegate.reports, (std::vector<std::string>{"updateMainData"}));

    // Three failures use up all the calls. The pass then ends without a report, though the main
    // data is still rebuilt, so the rebuild count is the only thing to wait for.
    fake.failReads(127, 3);
    controller->receiveMainData(0);
    ASSERT_TRUE(main.runUntil([&] { return model.mainRebuilds == 2; }, kPatience));
    // Destroying the controller joins its workers, so a fourth call would already be in the list
    // when it is counted: 3 from the first pass and 3 from this one.
    controller.reset();
    EXPECT_EQ(fake.readCodes().size(), 6u);
    EXPECT_EQ(delegate.reports, (std::vector<std::string>{"updateMainData"}));  // no second report
}

TEST_F(ControllerTest, AWrongEchoIsReadAgainAFewTimesThenThePassFails) {
    // Each read of block 1 succeeds but carries code 5, which exercises the code check rather than
    // the retries after a failed read.
    fake.echoWrongCode(1, 5);
    controller->receiveMainData(4);
    ASSERT_TRUE(main.runUntil([&] { return model.mainRebuilds == 1; }, kPatience));
    const Codes filedBlocks = filed({127, 1, 2, 3});
    controller.reset();
    const Codes read = fake.readCodes();
    const auto askedForOne = std::count(read.begin(), read.end(), std::uint8_t{1});
    // The number of repeats is deliberately left open: 2 to 19 requests pass. What matters is that
    // there is a repeat and that it stops.
    EXPECT_GT(askedForOne, 1);
    EXPECT_LT(askedForOne, 20);
    EXPECT_EQ(std::count(read.begin(), read.end(), std::uint8_t{2}), 0);  // the pass ended at block 1
    EXPECT_EQ(filedBlocks, (Codes{127}));                                 // the wrong block is not filed
    EXPECT_TRUE(delegate.reports.empty());
}

TEST_F(ControllerTest, APrinterThatStopsAnsweringMidPassEndsThePass) {
    fake.goSilentAfterReading(1);
    controller->receiveMainData(4);
    ASSERT_TRUE(main.runUntil([&] { return model.mainRebuilds == 1; }, kPatience));
    // Blocks read before the silence stay filed; a broken pass does not take them back.
    EXPECT_EQ(filed({127, 1, 2, 3}), (Codes{127, 1}));
    controller.reset();
    // Block 2 gets its three calls, and block 3 is not asked for at all, because the first block
    // that cannot be read ends the pass.
    EXPECT_EQ(fake.readCodes(), (Codes{127, 1, 2, 2, 2}));
    EXPECT_TRUE(delegate.reports.empty());
    // The failed pass must still close the link, or the next exchange would find it open.
    EXPECT_FALSE(fake.isOpen());
}

// Failing to open differs from failing during a pass: here there is an error report and no
// rebuild, there a rebuild and no report.
TEST_F(ControllerTest, APrinterThatDoesNotOpenReportsTheMainError) {
    fake.setOpens(false);
    controller->receiveMainData(kTimerRefresh);
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(delegate.reports, (std::vector<std::string>{"updateMainDataError Main"}));
    EXPECT_TRUE(fake.readCodes().empty());
    EXPECT_EQ(model.mainRebuilds, 0);
}

// A tab's record is sent from the copy of the record its reads refreshed: every
// block the tab's record is built from must be among the blocks the tab reads,
// or the window would send back what an older read left in the record. Which
// blocks a record is built from is found by changing one block at a time (to
// a few fills, since most fields are codes with a word for only some values)
// and seeing whether the tab's record changes.
TEST_F(ControllerTest, EachSettingsTabReadsEveryBlockItsRecordIsBuiltFrom) {
    // The fill goes in first and the tag and code over it. In the other order the fill would wipe
    // out both, and the block would no longer say which one it is.
    const auto statusBlock = [](std::uint8_t code, std::uint8_t fill) {
        FakePrinterLink::Block block{};
        block.fill(fill);
        std::memcpy(block.data(), "PCLF", 4);
        block[4] = code;
        return block;
    };
    Codes filedCodes;
    // Codes stop at 127 because blockSlotForCode takes a signed byte. Those without a slot are
    // left out, as the record has no place for them.
    for (int code = 0; code <= 127; ++code) {
        if (lumetor::record::blockSlotForCode(static_cast<std::int8_t>(code))) {
            filedCodes.push_back(static_cast<std::uint8_t>(code));
        }
    }
    // The starting fill is none of the values in kChanges, so each of them really alters the
    // block.
    constexpr std::uint8_t kBefore = '1';
    constexpr std::uint8_t kChanges[] = {0, 1, 2, 3, '2', 0xFF};
    // The printer and the model start from the same blocks. A tab's own reads therefore change
    // nothing, and any later difference comes from the one block being altered.
    for (const std::uint8_t code : filedCodes) {
        fake.setBlock(code, statusBlock(code, kBefore));
        controller->mQAVPJLData().parseUDPData(statusBlock(code, kBefore).data());
    }
    // The fresh copy must be taken before sending. Without it sendDataOf would build from the
    // earlier copy and no changed block would ever show.
    const auto tabRecord = [&](TabId tab) {
        controller->fresshPrintSettingData();
        controller->sendDataOf(tab);
        return fake.writes().empty() ? std::string() : fake.writes().back();
    };

    // "255", the access code, is built from what the user types, not from a read.
    for (int number = 1; number <= lumetor::record::kTabCount; ++number) {
        const auto tab = static_cast<TabId>(number);
        const std::size_t before = fake.readCodes().size();
        controller->receiveDataFor(tab);
        main.runPending();
        const Codes all = fake.readCodes();
        const Codes read(all.begin() + static_cast<long>(before), all.end());
        EXPECT_EQ(read, lumetor::link::settingsTabBlocks(tab)) << number;

        const std::string unchanged = tabRecord(tab);
        ASSERT_FALSE(unchanged.empty()) << number;
        bool builtFromABlock = false;
        for (const std::uint8_t code : filedCodes) {
            bool builtFrom = false;
            for (const std::uint8_t fill : kChanges) {
                controller->mQAVPJLData().parseUDPData(statusBlock(code, fill).data());
                // Once a fill has changed the record, the short circuit stops further sends for
                // this block; the remaining fills are only parsed.
                builtFrom = builtFrom || tabRecord(tab) != unchanged;
            }
            // Puts the block back, so that the next one is compared with the unchanged record on
            // its own.
            controller->mQAVPJLData().parseUDPData(statusBlock(code, kBefore).data());
            if (builtFrom) {
                builtFromABlock = true;
                EXPECT_NE(std::find(read.begin(), read.end(), code), read.end())
                    << "tab " << number << " sends block " << int(code) << " without reading it";
            }
        }
        // Without this, a tab whose record reacted to no block would pass the loop above with
        // nothing checked.
        EXPECT_TRUE(builtFromABlock) << number;
    }
}

TEST_F(ControllerTest, EveryTabReadPostsTheNotificationAndOnlyKnownTabsRead) {
    // 1 to 10 are the tabs that read. 255, 11 and 0 read nothing but must still post their
    // notification, which gives 13 in all.
    const int numbers[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 255, 11, 0};
    for (const int number : numbers) {
        const std::string tab = std::to_string(number);
        const std::size_t before = fake.readCodes().size();
        controller->receiveDataFor(static_cast<TabId>(number));
        const bool known = number >= 1 && number <= 10;
        EXPECT_EQ(fake.readCodes().size() > before, known) << tab;
        ASSERT_FALSE(notifications.empty()) << tab;
        EXPECT_EQ(notifications.back(), std::make_pair(std::string("org.lumetor.Lumetor.updateConfigureTabs"), tab));
    }
    EXPECT_EQ(notifications.size(), std::size(numbers));
}

TEST_F(ControllerTest, JobLogReadsItsFortyCodesAndReports) {
    fake.setByte(16, kJobStatusOffset, 2);  // one completed job
    controller->receiveJobLog();
    ASSERT_TRUE(waitForReports(1));
    // Two separate runs of 20 codes, 16 to 35 and 46 to 65, with nothing read from the gap between
    // them.
    Codes expected = range(16, 35);
    const Codes second = range(46, 65);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(fake.readCodes(), expected);
    EXPECT_EQ(filed(expected), expected);
    EXPECT_EQ(model.jobLogRebuilds, 1);
    EXPECT_EQ(delegate.reports, (std::vector<std::string>{"updateJobLog"}));
}

TEST_F(ControllerTest, LinkCheckNeedsASupportedModelName) {
    fake.setText(44, kMachineNameOffset, "LM-1000");
    controller->linkDevice(false);
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(delegate.reports.back(), "linkDeviceSuccessed");
    EXPECT_EQ(fake.readCodes(), (Codes{127, 4, 44}));
    EXPECT_EQ(model.mainRebuilds, 1);

    // The name must match in full: this one begins with the supported name and is still refused.
    fake.setText(44, kMachineNameOffset, "LM-1000X");
    controller->linkDevice(false);
    ASSERT_TRUE(waitForReports(2));
    EXPECT_EQ(delegate.reports.back(), "linkDeviceFailed");
    EXPECT_FALSE(controller->isOpenLastUsedPrinter());
}

TEST_F(ControllerTest, LinkCheckOfANewPrinterThatDoesNotOpenReadsNothing) {
    fake.setOpens(false);
    controller->linkDevice(false);
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(delegate.reports, (std::vector<std::string>{"linkDeviceFailed"}));
    EXPECT_TRUE(fake.readCodes().empty());

    controller->linkDevice(true);  // the last used printer goes on to the passes, which fail
    ASSERT_TRUE(waitForReports(2));
    EXPECT_EQ(delegate.reports.back(), "linkDeviceFailed");
    EXPECT_FALSE(controller->isOpenLastUsedPrinter());
}

TEST_F(ControllerTest, SingleReadsAnswerFromTheirBlocks) {
    // There are three answers: 1 for states 7 and 2, 0 for state 3, and -1 when the block cannot
    // be read. Treated as a bool, -1 would count as connected.
    fake.setByte(86, kWifiStatusOffset, 7);
    EXPECT_EQ(controller->isWiFiConnected(), 1);
    fake.setByte(86, kWifiStatusOffset, 2);
    EXPECT_EQ(controller->isWiFiConnected(), 1);
    fake.setByte(86, kWifiStatusOffset, 3);
    EXPECT_EQ(controller->isWiFiConnected(), 0);
    fake.failReads(86, 3);
    EXPECT_EQ(controller->isWiFiConnected(), -1);

    fake.setByte(127, kPDLMenuOffset, 2);
    EXPECT_EQ(controller->checkPCLMenu(), 2);
    fake.failReads(127, 3);
    EXPECT_EQ(controller->checkPCLMenu(), 2);  // the last one read, whatever the pass answered

    fake.setByte(72, kMachineTypeOffset, 9);
    EXPECT_EQ(controller->MachineType(), 9);

    // A name of 32 characters takes up bytes 6 to 37 and must come back uncut. When the read fails
    // there is no older name to fall back on, unlike the menu above.
    fake.setText(44, kMachineNameOffset, std::string(32, 'N'));
    EXPECT_EQ(controller->getModelName(), std::string(32, 'N'));
    fake.failReads(44, 3);
    EXPECT_EQ(controller->getModelName(), std::nullopt);

    EXPECT_TRUE(controller->getAccessCode());
}

TEST_F(ControllerTest, RemoteStatesAnswer255WhenBlock103CannotBeRead) {
    // Bytes 57 to 62 get 0xF0 to 0xF5. The first three are the states of numbers 10 to 12, the
    // last three their command results: number 12 has its state at byte 59 and its result at byte
    // 62.
    for (std::size_t i = 0; i < 6; ++i) {
        fake.setByte(103, kReferenceStateOffset + i, static_cast<std::uint8_t>(0xF0 + i));
    }
    // 0xF0 is 240 unsigned and 240 - 256 = -16 signed. The command results below are read from the
    // same kind of byte but unsigned, so 0xF3 stays 243.
    EXPECT_EQ(controller->checkProxyFuncState(10), -16);  // a signed byte
    EXPECT_EQ(controller->checkProxyFuncState(12), -14);
    EXPECT_EQ(controller->checkProxCommandResult(10), 0xF3);
    EXPECT_EQ(controller->checkProxCommandResult(12), 0xF5);
    EXPECT_EQ(controller->getNet57(), 1);
    fake.failReads(103, 3);
    EXPECT_EQ(controller->checkProxyFuncState(11), 255);
    // The call before used up all three failures, so they have to be set again.
    fake.failReads(103, 3);
    EXPECT_EQ(controller->checkProxCommandResult(11), 255);
}

TEST_F(ControllerTest, PrinterOnlineClosesOpensAndClosesTheGivenURI) {
    // Without a URI the answer is no, and the link is not touched, not even closed.
    EXPECT_FALSE(controller->isPrinterOnline(std::nullopt));
    EXPECT_TRUE(fake.calls().empty());
    EXPECT_TRUE(controller->isPrinterOnline("usb:1234,5678,SER1"));
    EXPECT_EQ(fake.calls(), (std::vector<std::string>{"close", "open usb:1234,5678,SER1", "close"}));
    fake.setOpens(false);
    EXPECT_FALSE(controller->isPrinterOnline("usb:1234,5678,SER1"));
}
