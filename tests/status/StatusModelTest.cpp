#include "QAVPJLData.h"
#include "StatusBlocks.h"
#include "Utf8Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using namespace blocks;

constexpr const char* kInfoPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>StatusTable</key><array>
    <dict><key>MainStatus</key><integer>1</integer><key>SubStatus</key><integer>-1</integer>
          <key>StringID</key><string>IDS_READY</string><key>StatusCode</key><integer>10001</integer></dict>
    <dict><key>MainStatus</key><integer>2</integer><key>SubStatus</key><integer>-1</integer>
          <key>StringID</key><string>IDS_PRINTING</string><key>StatusCode</key><integer>10014</integer>
          <key>SetPrintingStatus</key><true/></dict>
    <dict><key>MainStatus</key><integer>5</integer><key>SubStatus</key><integer>1</integer>
          <key>StringID</key><string>IDS_COVER</string><key>StatusCode</key><integer>40317</integer></dict>
  </array>
  <key>PaperType</key><array><string>IDS_MEDIA_0</string><string>IDS_PLAIN</string><string>IDS_THICK</string></array>
</dict></plist>)";

class StatusModel : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lumetor-status-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        dir_ = pattern;
        std::ofstream(dir_ / "Info.plist") << kInfoPlist;
        bundle_ = std::make_unique<platform::Bundle>(dir_);
        center_.addObserver(kDeviceChangedNotification, [this](const platform::Notification&) { ++deviceChanges_; });
        model_ = std::make_unique<QAVPJLData>(StatusModelEnvironment{bundle_.get(), texts(), &center_});
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    static l10n::Localizer texts() {
        return l10n::tableLocalizer({{"IDS_READY", "Ready"}, {"IDS_PRINTING", "Printing"}, {"IDS_NLEVEL", "Level"},
                                     {"IDS_WARNING_USBDEV", "USB warning"}, {"IDS_MB", "MB"}});
    }
    // A general status block of device type 2 (the magic says which).
    static StatusBlock general(std::string_view magic = "GDIZ") { return StatusBlock(magic, kGeneral); }
    void file(const StatusBlock& block) { model_->parseUDPData(block.data()); }
    void fileAndPrepare(const StatusBlock& block) {
        file(block);
        model_->prepareMainUIData();
    }
    static std::string value(const StatusTable& table, const std::string& item, const char* column = "information") {
        for (const auto& row : table) {
            if (row.at("item") == item) {
                const auto it = row.find(column);
                return it == row.end() ? "<none>" : it->second;
            }
        }
        return "<no row>";
    }
    static std::vector<std::string> items(const StatusTable& table) {
        std::vector<std::string> names;
        for (const auto& row : table) names.push_back(row.at("item"));
        return names;
    }

    std::filesystem::path dir_;
    std::unique_ptr<platform::Bundle> bundle_;
    platform::ManualMainThread main_;
    platform::NotificationCenter center_{main_};
    int deviceChanges_ = 0;
    std::unique_ptr<QAVPJLData> model_;
};

TEST_F(StatusModel, StartsEmptyAndShowsPowerOffWithoutAHandler) {
    EXPECT_EQ(model_->deviceType(), 0);
    EXPECT_EQ(model_->marketingArea(), -1);
    EXPECT_EQ(model_->stringHandler(), nullptr);
    model_->prepareMainUIData();
    EXPECT_EQ(model_->displayText(), "IDS_STSPOWEROFF\n\n");
    EXPECT_EQ(model_->QAVStatusCode(), 0);
    EXPECT_EQ(model_->infoID(), "");
    EXPECT_EQ(model_->baseImageByCode(), "base_qavz.png");
    EXPECT_EQ(model_->trayImageInstalled(), std::nullopt);
    EXPECT_EQ(model_->extraImageByCode(), std::nullopt);
    EXPECT_EQ(model_->paperTypeString(1), "");
    EXPECT_EQ(model_->PrinterModel(), 0);
    EXPECT_EQ(model_->engineType(), "QAVP");
}

