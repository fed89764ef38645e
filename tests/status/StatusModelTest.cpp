/*
 * Feeds simulated printer data to the status model, QAVPJLData, and checks the tables, texts,
 * codes and picture names it derives. A test writes fields into state_ at a block's offset plus a
 * field's offset; serve(), or rebuilt() for the job log, passes the blocks to parseUDPData() and
 * has the model rebuild its tables, which are then read by row key. A change to state_ therefore
 * counts after the next serve(). State and model live through a whole test, so later cases inherit
 * what earlier ones wrote. The last test checks the UTF-8 rule by itself.
 */
#include "PrinterDataOffsets.h"
#include "PrinterDataState.h"
#include "QAVPJLData.h"
#include "ScratchFolder.h"
#include "StatusFieldOffsets.h"
#include "Utf8Text.h"

#include <gtest/gtest.h>

#include <fstream>

using lumetor::strings::StatusPicture;
using lumetor::strings::StringHandler;

namespace lumetor::status {

namespace {

using namespace fields;
namespace at = lumetor::emulator::offsets;

// A SubStatus of -1 stands for any sub status: main status 2 finds the printing entry with sub
// status 1 and with 2, while the cover entry needs 5 and 1. SetPrintingStatus marks the entry
// whose code also shows up as the printing code. PaperType is looked up by position, so type 2
// gives IDS_THICK.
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

// A block with only a magic and a code, for codes the printer has no slot for.
std::array<std::uint8_t, 64> bareBlock(std::string_view magic, std::uint8_t code) {
    std::array<std::uint8_t, 64> block{};
    for (std::size_t i = 0; i < 4; ++i) block[i] = static_cast<std::uint8_t>(magic[i]);
    block[4] = code;
    return block;
}

// The model over a small Info.plist, fed from the emulator's printer-data state.
class StatusModel : public ::testing::Test {
protected:
    void SetUp() override {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the Bundle is made over its folder.
        std::ofstream(dir_ / "Info.plist") << kInfoPlist;
        bundle_ = std::make_unique<lumetor::platform::Bundle>(dir_);
        // Registered before the model exists, so deviceChanges_ misses no notification.
        center_.addObserver(kDeviceChangedNotification,
                            [this](const lumetor::platform::Notification&) { ++deviceChanges_; });
        model_ = std::make_unique<QAVPJLData>(StatusModelEnvironment{bundle_.get(), texts(), &center_});
        state_.setMagic("GDIZ");
    }
    // A key without an entry here comes back as itself; that is why many expected texts are keys,
    // such as IDS_COVER.
    static lumetor::platform::Localizer texts() {
        return lumetor::platform::tableLocalizer({{"IDS_READY", "Ready"},
                                                  {"IDS_PRINTING", "Printing"},
                                                  {"IDS_NLEVEL", "Level"},
                                                  {"IDS_WARNING_USBDEV", "USB warning"},
                                                  {"IDS_MB", "MB"}});
    }
    // A failed ASSERT in these helpers returns from the helper, not from the test: the test fails
    // but runs on with the field unwritten.
    void number(std::size_t member, std::size_t offset, std::size_t width, std::uint32_t value) {
        ASSERT_TRUE(state_.setNumber(member + offset, width, value));
    }
    // Passing false writes a 0, which loops need to take back a flag set by an earlier case.
    void flag(std::size_t member, std::size_t offset, unsigned bit, bool on = true) {
        ASSERT_TRUE(state_.setBits(member + offset, bit, 1, on ? 1 : 0));
    }
    void text(std::size_t member, std::size_t offset, std::size_t width, std::string_view value) {
        ASSERT_TRUE(state_.setText(member + offset, width, value));
    }
    void bytes(std::size_t member, std::size_t offset, std::initializer_list<std::uint8_t> value) {
        ASSERT_TRUE(state_.setBytes(member + offset, std::span<const std::uint8_t>(value.begin(), value.size())));
    }
    // Files every block the printer serves, then rebuilds the tables.
    void serve(std::string_view magic = "GDIZ") {
        // The magic goes in before the blocks are handed over because the model takes its device
        // type from it.
        state_.setMagic(magic);
        for (const auto& [code, block] : state_.blocks()) model_->parseUDPData(block.data());
        model_->prepareMainUIData();
    }
    // Keeps three results apart: no such row, a row without the column, and a column with empty
    // text, which comes back as an empty string.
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

