// DeviceController over the real library against the printer emulator, each
// test on its own loopback address: the lists as the printer sees them, busy
// handling with held replies, the records the printer takes and applies, and
// the debug log of a run.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "DebugLogInternal.h"
#include "DeviceController.h"
#include "MainThread.h"
#include "PrinterEmulator.h"
#include "ScratchFolder.h"
#include "SettingRecordPeer.h"
#include "WaitUntil.h"
#include "libZentrel.h"

using namespace lumetor::record;

using Codes = std::vector<std::uint8_t>;
using lumetor::link::kTimerRefresh;
using lumetor::record::TabId;

namespace {

// An upper bound for waits that normally end much sooner; it is reached only when something has
// failed.
constexpr std::chrono::seconds kPatience{30};
// Real block codes in the table start at 1, so a request beginning with 0 can be told apart from
// them.
constexpr std::uint8_t kProbeCode = 0;
constexpr char kModelName[] = "LM-1000";
constexpr std::size_t kMachineNameOffset = 6;  // in block 44

// Writes down the callbacks as text in the order they arrive, so a test can compare the whole
// sequence and notice an extra report as well as a missing one.
class CountingDelegate final : public lumetor::link::DeviceControllerDelegate {
public:
    void updateMainData(std::int32_t) override { reports.push_back("updateMainData"); }
    void updateMainDataError(const std::string& which) override { reports.push_back("updateMainDataError " + which); }
    void updateJobLog() override { reports.push_back("updateJobLog"); }
    void linkDeviceSuccessed() override { reports.push_back("linkDeviceSuccessed"); }
    void linkDeviceFailed() override { reports.push_back("linkDeviceFailed"); }
    std::vector<std::string> reports;
};

class ControllerEmulatorTest : public ::testing::Test {
protected:
    void startPrinter(const std::string& address) {
        printer = std::make_unique<lumetor::emulator::PrinterEmulator>(address);
        printer->editBlocks([](lumetor::emulator::BlockTable& blocks) {
            for (int code = 1; code <= 127; ++code) {
                lumetor::emulator::StatusBlock block{};
                std::memcpy(block.data(), "PCLF", 4);
                block[lumetor::emulator::kBlockCodeOffset] = static_cast<std::uint8_t>(code);
                blocks[static_cast<std::uint8_t>(code)] = block;
            }
            std::memcpy(blocks[44].data() + kMachineNameOffset, kModelName, sizeof kModelName - 1);
        });
        ASSERT_TRUE(printer->start()) << printer->startFailure();
        lumetor::link::DeviceController::Services services;
        services.mainThread = &main;
        services.applicationId = "org.lumetor.Lumetor";
        services.supportedModels = {kModelName};
        services.postNotification = [this](const std::string& name, const std::string& object) {
            notifications.emplace_back(name, object);
        };
        controller = std::make_unique<lumetor::link::DeviceController>(std::move(services));
        controller->setDelegate(&delegate);
        controller->setupDeviceURI("lpd://" + address, lumetor::link::kConnectionNetwork);
    }

    void TearDown() override {
        // Work still queued for the main thread runs while the controller exists; the controller
        // then goes before the printer it talks to. The printer is missing if a test ended before
        // creating it.
        main.runPending();
        controller.reset();
        if (printer) {
            printer->stop();
        }
    }

    bool waitForReports(std::size_t count) {
        // The test's own thread plays the main thread, so reports are awaited by running its
        // queue; merely sleeping would not run the queued work. More reports than `count` also
        // satisfy the wait.
        return main.runUntil([&] { return delegate.reports.size() >= count; }, kPatience);
    }

    // The block codes the printer was asked for, without the link's open probes.
    Codes askedCodes() const {
        Codes codes;
        for (const auto& request : printer->requests()) {
            // The emptiness check comes first because the code is the request's first byte.
            if (!request.bytes.empty() && request.bytes[0] != kProbeCode) {
                codes.push_back(request.bytes[0]);
            }
        }
        return codes;
    }