TEST_F(StatusModel, DeviceTypeChangeLoadsTheTablesAndNotifiesOnce) {
    file(StatusBlock("PCLR", 5));
    EXPECT_EQ(model_->deviceType(), 0);
    EXPECT_EQ(model_->stringHandler(), nullptr);

    file(StatusBlock("GDIF", 15));  // a code without a member still switches the type
    EXPECT_EQ(model_->deviceType(), 2);
    ASSERT_NE(model_->stringHandler(), nullptr);
    EXPECT_EQ(model_->paperTypeString(2), "IDS_THICK");
    file(general("GDIZ"));
    EXPECT_EQ(deviceChanges_, 1);

    const StringHandler* before = model_->stringHandler();
    file(StatusBlock("PCLF", kSystem));
    EXPECT_EQ(model_->deviceType(), 1);
    EXPECT_EQ(deviceChanges_, 2);
    EXPECT_NE(model_->stringHandler(), before);  // a new handler for the new type
}

TEST_F(StatusModel, WithoutInfoPlistNoHandlerIsMade) {
    std::filesystem::remove(dir_ / "Info.plist");
    platform::Bundle empty(dir_);
    QAVPJLData model(StatusModelEnvironment{&empty, texts(), &center_});
    model.parseUDPData(general().data());
    EXPECT_EQ(model.deviceType(), 2);
    EXPECT_EQ(model.stringHandler(), nullptr);
    EXPECT_EQ(deviceChanges_, 1);
}

TEST_F(StatusModel, StatusTextWarningsAndCodes) {
    const struct {
        std::uint8_t main, sub;
        bool usbWarning;
        const char* text;
        int statusCode, printingCode;
    } cases[] = {
        {1, 0, false, "Ready\n\n", 10001, 0},
        {1, 3, true, "Ready\n\nUSB warning", 10607, 0},
        {2, 1, true, "Printing\n\nUSB warning", 10607, 10014},
        {2, 2, true, "Printing\n\n", 10014, 10014},  // no warnings while printing past sub status 1
        {5, 1, true, "IDS_COVER\n\n", 40317, 0},     // nor in an error state
        {0, 0, true, "IDS_STSPOWEROFF\n\n", 90001, 0},
    };
    for (const auto& c : cases) {
        auto block = general().u8(kMainStatus, c.main).u8(kSubStatus, c.sub);
        if (c.usbWarning) block.bit(kWarnFlags, 0);
        fileAndPrepare(block);
        EXPECT_EQ(model_->displayText(), c.text) << int(c.main) << "/" << int(c.sub);
        EXPECT_EQ(model_->QAVStatusCode(), c.statusCode) << int(c.main) << "/" << int(c.sub);
        EXPECT_EQ(model_->QAVPrintingCode(), c.printingCode) << int(c.main) << "/" << int(c.sub);
        EXPECT_EQ(model_->getRawStatus(), c.main * 256 + c.sub);
    }
}

TEST_F(StatusModel, TonerRowTextAndLevel) {
    const struct {
        std::uint8_t level, endMode, refill;
        bool irregular;
        const char* text;
        int tonerLevel;
    } cases[] = {
        {10, 1, 0, false, "IDS_NEAREND", 1}, {25, 1, 0, false, "Level 2", 2}, {50, 1, 0, false, "Level 3", 3},
        {75, 1, 0, false, "Level 4", 4},     {100, 1, 0, false, "Level 5", 5}, {60, 1, 0, false, "IDS_END", 0},
        {0, 1, 0, false, "IDS_END", 0},      {100, 0, 1, false, "***", 0},     {50, 0, 0, false, "Level 3", 3},
        {50, 1, 0, true, "", 0},             {100, 0, 1, true, "", 0},
    };
    for (const auto& c : cases) {
        auto block = general().u8(kTonerK, c.level).u8(kTonerEndMode, c.endMode).u8(kRefill, c.refill);
        if (c.irregular) block.bit(kTonerFlags, 0);
        fileAndPrepare(block);
        ASSERT_EQ(model_->tonerTableArray().size(), 1u);
        EXPECT_EQ(value(model_->tonerTableArray(), "IDS_LV_BLACK", "statusString"), c.text) << int(c.level);
        EXPECT_EQ(model_->KTonerLevel(), c.tonerLevel) << int(c.level);
    }
}

