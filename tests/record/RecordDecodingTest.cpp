// Fields read out of filed blocks, with the expected values worked out by hand
// from the byte offsets (little-endian numbers, bits from bit 0).
#include "RecordFixtures.h"
#include "StatusBlockFiling.h"

#include <gtest/gtest.h>

#include <functional>

namespace lumetor::record {

namespace {

// One block and one value expected from it. The reader returns int64_t so that signed bytes and
// full 32-bit unsigned numbers fit the same column: -128 stays negative, and a large counter does
// not turn negative.
struct DecodingCase {
    const char* what;
    Block block;
    std::function<int64_t(const PrintSettingInfo&)> read;
    int64_t expected;
};

// The block code picks the member, and for the job logs also the entry: 20 is entry 4 and 35 is
// entry 19 of JobHistory, since its codes start at 16, while 65 is entry 19 of JobHistory2, which
// starts at 46. Bit fields are worked out from the byte: 0x2A is 00101010, so bit 0 is 0, bits 1-2
// give 1 and bits 3-5 give 5. The PCLR block carries code 9 and still lands in NormalUse. Its
// reader packs two bytes into one number, 2 * 256 + 7 = 0x0207, to check both at once.
const DecodingCase kCases[] = {
    {"counter at record offset 1964", makeBlock("PCLF", 71, {{44, {0x78, 0x56, 0x34, 0x12}}}),
     [](const PrintSettingInfo& r) { return r.prnNet25.UnitPrintCounter; }, 0x12345678},
    {"total page counter", makeBlock("GDIZ", 1, {{44, {0x10, 0x27, 0x00, 0x00}}}),
     [](const PrintSettingInfo& r) { return r.prnSystem.TotalPageCounter; }, 10000},
    {"job-history entry 4 start time", makeBlock("PCLF", 20, {{60, {0x00, 0xF1, 0x53, 0x65}}}),
     [](const PrintSettingInfo& r) { return r.JobHistory[4].JobTime; }, 1700000000},
    {"job-history entry 19 pages", makeBlock("PCLF", 35, {{56, {0x2C, 0x01}}}),
     [](const PrintSettingInfo& r) { return r.JobHistory[19].Pages; }, 300},
    {"signed state byte 0xFF", makeBlock("PCLF", 103, {{57, {0xFF, 0x80}}}),
     [](const PrintSettingInfo& r) { return r.prnNet57.ReferenceFunctionState; }, -1},
    {"signed state byte 0x80", makeBlock("PCLF", 103, {{57, {0xFF, 0x80}}}),
     [](const PrintSettingInfo& r) { return r.prnNet57.RegistrationFunctionState; }, -128},
    {"uint16 port", makeBlock("PCLF", 104, {{32, {0x90, 0x1F}}}),
     [](const PrintSettingInfo& r) { return r.prnNet58.portNo; }, 8080},
    {"uint16 at offset 8 all ones", makeBlock("PCLF", 5, {{8, {0xFF, 0xFF}}}),
     [](const PrintSettingInfo& r) { return r.prnNet2.USBIOTimeOut; }, 65535},
    {"flag byte 0x10: tray 2 installed", makeBlock("PCLF", 127, {{57, {0x10}}}),
     [](const PrintSettingInfo& r) { return r.NormalUse.Tray2Install(); }, 1},
    {"flag byte 0x10: duplex not installed", makeBlock("PCLF", 127, {{57, {0x10}}}),
     [](const PrintSettingInfo& r) { return r.NormalUse.DuplexInstall(); }, 0},
    {"flag byte 0x80: duplex installed", makeBlock("PCLF", 127, {{57, {0x80}}}),
     [](const PrintSettingInfo& r) { return r.NormalUse.DuplexInstall(); }, 1},
    {"byte 9 = 0x2A: Wi-Fi bit clear", makeBlock("PCLF", 127, {{9, {0x2A}}}),
     [](const PrintSettingInfo& r) { return r.NormalUse.WiFiSupport(); }, 0},
    {"byte 9 = 0x2A: two reserved bits", makeBlock("PCLF", 127, {{9, {0x2A}}}),
     [](const PrintSettingInfo& r) { return r.NormalUse.Reserved(); }, 1},
    {"byte 9 = 0x2A: market bits 3-5", makeBlock("PCLF", 127, {{9, {0x2A}}}),
     [](const PrintSettingInfo& r) { return r.NormalUse.MarketInfo(); }, 5},
    {"byte 9 = 0xC1: model bits 6-7", makeBlock("PCLF", 127, {{9, {0xC1}}}),
     [](const PrintSettingInfo& r) { return r.NormalUse.ModelInfo(); }, 3},
    {"alert flags 0x24: low toner", makeBlock("PCLF", 11, {{5, {0x24}}}),
     [](const PrintSettingInfo& r) { return r.prnNet8.lowToner(); }, 1},
    {"alert flags 0x24: jammed", makeBlock("PCLF", 11, {{5, {0x24}}}),
     [](const PrintSettingInfo& r) { return r.prnNet8.jammed(); }, 1},
    {"alert flags 0x24: no paper", makeBlock("PCLF", 11, {{5, {0x24}}}),
     [](const PrintSettingInfo& r) { return r.prnNet8.noPaper(); }, 0},
    {"alert 2 flags 0x81: service requested", makeBlock("PCLF", 12, {{5, {0x81}}}),
     [](const PrintSettingInfo& r) { return r.prnNet9.serviceRequested(); }, 1},
    {"alert 2 flags 0x81: low paper", makeBlock("PCLF", 12, {{5, {0x81}}}),
     [](const PrintSettingInfo& r) { return r.prnNet9.lowPaper(); }, 1},
    {"general status as PCLR with another code", makeBlock("PCLR", 9, {{36, {0x02, 0x07}}}),
     [](const PrintSettingInfo& r) { return r.NormalUse.bPrinterStatus * 256 + r.NormalUse.bSubStatus1; }, 0x0207},
    {"wireless status", makeBlock("GDIF", 86, {{46, {7}}}),
     [](const PrintSettingInfo& r) { return r.prnNet40.WifiStatus; }, 7},
    {"second half of the job log, entry 19", makeBlock("PCLF", 65, {{6, {'x'}}}),
     [](const PrintSettingInfo& r) { return r.JobHistory2[19].JobName[0]; }, 'x'},
};

}  // namespace

// Each case starts from a zeroed record, so nothing carries over from the case before. A case that
// expects 0 has a neighbour with the same block that expects another value, which proves that the
// block was filed at all.
TEST(RecordDecoding, HandMadeBlocks) {
    for (const DecodingCase& c : kCases) {
        SCOPED_TRACE(c.what);
        PrintSettingInfo rec{};
        int deviceType = kDeviceTypeUnknown;
        fileStatusBlock(rec, deviceType, c.block.data());
        EXPECT_EQ(c.read(rec), c.expected);
    }
}

TEST(RecordDecoding, BitSettersTouchOnlyTheirBits) {
    PrintSettingInfo rec{};
    rec.NormalUse.flags9 = 0xFF;
    // Writing a field has to clear its old bits first: 0xFF without bits 3-5 is 0xC7, and 2 << 3 =
    // 0x10 makes it 0xD7. Merely OR-ing the value in would leave 0xFF.
    rec.NormalUse.setMarketInfo(2);  // bits 3-5 become 010
    EXPECT_EQ(rec.NormalUse.flags9, 0xD7);
    // 0x0F is cut to 7, so bits 3-5 are all set and 0xD7 becomes 0xFF again.
    rec.NormalUse.setMarketInfo(0x0F);  // only the low three bits count
    EXPECT_EQ(rec.NormalUse.MarketInfo(), 7);
    EXPECT_EQ(rec.NormalUse.flags9, 0xFF);

    rec.prnNet8.flags5 = 0;
    rec.prnNet8.setjammed(1);
    rec.prnNet8.setlowToner(1);
    // Low toner is bit 2 (0x04) and jammed is bit 5 (0x20). Clearing the jam afterwards must leave
    // the toner bit standing.
    EXPECT_EQ(rec.prnNet8.flags5, 0x24);
    rec.prnNet8.setjammed(0);
    EXPECT_EQ(rec.prnNet8.flags5, 0x04);
}

}  // namespace lumetor::record