    std::vector<std::string> recordsTaken() const {
        std::vector<std::string> records;
        for (const auto& record : lumetor::emulator::receivedSettingRecords(*printer)) {
            records.push_back(record.raw);
        }
        return records;
    }

    // Waits until the printer has taken `count` records of `entries` entries each
    // (any number when 0), the last one whole.
    bool waitForRecords(std::size_t count, std::size_t entries = 0) const {
        // Polls the printer without running the main queue, so work queued there stays put
        // meanwhile. `count` must be at least 1 when `entries` is given, because the last record
        // is then looked at.
        return lumetor::testing::waitUntil(
            [&] {
                const auto records = lumetor::emulator::receivedSettingRecords(*printer);
                return records.size() >= count && (entries == 0 || records.back().entries.size() >= entries);
            },
            kPatience);
    }

    // Members are destroyed in reverse order, so the controller and the printer would go before
    // the delegate and the main thread even without TearDown.
    lumetor::platform::ManualMainThread main;
    CountingDelegate delegate;
    std::vector<std::pair<std::string, std::string>> notifications;
    std::unique_ptr<lumetor::emulator::PrinterEmulator> printer;
    std::unique_ptr<lumetor::link::DeviceController> controller;
};

}  // namespace

TEST_F(ControllerEmulatorTest, ThePrinterIsAskedForEachListInOrder) {
    ASSERT_NO_FATAL_FAILURE(startPrinter("127.0.5.10"));
    controller->receiveMainData(5);
    ASSERT_TRUE(waitForReports(1));
    controller->receiveDataFor(TabId::IPv6);
    controller->receiveDataFor(TabId::Remote);
    controller->linkDevice(false);
    ASSERT_TRUE(waitForReports(2));
    EXPECT_EQ(delegate.reports, (std::vector<std::string>{"updateMainData", "linkDeviceSuccessed"}));
    Codes expected = {127, 4, 44, 73, 74, 76, 45, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85};
    for (int code = 91; code <= 104; ++code) {
        expected.push_back(static_cast<std::uint8_t>(code));
    }
    expected.insert(expected.end(), {127, 4, 44});
    EXPECT_EQ(askedCodes(), expected);
    EXPECT_EQ(recordText(controller->mQAVPJLData().printerData().prnNet18.MachineName), kModelName);
}

TEST_F(ControllerEmulatorTest, JobLogAsksForItsFortyCodes) {
    ASSERT_NO_FATAL_FAILURE(startPrinter("127.0.5.11"));
    controller->receiveJobLog();
    ASSERT_TRUE(waitForReports(1));
    Codes expected;
    for (int code = 16; code <= 35; ++code) expected.push_back(static_cast<std::uint8_t>(code));
    for (int code = 46; code <= 65; ++code) expected.push_back(static_cast<std::uint8_t>(code));
    EXPECT_EQ(askedCodes(), expected);
    EXPECT_EQ(delegate.reports, (std::vector<std::string>{"updateJobLog"}));
}

TEST_F(ControllerEmulatorTest, WhileAReplyIsHeldTheTimerIsDroppedAndTheUserWaits) {
    ASSERT_NO_FATAL_FAILURE(startPrinter("127.0.5.12"));
    printer->holdReplies();
    controller->receiveMainData(0);
    ASSERT_TRUE(printer->waitForRequests(1, kPatience));  // the open's probe, unanswered for now
    ASSERT_TRUE(controller->isRunning());
    controller->receiveMainData(kTimerRefresh);
    controller->receiveMainData(2);
    printer->releaseReplies();
    ASSERT_TRUE(waitForReports(2));
    EXPECT_EQ(delegate.reports, (std::vector<std::string>{"updateMainData", "updateMainData"}));
    EXPECT_EQ(askedCodes(), (Codes{127, 127, 1, 71}));
}