TEST_F(StatusModel, TrayRowsAndTrayStatus) {
    auto block = general().bit(kTrayFlags, 4).u8(kBypassSize, 126).u8(kTray1Size, 9).u8(kTray2Size, 2)
                     .u8(kBypassType, 2).u8(kTray1Type, 1).u8(kTray2Type, 9);
    fileAndPrepare(block);
    EXPECT_EQ(items(model_->inputTrayTableArray()), (std::vector<std::string>{"IDS_TRAYMP", "IDS_TRAY1"}));
    EXPECT_EQ(value(model_->inputTrayTableArray(), "IDS_TRAYMP", "status"), "IDS_COMMON_EMPTY");
    EXPECT_EQ(value(model_->inputTrayTableArray(), "IDS_TRAYMP", "size"), "IDS_FS");
    EXPECT_EQ(value(model_->inputTrayTableArray(), "IDS_TRAYMP", "mediaType"), "IDS_THICK");
    EXPECT_EQ(value(model_->inputTrayTableArray(), "IDS_TRAY1", "status"), "IDS_COMMON_NOTEMPTY");
    EXPECT_EQ(value(model_->inputTrayTableArray(), "IDS_TRAY1", "size"), "IDS_A4");
    EXPECT_EQ(model_->trayStatusAtIndex(2), "IDS_COMMON_EMPTY");  // no tray 2: the bypass's
    EXPECT_EQ(model_->trayStatusAtIndex(3), std::nullopt);

    fileAndPrepare(block.bit(kInstallFlags, 4));
    ASSERT_EQ(model_->inputTrayTableArray().size(), 3u);
    EXPECT_EQ(value(model_->inputTrayTableArray(), "IDS_TRAY2", "size"), "");         // unknown size code
    EXPECT_EQ(value(model_->inputTrayTableArray(), "IDS_TRAY2", "mediaType"), "IDS_PLAIN");  // outside the list
    EXPECT_EQ(model_->trayStatusAtIndex(2), "IDS_COMMON_NOTEMPTY");
    EXPECT_EQ(model_->trayImageInstalled(), "tray2_qavz_p.png");
}

TEST_F(StatusModel, SuppliesRowsFollowTheLifeDisplayAndDeviceType) {
    const auto system = StatusBlock("GDIZ", kSystem).u8(kFuser, 25).u8(kTransfer, 10).u8(kFeed, 30).u8(kWaste, 0);
    file(system);
    fileAndPrepare(general());
    EXPECT_TRUE(model_->suppliesTableArray().empty());
    EXPECT_EQ(model_->FuserUnitPercent(), 25);
    EXPECT_EQ(model_->TransferUnitPercent(), 10);
    EXPECT_EQ(model_->PaperFeedUnitPercent(), 0);  // 30 is no level code

    file(StatusBlock("GDIZ", kNet25).u8(kEMLifeDisp, 1));
    model_->prepareMainUIData();
    const auto& supplies = model_->suppliesTableArray();
    EXPECT_EQ(items(supplies), (std::vector<std::string>{"IDS_LV_FUSERUNIT", "IDS_LV_TRANSFERUNIT",
                                                         "IDS_LV_PAPERFEEDUNIT", "IDS_LV_WASTETONER"}));
    EXPECT_EQ(value(supplies, "IDS_LV_FUSERUNIT", "status"), "IDS_WTEMPTY");
    EXPECT_EQ(value(supplies, "IDS_LV_TRANSFERUNIT", "status"), "IDS_DEVICENEAREND");
    EXPECT_EQ(value(supplies, "IDS_LV_PAPERFEEDUNIT", "status"), "IDS_DEVICEEND");
    EXPECT_EQ(value(supplies, "IDS_LV_WASTETONER", "status"), "IDS_FULL");

    file(StatusBlock("PCLF", kGeneral));  // device type 1 has no waste-toner row
    model_->prepareMainUIData();
    EXPECT_EQ(model_->suppliesTableArray().size(), 3u);
}