    // Order matters here: dir_ refers into scratch_, center_ takes main_, and model_ comes after
    // the bundle and the centre it was given, so it is destroyed before them.
    lumetor::testing::ScratchFolder scratch_;
    const std::filesystem::path& dir_ = scratch_.path();
    std::unique_ptr<lumetor::platform::Bundle> bundle_;
    lumetor::platform::ManualMainThread main_;
    lumetor::platform::NotificationCenter center_{main_};
    int deviceChanges_ = 0;
    std::unique_ptr<QAVPJLData> model_;
    lumetor::emulator::PrinterDataState state_;
};

TEST_F(StatusModel, StartsEmptyAndShowsPowerOffWithoutAHandler) {
    EXPECT_EQ(model_->deviceType(), 0);
    EXPECT_EQ(model_->marketingArea(), -1);
    EXPECT_EQ(model_->stringHandler(), nullptr);
    model_->prepareMainUIData();
    EXPECT_EQ(model_->displayText(), "IDS_STSPOWEROFF\n\n");
    // Without a handler the code is 0; main status 0 gives 90001 in the tests that have one.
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
    model_->parseUDPData(bareBlock("PCLR", 5).data());
    EXPECT_EQ(model_->deviceType(), 0);
    EXPECT_EQ(model_->stringHandler(), nullptr);

    model_->parseUDPData(bareBlock("GDIF", 15).data());  // a code without a member still switches the type
    EXPECT_EQ(model_->deviceType(), 2);
    ASSERT_NE(model_->stringHandler(), nullptr);
    EXPECT_EQ(model_->paperTypeString(2), "IDS_THICK");
    serve("GDIZ");
    // GDIF and GDIZ both mean type 2, so serving the second is no change and the count stays at 1.
    EXPECT_EQ(deviceChanges_, 1);

    const StringHandler* before = model_->stringHandler();
    serve("PCLF");
    EXPECT_EQ(model_->deviceType(), 1);
    EXPECT_EQ(deviceChanges_, 2);
    EXPECT_NE(model_->stringHandler(), before);  // a new handler for the new type
}

TEST_F(StatusModel, WithoutInfoPlistNoHandlerIsMade) {
    std::filesystem::remove(dir_ / "Info.plist");
    lumetor::platform::Bundle empty(dir_);
    model_ = std::make_unique<QAVPJLData>(StatusModelEnvironment{&empty, texts(), &center_});
    // The type still changes and observers are still told, although there is no file to build the
    // handler from.
    serve();
    EXPECT_EQ(model_->deviceType(), 2);
    EXPECT_EQ(model_->stringHandler(), nullptr);
    EXPECT_EQ(deviceChanges_, 1);
}

TEST_F(StatusModel, StatusTextWarningsAndCodes) {
    // The text is the status, two line breaks, then the warning. An active warning replaces the
    // status code with 10607 but leaves the printing code alone, as in 2/1: 10607 and 10014. Main
    // status 0 gives 90001 and ignores the warning.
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
        number(at::NormalUse, kMainStatus, 1, c.main);
        number(at::NormalUse, kSubStatus, 1, c.sub);
        flag(at::NormalUse, kWarnFlags, kUsbWarnBit, c.usbWarning);
        serve();
        EXPECT_EQ(model_->displayText(), c.text) << int(c.main) << "/" << int(c.sub);
        EXPECT_EQ(model_->QAVStatusCode(), c.statusCode) << int(c.main) << "/" << int(c.sub);
        EXPECT_EQ(model_->QAVPrintingCode(), c.printingCode) << int(c.main) << "/" << int(c.sub);
        // Main status in the high byte, sub status in the low: 2/1 gives 513.
        EXPECT_EQ(model_->getRawStatus(), c.main * 256 + c.sub);
    }
}

TEST_F(StatusModel, TonerRowTextAndLevel) {
    // With end mode 1 the levels 10, 25, 50, 75 and 100 map to 1 to 5, and another value, such as
    // 60, reads as the end. With end mode 0 the refill byte decides: 1 gives three stars and level
    // 0, while 0 keeps the usual level. The irregular flag goes before both and blanks the text.
    const struct {
        std::uint8_t level, endMode, refill;
        bool irregular;
        const char* text;
        int tonerLevel;
    } cases[] = {
        {10, 1, 0, false, "IDS_NEAREND", 1},
        {25, 1, 0, false, "Level 2", 2},
        {50, 1, 0, false, "Level 3", 3},
        {75, 1, 0, false, "Level 4", 4},
        {100, 1, 0, false, "Level 5", 5},
        {60, 1, 0, false, "IDS_END", 0},
        {0, 1, 0, false, "IDS_END", 0},
        {100, 0, 1, false, "***", 0},
        {50, 0, 0, false, "Level 3", 3},
        {50, 1, 0, true, "", 0},
        {100, 0, 1, true, "", 0},
    };
    for (const auto& c : cases) {
        number(at::NormalUse, kTonerK, 1, c.level);
        number(at::NormalUse, kTonerEndMode, 1, c.endMode);
        number(at::NormalUse, kRefill, 1, c.refill);
        flag(at::NormalUse, kTonerFlags, kIrregularKBit, c.irregular);
        serve();
        ASSERT_EQ(model_->tonerTableArray().size(), 1u);
        EXPECT_EQ(value(model_->tonerTableArray(), "IDS_LV_BLACK", "statusString"), c.text) << int(c.level);
        EXPECT_EQ(model_->KTonerLevel(), c.tonerLevel) << int(c.level);
    }
}

TEST_F(StatusModel, TrayRowsAndTrayStatus) {
    // Tray 2 gets a size and a type from the start but stays out of the table until its install
    // bit is set further down.
    flag(at::NormalUse, kTrayFlags, kBypassEmptyBit);
    number(at::NormalUse, kBypassSize, 1, 126);
    number(at::NormalUse, kTray1Size, 1, 9);
    number(at::NormalUse, kTray2Size, 1, 2);
    number(at::NormalUse, kBypassType, 1, 2);
    number(at::NormalUse, kTray1Type, 1, 1);
    number(at::NormalUse, kTray2Type, 1, 9);
    serve();
    const auto& trays = model_->inputTrayTableArray();
    EXPECT_EQ(items(trays), (std::vector<std::string>{"IDS_TRAYMP", "IDS_TRAY1"}));
    EXPECT_EQ(value(trays, "IDS_TRAYMP", "status"), "IDS_COMMON_EMPTY");
    EXPECT_EQ(value(trays, "IDS_TRAYMP", "size"), "IDS_FS");
    EXPECT_EQ(value(trays, "IDS_TRAYMP", "mediaType"), "IDS_THICK");
    EXPECT_EQ(value(trays, "IDS_TRAY1", "status"), "IDS_COMMON_NOTEMPTY");
    EXPECT_EQ(value(trays, "IDS_TRAY1", "size"), "IDS_A4");
    EXPECT_EQ(model_->trayStatusAtIndex(2), "IDS_COMMON_EMPTY");  // no tray 2: the bypass's
    EXPECT_EQ(model_->trayStatusAtIndex(3), std::nullopt);
    EXPECT_EQ(model_->trayImageInstalled(), std::nullopt);

    // The rest of the data is unchanged, so the third row, tray 2's own status and the tray
    // picture all come from this one bit.
    flag(at::NormalUse, kInstallFlags, kTray2InstallBit);
    serve();
    ASSERT_EQ(model_->inputTrayTableArray().size(), 3u);
    EXPECT_EQ(value(model_->inputTrayTableArray(), "IDS_TRAY2", "size"), "");                // unknown size code
    EXPECT_EQ(value(model_->inputTrayTableArray(), "IDS_TRAY2", "mediaType"), "IDS_PLAIN");  // outside the list
    EXPECT_EQ(model_->trayStatusAtIndex(2), "IDS_COMMON_NOTEMPTY");
    EXPECT_EQ(model_->trayImageInstalled(), "tray2_qavz_p.png");
}

TEST_F(StatusModel, SuppliesRowsFollowTheLifeDisplayAndDeviceType) {
    number(at::prnSystem, kFuser, 1, 25);
    number(at::prnSystem, kTransfer, 1, 10);
    number(at::prnSystem, kFeed, 1, 30);
    number(at::prnSystem, kWaste, 1, 0);
    serve();
    EXPECT_TRUE(model_->suppliesTableArray().empty());
    EXPECT_EQ(model_->FuserUnitPercent(), 25);
    EXPECT_EQ(model_->TransferUnitPercent(), 10);
    EXPECT_EQ(model_->PaperFeedUnitPercent(), 0);  // 30 is no level code

    // Turns the rows on; the percentages could be read without it. The texts follow the level: 25,
    // 10 and the unknown 30 give three different ones, and 30 counts as 0 and so as the end. For
    // waste toner 0 means full.
    number(at::prnNet25, kEMLifeDisp, 1, 1);
    serve();
    const auto& supplies = model_->suppliesTableArray();
    EXPECT_EQ(items(supplies), (std::vector<std::string>{"IDS_LV_FUSERUNIT", "IDS_LV_TRANSFERUNIT",
                                                         "IDS_LV_PAPERFEEDUNIT", "IDS_LV_WASTETONER"}));
    EXPECT_EQ(value(supplies, "IDS_LV_FUSERUNIT", "status"), "IDS_WTEMPTY");
    EXPECT_EQ(value(supplies, "IDS_LV_TRANSFERUNIT", "status"), "IDS_DEVICENEAREND");
    EXPECT_EQ(value(supplies, "IDS_LV_PAPERFEEDUNIT", "status"), "IDS_DEVICEEND");
    EXPECT_EQ(value(supplies, "IDS_LV_WASTETONER", "status"), "IDS_FULL");

    serve("PCLF");  // device type 1 has no waste-toner row
    EXPECT_EQ(model_->suppliesTableArray().size(), 3u);
}

TEST_F(StatusModel, SystemRowsWithPageDescriptionLanguages) {
    text(at::prnSystem, kSystemVersion, 8, "V1.02.03");
    number(at::prnSystem, kMemory, 2, 256);
    text(at::prnNet12, kVersionText, 32, "PCL 5e 1.0");
    text(at::prnNet13, kVersionText, 32, "PCL XL 2.0");
    text(at::prnNet14, kVersionText, 32, "PS3 3.0");
    text(at::prnNet18, kNameText, 32, "ORVAN LM 530SN");
    const std::vector<std::string> base = {"IDS_COMMON_MODELNAME", "IDS_COMMON_SYSTEMVER", "IDS_COMMON_MEMORYSIZE"};
    auto with = [&](std::vector<std::string> more) {
        auto rows = base;
        rows.insert(rows.end(), more.begin(), more.end());
        return rows;
    };
    // Device type 1 lists languages by the menu byte: none for 0, the two PCL rows for 1, PS3 as
    // well for 2. Type 2 shows none even for 2, though the version texts are there.
    const struct {
        const char* magic;
        std::uint8_t pdl;
        std::vector<std::string> rows;
    } cases[] = {
        {"PCLF", 0, base},
        {"PCLF", 1, with({"IDS_COMMON_PCL5E", "IDS_COMMON_PCLXL"})},
        {"PCLF", 2, with({"IDS_COMMON_PCL5E", "IDS_COMMON_PCLXL", "IDS_COMMON_PS3"})},
        {"GDIZ", 2, base},
    };
    for (const auto& c : cases) {
        number(at::NormalUse, kPDLMenu, 1, c.pdl);
        serve(c.magic);
        EXPECT_EQ(items(model_->systemTableArray()), c.rows) << c.magic << int(c.pdl);
    }
    // The loop ends on device type 2, which hides the language rows, so type 1 is served again to
    // read them.
    number(at::NormalUse, kPDLMenu, 1, 2);
    serve("PCLF");
    const auto& system = model_->systemTableArray();
    EXPECT_EQ(value(system, "IDS_COMMON_MODELNAME"), "ORVAN LM 530SN");
    EXPECT_EQ(value(system, "IDS_COMMON_SYSTEMVER"), "V1.02.03");
    EXPECT_EQ(value(system, "IDS_COMMON_MEMORYSIZE"), "256 MB");
    EXPECT_EQ(value(system, "IDS_COMMON_PS3"), "PS3 3.0");
}

TEST_F(StatusModel, CountersAndThePowerOffClearing) {
    number(at::prnSystem, kTotalCounter, 4, 1234);
    // All bits set means no count: it shows as empty text below, whereas a counted 0 shows as 0.
    number(at::prnSystem, kColourCounter, 4, 0xFFFFFFFF);
    number(at::prnInput, kDuplexCounter, 4, 56);
    number(at::prnCfg, kMonoCounter, 4, 0);
    number(at::NormalUse, kModelType, 1, 5);
    number(at::NormalUse, kBrand, 1, 1);
    number(at::NormalUse, kMainStatus, 1, 1);
    // Two fields share this byte: three bits from bit 3 and two from bit 6. Writing the second has
    // to leave the first alone.
    ASSERT_TRUE(state_.setBits(at::NormalUse + kMarketByte, kMarketBit, 3, 3));
    ASSERT_TRUE(state_.setBits(at::NormalUse + kMarketByte, kModelInfoBit, 2, 2));
    flag(at::NormalUse, kInstallFlags, kTray2InstallBit);
    serve();
    const auto& counters = model_->pageCounterTableArray();
    EXPECT_EQ(items(counters), (std::vector<std::string>{"IDS_COUNTER_TOTAL", "IDS_COUNTER_DUPLEX",
                                                         "IDS_LV_BLACKANDWHITE", "IDS_COMMON_FULLCOLOR"}));
    EXPECT_EQ(value(counters, "IDS_COUNTER_TOTAL"), "1234");
    EXPECT_EQ(value(counters, "IDS_COUNTER_DUPLEX"), "56");
    EXPECT_EQ(value(counters, "IDS_LV_BLACKANDWHITE"), "0");
    EXPECT_EQ(value(counters, "IDS_COMMON_FULLCOLOR"), "");
    EXPECT_EQ(model_->marketingArea(), 3);
    // BrandID 1 and ModelInfo 2 give the short name; with both at 0 the same model type 5 gives
    // the longer one, as in the picture test further down.
    EXPECT_EQ(model_->infoID(), "LM 530SN");

    const StringHandler* handler = model_->stringHandler();
    // Clearing zeroes the status and the marketing area and blanks the counters, but keeps model
    // info, brand, the tray 2 install bit, the device type and the handler. With main status 0 the
    // code becomes 90001. The tables are rebuilt without a serve(), and the kept install bit is
    // why three trays remain.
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

    serve("PCLF");  // device type 1: two counters only
    EXPECT_EQ(model_->pageCounterTableArray().size(), 2u);
}

TEST_F(StatusModel, NetworkRowsAndStrictUtf8) {
    bytes(at::prnNet1, kIP, {192, 0, 2, 10});
    bytes(at::prnNet1, kMask, {255, 255, 255, 0});
    bytes(at::prnNet1, kMAC, {0x00, 0x1B, 0xA9, 0x0A, 0x0B, 0x0C});
    text(at::prnNet18, kNameText, 32, "Drucker-\xC3\xBC");
    // Text that is not valid UTF-8 leaves the row in place without its information column, not
    // with part of the text.
    text(at::prnNet19, kNameText, 32, "bad \xC3");  // cut inside a character
    text(at::prnNet27, kNameText, 58, "2001:db8::10");
    text(at::prnNet28, kNameText, 58, "\xED\xA0\x80");  // a surrogate
    bytes(at::prnNet40, kWifiMAC, {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF});
    serve();
    const auto& network = model_->networkTableArray();
    EXPECT_EQ(items(network),
              (std::vector<std::string>{"IDS_COMMON_MACHINENAME", "IDS_COMMON_MACHINECOMMENT", "IDS_COMMON_IPADDRESS",
                                        "IDS_COMMON_SUBNETMASK", "IDS_COMMON_MACADDRESS", "IDS_IPV6_ ADDRESSDHCP",
                                        "IDS_IPV6_STATELESSADDRESS", "IDS_IPV6_LINKLOCALADDRESS"}));
    EXPECT_EQ(value(network, "IDS_COMMON_MACHINENAME"), "Drucker-\xC3\xBC");
    EXPECT_EQ(value(network, "IDS_COMMON_MACHINECOMMENT"), "<none>");
    EXPECT_EQ(value(network, "IDS_COMMON_IPADDRESS"), "192.0.2.10");
    EXPECT_EQ(value(network, "IDS_COMMON_SUBNETMASK"), "255.255.255.0");
    EXPECT_EQ(value(network, "IDS_COMMON_MACADDRESS"), "00-1B-A9-0A-0B-0C");
    // The space is part of the key; the lookup compares it exactly.
    EXPECT_EQ(value(network, "IDS_IPV6_ ADDRESSDHCP"), "2001:db8::10");
    EXPECT_EQ(value(network, "IDS_IPV6_STATELESSADDRESS"), "<none>");
    // This address is never written, so it is empty text: valid, and unlike the rejected one above
    // it has its column.
    EXPECT_EQ(value(network, "IDS_IPV6_LINKLOCALADDRESS"), "");

    number(at::prnNet19, kActiveInterface, 1, 1);  // wireless: its MAC address
    serve();
    EXPECT_EQ(value(model_->networkTableArray(), "IDS_COMMON_MACADDRESS"), "AA-BB-CC-DD-EE-FF");
}

class JobLog : public StatusModel {
protected:
    // An entry is spread over two blocks: status, user, file, time and pages in the history block,
    // the job name in the second, which the table joins to the file name.
    void job(std::size_t entry, std::uint16_t status, std::string_view user, std::string_view file, std::uint32_t time,
             std::uint16_t pages, std::string_view name = {}) {
        const std::size_t first = at::jobHistory(entry);
        number(first, kJobStatus, 2, status);
        text(first, kUserName, 20, user);
        text(first, kFileName, 30, file);
        number(first, kJobTime, 4, time);
        number(first, kPages, 2, pages);
        text(at::jobHistory2(entry), kJobName, 50, name);
    }
    // Returns the model's own table, not a copy, so read it before the next rebuild.
    const StatusTable& rebuilt() {
        for (const auto& [code, block] : state_.blocks()) model_->parseUDPData(block.data());
        model_->prepareJobLogUIData();
        return model_->jobLogTableArray();
    }
};

TEST_F(JobLog, NewestFirstUpToTheFirstEmptyEntry) {
    job(0, 2, "alice", "report", 1700000000, 3, ".pdf");  // 2023-11-14 22:13:20 UTC
    job(1, 1, "", "\xFF\xFE", 0, 1);
    job(2, 0, "carol", "ignored", 1, 1);  // empty entry: the list ends here
    job(3, 4, "dave", "after the end", 1, 1);
    const auto& log = rebuilt();
    // Rows run from the highest entry down: log[0] is entry 1. Entry 3 is filled but lies behind
    // the empty one.
    ASSERT_EQ(log.size(), 2u);
    // Three ways to have nothing to show: an empty user, a file name that is not UTF-8 and a time
    // of 0.
    EXPECT_EQ(log[0].at("UserName"), "---");
    EXPECT_EQ(log[0].at("FileName"), "---");
    EXPECT_EQ(log[0].at("StartDate"), "---");
    EXPECT_EQ(log[0].at("JobStatus"), "IDS_CANCELLED");
    EXPECT_EQ(log[1].at("UserName"), "alice");
    EXPECT_EQ(log[1].at("FileName"), "report.pdf");
    // UTC, whatever the time zone of the machine running the test.
    EXPECT_EQ(log[1].at("StartDate"), "2023/11/14 22:13:20");
    EXPECT_EQ(log[1].at("PageNumber"), "3");
    EXPECT_EQ(log[1].at("JobStatus"), "IDS_COMPLETED");
}

TEST_F(JobLog, StatusTexts) {
    const struct {
        std::uint16_t status;
        const char* text;
    } cases[] = {{1, "IDS_CANCELLED"},  {2, "IDS_COMPLETED"},  {3, "IDS_COMPLETED"},
                 {4, "IDS_PROCESSING"}, {5, "IDS_PRINTERROR"}, {6, nullptr}};
    for (const auto& c : cases) {
        job(0, c.status, "u", "f", 1, 1);
        const auto& log = rebuilt();
        ASSERT_EQ(log.size(), 1u);
        if (c.text) {
            EXPECT_EQ(log[0].at("JobStatus"), c.text);
        } else {
            EXPECT_EQ(log[0].count("JobStatus"), 0u);  // listed, without a status text
        }
    }
}

TEST_F(JobLog, AFullLogListsAllTwentyEntries) {
    // With no empty entry to stop at, the list has to end at the entry count.
    for (std::size_t i = 0; i < at::kJobLogEntries; ++i) job(i, 2, "u", "job" + std::to_string(i), 0, 1);
    const auto& log = rebuilt();
    ASSERT_EQ(log.size(), at::kJobLogEntries);
    EXPECT_EQ(log.front().at("FileName"), "job19");
    EXPECT_EQ(log.back().at("FileName"), "job0");
}

TEST_F(StatusModel, KeyLookups) {
    // No block has been served, so these lookups work without a device type. Two codes, 16 and
    // 126, share a key, and an unknown code such as 2 or 1000 gives empty text.
    const std::map<unsigned, std::string> sizes = {
        {1, "IDS_LETTER"},        {16, "IDS_FS"}, {126, "IDS_FS"}, {254, "ANYSIZE"},
        {255, "IDS_CUSTOMPAPER"}, {2, ""},        {78, "IDS_A5L"}, {1000, ""}};
    for (const auto& [code, key] : sizes) EXPECT_EQ(model_->paperSizeString(code), key) << code;
    // Misses differ by lookup: the priorities return no value, the tray name a placeholder text.
    EXPECT_EQ(model_->trayPriorityString(3), "IDS_TRAYMP");
    EXPECT_EQ(model_->trayPriorityString(0), std::nullopt);
    EXPECT_EQ(model_->bypassPriorityString(2), "IDD_CUSTOM_SIZE_TYPE");
    EXPECT_EQ(model_->bypassPriorityString(3), std::nullopt);
    EXPECT_EQ(model_->paperTrayString(4), "TRAY4");
    EXPECT_EQ(model_->paperTrayString(6), "UNKNOWNTRAY");
}

TEST_F(StatusModel, PictureNamesAndModelFollowTheStatus) {
    number(at::NormalUse, kModelType, 1, 5);
    number(at::NormalUse, kMainStatus, 1, 5);
    number(at::NormalUse, kSubStatus, 1, 1);
    serve();
    EXPECT_EQ(model_->infoID(), "ORVAN LM 530SN");
    EXPECT_EQ(model_->PrinterModel(), 1);
    EXPECT_EQ(model_->baseImageByCode(), "base_qavz_mf.png");
    EXPECT_EQ(model_->extraImageByCode(), (StatusPicture{"CoverOpen.png", {"back.png", "front.png"}}));
    EXPECT_EQ(model_->getStringForSCCode(90001), "IDS_STSPOWEROFF");
    // The data still says 5/1, so the new picture shows that the choice goes by the status code,
    // not by the status bytes.
    model_->setStatusCode(90001);
    EXPECT_EQ(model_->extraImageByCode(), (StatusPicture{"Error.png", {}}));
}

TEST(Utf8Text, AcceptsOnlyWellFormedText) {
    // The rejected rows cover cut-off characters (C3, E2 82), longer forms than needed (C0 AF, E0
    // 80 AF), a surrogate (ED A0 80), values above U+10FFFF (F4 90 80 80, F5 80 80 80), a
    // continuation byte with no lead (80) and FF, which never occurs in UTF-8. F4 8F BF BF is
    // U+10FFFF itself, the highest accepted.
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
    for (const auto& c : cases)
        EXPECT_EQ(lumetor::platform::isValidUtf8(c.bytes), c.valid) << ::testing::PrintToString(c.bytes);
}

}  // namespace

}  // namespace lumetor::status