TEST_F(ControllerEmulatorTest, AWriteAskedDuringAPassWaitsForIt) {
    ASSERT_NO_FATAL_FAILURE(startPrinter("127.0.5.13"));
    printer->holdReplies();
    controller->receiveMainData(5);
    ASSERT_TRUE(printer->waitForRequests(1, kPatience));
    auto write = std::async(std::launch::async, [this] { controller->sendCommand(1); });
    EXPECT_EQ(write.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    EXPECT_TRUE(printer->tcpConnections().empty());
    printer->releaseReplies();
    write.get();
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(delegate.reports, (std::vector<std::string>{"updateMainData"}));
    EXPECT_EQ(askedCodes(), (Codes{127, 4, 44, 73, 74, 76, 45}));
    ASSERT_TRUE(waitForRecords(1, 1));
    EXPECT_EQ(recordsTaken(), (std::vector<std::string>{"@KMZ_SET008TESTPAGE008TESTPAGE"}));
}

TEST_F(ControllerEmulatorTest, APrinterThatFallsSilentMidPassEndsItWithoutAReport) {
    ASSERT_NO_FATAL_FAILURE(startPrinter("127.0.5.14"));
    // Slow answers leave time to silence the printer once block 1 has been asked
    // for. A test thread held up for longer than that misses the moment; such a
    // pass shows it (a block after 1 was answered) and the pass is run again.
    constexpr int kAttempts = 3;
    bool silencedInTime = false;
    for (int attempt = 0; attempt < kAttempts && !silencedInTime; ++attempt) {
        lumetor::emulator::LinkFaults faults;
        faults.replyDelay = std::chrono::milliseconds(150);
        printer->setFaults(faults);
        printer->clearLogs();
        const std::size_t reportsBefore = delegate.reports.size();
        controller->receiveMainData(4);
        ASSERT_TRUE(main.runUntil(
            [&] {
                const Codes asked = askedCodes();
                return std::find(asked.begin(), asked.end(), std::uint8_t{1}) != asked.end();
            },
            kPatience));
        faults.silent = true;
        printer->setFaults(faults);
        ASSERT_TRUE(main.runUntil([&] { return !controller->isRunning(); }, kPatience));
        main.runPending();

        Codes asked;
        bool askedForOne = false;
        bool answeredAfterOne = false;
        for (const auto& request : printer->requests()) {
            if (request.bytes.empty() || request.bytes[0] == kProbeCode) {
                continue;
            }
            answeredAfterOne = answeredAfterOne || (askedForOne && request.answered);
            askedForOne = askedForOne || request.bytes[0] == 1;
            asked.push_back(request.bytes[0]);
        }
        if (answeredAfterOne) {
            continue;  // silenced too late: this pass proves nothing
        }
        silencedInTime = true;
        EXPECT_EQ(delegate.reports.size(), reportsBefore);
        // Block 1 is still answered; block 2 is asked for three calls in all, then the pass ends.
        EXPECT_EQ(asked, (Codes{127, 1, 2, 2, 2}));
    }
    EXPECT_TRUE(silencedInTime) << "the printer was never silenced between blocks 1 and 2";
    EXPECT_EQ(recordText(controller->mQAVPJLData().printerData().prnNet18.MachineName), "");
}

TEST_F(ControllerEmulatorTest, CommandAndSettingRecordsReachThePrinterAndAReReadShowsTheChange) {
    ASSERT_NO_FATAL_FAILURE(startPrinter("127.0.5.15"));
    controller->sendCommand(0);
    controller->sendCommand(9);

    controller->receiveDataFor(TabId::System);
    PrintSettingInfo* edited = controller->fresshPrintSettingData();
    edited->prnSystem.wCopies = 7;
    edited->prnSystem.LanguageSetting = 3;
    setRecordText(edited->prnNet19.MachineComment, "Hall printer");
    edited->prnNet19.ImageDensity = 0xFE;
    controller->sendDataOf(TabId::System);
    ASSERT_TRUE(waitForRecords(2, 15));

    const auto records = lumetor::emulator::receivedSettingRecords(*printer);
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records[0].raw, "@KMZ_SET008TESTPAGE008SELFTEST");
    const auto& system = records.back();
    EXPECT_FALSE(system.broken);
    ASSERT_EQ(system.entries.size(), 15u);
    EXPECT_EQ(system.entries[2].name, "COPIES");
    EXPECT_EQ(system.entries[2].value, "7");
    EXPECT_EQ(system.entries[10].value, "GERMAN");
    EXPECT_EQ(system.applied.size(), 15u);

    controller->receiveDataFor(TabId::System);
    const PrintSettingInfo reread = controller->mQAVPJLData().printerData();
    EXPECT_EQ(reread.prnSystem.wCopies, 7);
    EXPECT_EQ(reread.prnSystem.LanguageSetting, 3);
    EXPECT_EQ(recordText(reread.prnNet19.MachineComment), "Hall printer");
    EXPECT_EQ(reread.prnNet19.ImageDensity, 0xFE);
    ASSERT_FALSE(notifications.empty());
    EXPECT_EQ(notifications.back().second, "3");
}