TEST_F(StatusModel, SystemRowsWithPageDescriptionLanguages) {
    file(StatusBlock("PCLF", kSystem).bytes(kSystemVersion, "V1.02.03").u16(kMemory, 256));
    file(StatusBlock("PCLF", kNet12).bytes(kVersionText, "PCL 5e 1.0"));
    file(StatusBlock("PCLF", kNet13).bytes(kVersionText, "PCL XL 2.0"));
    file(StatusBlock("PCLF", kNet14).bytes(kVersionText, "PS3 3.0"));
    file(StatusBlock("PCLF", kNet18).bytes(kNameText, "ORVAN LM 530SN"));
    const struct {
        const char* magic;
        std::uint8_t pdl;
        std::vector<std::string> rows;
    } cases[] = {
        {"PCLF", 0, {"IDS_COMMON_MODELNAME", "IDS_COMMON_SYSTEMVER", "IDS_COMMON_MEMORYSIZE"}},
        {"PCLF", 1, {"IDS_COMMON_MODELNAME", "IDS_COMMON_SYSTEMVER", "IDS_COMMON_MEMORYSIZE", "IDS_COMMON_PCL5E",
                     "IDS_COMMON_PCLXL"}},
        {"PCLF", 2, {"IDS_COMMON_MODELNAME", "IDS_COMMON_SYSTEMVER", "IDS_COMMON_MEMORYSIZE", "IDS_COMMON_PCL5E",
                     "IDS_COMMON_PCLXL", "IDS_COMMON_PS3"}},
        {"GDIZ", 2, {"IDS_COMMON_MODELNAME", "IDS_COMMON_SYSTEMVER", "IDS_COMMON_MEMORYSIZE"}},
    };
    for (const auto& c : cases) {
        fileAndPrepare(StatusBlock(c.magic, kGeneral).u8(kPDLMenu, c.pdl));
        EXPECT_EQ(items(model_->systemTableArray()), c.rows) << c.magic << int(c.pdl);
    }
    fileAndPrepare(StatusBlock("PCLF", kGeneral).u8(kPDLMenu, 2));
    const auto& system = model_->systemTableArray();
    EXPECT_EQ(value(system, "IDS_COMMON_MODELNAME"), "ORVAN LM 530SN");
    EXPECT_EQ(value(system, "IDS_COMMON_SYSTEMVER"), "V1.02.03");
    EXPECT_EQ(value(system, "IDS_COMMON_MEMORYSIZE"), "256 MB");
    EXPECT_EQ(value(system, "IDS_COMMON_PS3"), "PS3 3.0");
}

TEST_F(StatusModel, CountersAndThePowerOffClearing) {
    file(StatusBlock("GDIZ", kSystem).u32(kTotalCounter, 1234).u32(kColourCounter, 0xFFFFFFFF));
    file(StatusBlock("GDIZ", kInput).u32(kDuplexCounter, 56));
    file(StatusBlock("GDIZ", kConfig).u32(kMonoCounter, 0));
    fileAndPrepare(general().u8(kModelType, 5).u8(kMarketByte, (3 << 3) | (2 << 6)).u8(kBrand, 1)
                       .bit(kInstallFlags, 4).u8(kMainStatus, 1));
    const auto& counters = model_->pageCounterTableArray();
    EXPECT_EQ(items(counters), (std::vector<std::string>{"IDS_COUNTER_TOTAL", "IDS_COUNTER_DUPLEX",
                                                         "IDS_LV_BLACKANDWHITE", "IDS_COMMON_FULLCOLOR"}));
    EXPECT_EQ(value(counters, "IDS_COUNTER_TOTAL"), "1234");
    EXPECT_EQ(value(counters, "IDS_COUNTER_DUPLEX"), "56");
    EXPECT_EQ(value(counters, "IDS_LV_BLACKANDWHITE"), "0");
    EXPECT_EQ(value(counters, "IDS_COMMON_FULLCOLOR"), "");
    EXPECT_EQ(model_->marketingArea(), 3);
    EXPECT_EQ(model_->infoID(), "LM 530SN");

    const StringHandler* handler = model_->stringHandler();
    model_->clearExistingData();
    for (const auto& row : model_->pageCounterTableArray()) EXPECT_EQ(row.at("information"), "") << row.at("item");
    const auto record = model_->printerData();
    EXPECT_EQ(record.NormalUse.ModelInfo(), 2);
    EXPECT_EQ(record.NormalUse.BrandID, 1);
    EXPECT_EQ(record.NormalUse.Tray2Install(), 1);
    EXPECT_EQ(record.NormalUse.bPrinterStatus, 0);
    EXPECT_EQ(model_->marketingArea(), 0);
    EXPECT_EQ(model_->printerAB(), 0);
    EXPECT_EQ(model_->deviceType(), 2);
    EXPECT_EQ(model_->stringHandler(), handler);
    EXPECT_EQ(model_->QAVStatusCode(), 90001);
    EXPECT_EQ(model_->inputTrayTableArray().size(), 3u);

    file(StatusBlock("PCLF", kGeneral));  // device type 1: two counters only
    model_->prepareMainUIData();
    EXPECT_EQ(model_->pageCounterTableArray().size(), 2u);
}

TEST_F(StatusModel, NetworkRowsAndStrictUtf8) {
    file(StatusBlock("GDIZ", kNet1).bytes(kIP, std::string_view("\xC0\x00\x02\x0A", 4)).bytes(kMask, std::string_view("\xFF\xFF\xFF\x00", 4))
             .bytes(kMAC, std::string_view("\x00\x1B\xA9\x0A\x0B\x0C", 6)));
    file(StatusBlock("GDIZ", kNet18).bytes(kNameText, "Drucker-\xC3\xBC"));
    file(StatusBlock("GDIZ", kNet19).bytes(kNameText, "bad \xC3"));  // cut inside a character
    file(StatusBlock("GDIZ", kNet27).bytes(kNameText, "2001:db8::10"));
    file(StatusBlock("GDIZ", kNet28).bytes(kNameText, "\xED\xA0\x80"));  // a surrogate
    file(StatusBlock("GDIZ", kNet40).bytes(kWifiMAC, "\xAA\xBB\xCC\xDD\xEE\xFF"));
    fileAndPrepare(general());
    const auto& network = model_->networkTableArray();
    EXPECT_EQ(items(network), (std::vector<std::string>{"IDS_COMMON_MACHINENAME", "IDS_COMMON_MACHINECOMMENT",
                                                        "IDS_COMMON_IPADDRESS", "IDS_COMMON_SUBNETMASK",
                                                        "IDS_COMMON_MACADDRESS", "IDS_IPV6_ ADDRESSDHCP",
                                                        "IDS_IPV6_STATELESSADDRESS", "IDS_IPV6_LINKLOCALADDRESS"}));
    EXPECT_EQ(value(network, "IDS_COMMON_MACHINENAME"), "Drucker-\xC3\xBC");
    EXPECT_EQ(value(network, "IDS_COMMON_MACHINECOMMENT"), "<none>");
    EXPECT_EQ(value(network, "IDS_COMMON_IPADDRESS"), "192.0.2.10");
    EXPECT_EQ(value(network, "IDS_COMMON_SUBNETMASK"), "255.255.255.0");
    EXPECT_EQ(value(network, "IDS_COMMON_MACADDRESS"), "00-1B-A9-0A-0B-0C");
    EXPECT_EQ(value(network, "IDS_IPV6_ ADDRESSDHCP"), "2001:db8::10");
    EXPECT_EQ(value(network, "IDS_IPV6_STATELESSADDRESS"), "<none>");
    EXPECT_EQ(value(network, "IDS_IPV6_LINKLOCALADDRESS"), "");

    file(StatusBlock("GDIZ", kNet19).u8(kActiveInterface, 1));  // wireless: its MAC address
    model_->prepareMainUIData();
    EXPECT_EQ(value(model_->networkTableArray(), "IDS_COMMON_MACADDRESS"), "AA-BB-CC-DD-EE-FF");
}

StatusBlock job(std::uint8_t entry, std::uint16_t status, std::string_view user, std::string_view file,
                std::uint32_t time, std::uint16_t pages) {
    return StatusBlock("GDIZ", static_cast<std::uint8_t>(kJobFirst + entry)).u16(kJobStatus, status)
        .bytes(kUserName, user).bytes(kFileName, file).u32(kJobTime, time).u16(kPages, pages);
}