TEST_F(ControllerEmulatorTest, TheDebugLogOfARunHoldsNoSecretValue) {
    const lumetor::testing::ScratchFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const auto switchFile = folder.path() / "switch";
    const auto logFile = folder.path() / "log";
    std::ofstream(switchFile).put('\n');
    ASSERT_TRUE(lumetor::zentrel::setDebugLogPaths(switchFile.c_str(), logFile.c_str()));

    ASSERT_NO_FATAL_FAILURE(startPrinter("127.0.5.16"));
    PrintSettingInfo* edited = controller->fresshPrintSettingData();
    const std::vector<std::string> secrets = {"Wd-S3cret-1", "Sm-S3cret-2", "Wp-S3cret-3", "Wk-S3cret-4",
                                              "Px-S3cret-5", "Ad-S3cret",   "Sn-S3cret-6"};
    setRecordText(edited->prnNet23.WifiDirectPassword, secrets[0]);
    setRecordText(edited->prnNet7.SMTPpassWord, secrets[1]);
    setRecordText(edited->prnNet41.WPAPass1, secrets[2]);
    setRecordText(edited->prnNet43.WEPKey, secrets[3]);
    setRecordText(edited->prnNet49.HTTPAutPass, secrets[4]);
    setRecordText(edited->prnNet2.AdminAccessCode, secrets[5].substr(0, 8));
    setRecordText(edited->prnNet6.SNMPCmName, secrets[6]);
    setRecordText(edited->prnNet41.SSID, "Visible-SSID");
    edited->prnNet41.ConfigMethod = 1;
    setRecordText(edited->prnNet44.PINCode, "98765432");
    for (const TabId tab : {TabId::Network1, TabId::Network2, TabId::Wireless, TabId::Remote, TabId::AdminAccessCode}) {
        controller->sendDataOf(tab);
    }
    controller->WPSConnect();
    ASSERT_TRUE(waitForRecords(6, 3));

    std::stringstream log;
    log << std::ifstream(logFile).rdbuf();
    const std::string text = log.str();
    EXPECT_NE(text.find("Going to set command:"), std::string::npos);
    EXPECT_NE(text.find("Visible-SSID"), std::string::npos);  // the log is there and readable
    for (const std::string& secret : secrets) {
        EXPECT_EQ(text.find(secret.substr(0, 8)), std::string::npos) << secret;
    }
    EXPECT_EQ(text.find("98765432"), std::string::npos);
    // The printer did get the secrets.
    const auto records = recordsTaken();
    EXPECT_NE(records[2].find(secrets[2]), std::string::npos);
}