TEST_F(StatusModel, JobLogNewestFirstUpToTheFirstEmptyEntry) {
    file(job(0, 2, "alice", "report", 1700000000, 3));  // 2023-11-14 22:13:20 UTC
    file(StatusBlock("GDIZ", kJobNameFirst).bytes(kJobName, ".pdf"));
    file(job(1, 1, "", "\xFF\xFE", 0, 1));
    file(job(2, 0, "carol", "ignored", 1, 1));  // empty entry: the list ends here
    file(job(3, 4, "dave", "after the end", 1, 1));
    model_->prepareJobLogUIData();
    const auto& log = model_->jobLogTableArray();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].at("UserName"), "---");
    EXPECT_EQ(log[0].at("FileName"), "---");
    EXPECT_EQ(log[0].at("StartDate"), "---");
    EXPECT_EQ(log[0].at("JobStatus"), "IDS_CANCELLED");
    EXPECT_EQ(log[1].at("UserName"), "alice");
    EXPECT_EQ(log[1].at("FileName"), "report.pdf");
    EXPECT_EQ(log[1].at("StartDate"), "2023/11/14 22:13:20");
    EXPECT_EQ(log[1].at("PageNumber"), "3");
    EXPECT_EQ(log[1].at("JobStatus"), "IDS_COMPLETED");
}

TEST_F(StatusModel, JobStatusTexts) {
    const struct {
        std::uint16_t status;
        const char* text;
    } cases[] = {{1, "IDS_CANCELLED"}, {2, "IDS_COMPLETED"}, {3, "IDS_COMPLETED"},
                 {4, "IDS_PROCESSING"}, {5, "IDS_PRINTERROR"}, {6, nullptr}};
    for (const auto& c : cases) {
        file(job(0, c.status, "u", "f", 1, 1));
        model_->prepareJobLogUIData();
        ASSERT_EQ(model_->jobLogTableArray().size(), 1u);
        const auto& row = model_->jobLogTableArray()[0];
        if (c.text) EXPECT_EQ(row.at("JobStatus"), c.text);
        else EXPECT_EQ(row.count("JobStatus"), 0u);  // listed, without a status text
    }
}

TEST_F(StatusModel, KeyLookups) {
    const std::map<unsigned, std::string> sizes = {{1, "IDS_LETTER"}, {16, "IDS_FS"}, {126, "IDS_FS"},
                                                   {254, "ANYSIZE"}, {255, "IDS_CUSTOMPAPER"}, {2, ""},
                                                   {78, "IDS_A5L"}, {1000, ""}};
    for (const auto& [code, key] : sizes) EXPECT_EQ(model_->paperSizeString(code), key) << code;
    EXPECT_EQ(model_->trayPriorityString(3), "IDS_TRAYMP");
    EXPECT_EQ(model_->trayPriorityString(0), std::nullopt);
    EXPECT_EQ(model_->bypassPriorityString(2), "IDD_CUSTOM_SIZE_TYPE");
    EXPECT_EQ(model_->bypassPriorityString(3), std::nullopt);
    EXPECT_EQ(model_->paperTrayString(4), "TRAY4");
    EXPECT_EQ(model_->paperTrayString(6), "UNKNOWNTRAY");
}

TEST_F(StatusModel, PictureNamesAndModelFollowTheStatus) {
    fileAndPrepare(general().u8(kModelType, 5).u8(kMainStatus, 5).u8(kSubStatus, 1));
    EXPECT_EQ(model_->infoID(), "ORVAN LM 530SN");
    EXPECT_EQ(model_->PrinterModel(), 1);
    EXPECT_EQ(model_->baseImageByCode(), "base_qavz_mf.png");
    EXPECT_EQ(model_->extraImageByCode(), (StatusPicture{"CoverOpen.png", {"back.png", "front.png"}}));
    EXPECT_EQ(model_->getStringForSCCode(90001), "IDS_STSPOWEROFF");
    model_->setStatusCode(90001);
    EXPECT_EQ(model_->extraImageByCode(), (StatusPicture{"Error.png", {}}));
}

TEST(Utf8Text, AcceptsOnlyWellFormedText) {
    const struct {
        std::string_view bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"\xC3\xA9", true},
        {"\xE2\x82\xAC", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xF4\x8F\xBF\xBF", true},
        {"\xC3", false},
        {"\xC0\xAF", false},
        {"\xE0\x80\xAF", false},
        {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false},
        {"\xF5\x80\x80\x80", false},
        {"\x80", false},
        {"\xE2\x82", false},
        {"a\xFF", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}

}  // namespace
