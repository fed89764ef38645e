/*
 * Compares the bytes that the command encoders produce, and the fields that the reply parsers
 * return, with byte arrays written out by hand, so that an encoder and a parser with the same
 * mistake cannot hide it from each other. Each parser is also given a buffer one byte short of the
 * record it reads and has to refuse it. The last tests cover the rounding of pixel counts, the
 * copying of a scan request and the sorting of paper sources. Every test builds its own input, so
 * their order does not matter.
 */
#include "ImageScanInfo.h"
#include "ScanRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumetor::scan {
namespace {

// The encoders return arrays of different lengths, such as 8 bytes for a start command and 12 for
// an information query. Copied into vectors, they share one type and fit one table.
template <size_t N>
std::vector<uint8_t> bytesOf(const std::array<uint8_t, N>& a) {
    return {a.begin(), a.end()};
}

TEST(ScannerRecords, CommandsHaveTheirWireBytes) {
    struct Case {
        const char* name;
        std::vector<uint8_t> got;
        std::vector<uint8_t> want;
    };
    // Numbers go out lowest byte first. A value with four different bytes, such as 0x11223344,
    // shows that order in every position, whereas job 7 would not show a swap among its three zero
    // bytes.
    const Case cases[] = {
        {"status", bytesOf(encodeScanCommand(scan_command::Status, 0x11223344)), {1, 0, 0, 0, 0x44, 0x33, 0x22, 0x11}},
        {"get parameters, feeder", bytesOf(encodeGetParameterCommand(2)), {2, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0}},
        {"start, job 7", bytesOf(encodeScanCommand(scan_command::Start, 7)), {4, 0, 0, 0, 7, 0, 0, 0}},
        {"cancel", bytesOf(encodeScanCommand(scan_command::Cancel, 0x0102)), {12, 0, 0, 0, 2, 1, 0, 0}},
        {"job done", bytesOf(encodeScanCommand(scan_command::JobDone, 7)), {13, 0, 0, 0, 7, 0, 0, 0}},
        {"page done", bytesOf(encodeScanCommand(scan_command::PageDone, 7)), {30, 0, 0, 0, 7, 0, 0, 0}},
        {"information query",
         bytesOf(encodeInfoQuery(reinterpret_cast<const uint8_t*>("NETD"), 0xA0B0C0D0)),
         {0x4E, 0x45, 0x54, 0x44, 0x10, 0, 0, 0, 0xD0, 0xC0, 0xB0, 0xA0}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(ScannerRecords, SetParameterCommandLaysOutEveryField) {
    // The sizes need two bytes each, so a truncated field shows: 2556 is 0x09FC and goes out as FC
    // 09, and 3512 is 0x0DB8 and goes out as B8 0D. The top position has four different bytes for
    // the same reason.
    SCAN_SETPARAMETER p;
    p.PaperSource = 2;
    p.ScanMode = 1;
    p.ColorMode = 2;
    p.XResolution = 300;
    p.YResolution = 300;
    p.WidthPixels = 2556;
    p.HeightPixels = 3512;
    p.XPosition = 75;
    p.YPosition = 0x01020304;
    p.BitsPerPixel = 24;
    p.DataFormat = 1;
    const std::vector<uint8_t> want = {
        3,    0,    0, 0, 9,    0,    0, 0,  // command 3, job id 9
        2,    1,    2, 0,                    // source, mode, colour, reserved
        0x2C, 0x01, 0, 0, 0x2C, 0x01, 0, 0,  // 300 x 300 dpi
        0xFC, 0x09, 0, 0, 0xB8, 0x0D, 0, 0,  // 2556 x 3512
        75,   0,    0, 0, 4,    3,    2, 1,  // left, top
        24,   0,    1, 0,                    // bits, colour order, format, reserved
    };
    EXPECT_EQ(bytesOf(encodeSetParameterCommand(9, p)), want);
    // The body without the command and job words must parse back to an equal struct, which ties
    // the parser to the layout just checked.
    const auto body = encodeSetParameter(p);
    EXPECT_EQ(parseSetParameter(body.data(), body.size()), p);
}

TEST(ScannerRecords, RepliesAreReadAtTheirOffsets) {
    // The nines are filler at offsets that no field here may read: a parser that is off by one
    // returns 9 instead of the 2, 0 or 4 expected.
    const uint8_t status[12] = {9, 9, 9, 2, 9, 9, 0, 4, 0x78, 0x56, 0x34, 0x12};
    const auto s = parseScanStatus(status, sizeof status);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Behavior, 2);
    EXPECT_EQ(s->ADFPaperStatus, 0);
    EXPECT_EQ(s->ADFStatus, 4);
    EXPECT_EQ(s->Time, 0x12345678u);

    uint8_t parameters[36] = {};
    // The job id is the last four bytes of the record, lowest byte first: 2A 00 00 01 gives
    // 0x0100002A.
    parameters[32] = 0x2A;
    parameters[35] = 0x01;
    EXPECT_EQ(parseGetParameter(parameters, sizeof parameters)->JobIdentify, 0x0100002Au);

    uint8_t info[80] = {'N', 'E', 'T', 'D', 0x20, 1, 0, 0, 0x44, 0x33, 0x22, 0x11, 0x03, 0x05};
    const auto d = parseDeviceInfo(info, sizeof info);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->hasNetworkId(reinterpret_cast<const uint8_t*>("NETD")));
    EXPECT_EQ(d->marker(), 0x20);
    EXPECT_EQ(d->ScannerStatus(), 1);
    EXPECT_EQ(d->echoedTime(), 0x11223344u);
    EXPECT_EQ(d->ScannerType(), 3);
    EXPECT_EQ(d->DeviceCurrentStatus(), 5);

    // The full records are 12, 36 and 80 bytes, so each length here is one too few.
    EXPECT_FALSE(parseScanStatus(status, 11));
    EXPECT_FALSE(parseGetParameter(parameters, 35));
    EXPECT_FALSE(parseDeviceInfo(info, 79));
}

TEST(ScannerRecords, BlockHeaderGivesSizeIndexAndLastFlag) {
    // The block size sits at offset 8, lowest byte first: 00 10 00 00 is 0x1000, or 4096. The
    // last-block flag is at offset 12 and the index starts at offset 14.
    uint8_t header[20] = {'T', 'W', 'A', 'I', 'N', 'J', 'P', 'G', 0x00, 0x10, 0, 0, 1, 0, 3, 0};
    const auto h = parseJpegBlockHeader(header, sizeof header);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->dataSize, 4096u);
    EXPECT_TRUE(h->lastBlock);
    EXPECT_EQ(h->blockIndex, 3);

    // With byte 14 still 3, the index becomes 3 + 2 * 256 = 515, which is 0x0203.
    header[12] = 0;
    header[15] = 2;  // the upper byte of the index
    EXPECT_FALSE(parseJpegBlockHeader(header, sizeof header)->lastBlock);
    EXPECT_EQ(parseJpegBlockHeader(header, sizeof header)->blockIndex, 0x0203);

    // One changed letter in the eight-byte tag is enough for the header to be refused.
    header[7] = 'X';
    EXPECT_FALSE(parseJpegBlockHeader(header, sizeof header));
    EXPECT_FALSE(parseJpegBlockHeader(header, 19));
}

TEST(ImageScanInfo, AlignsWidthAndHeightUpwards) {
    ImageScanInfo info;
    struct Case {
        uint64_t pixels;
        int alignment;
        uint64_t want;
    };
    // Rounding goes up to the next multiple: 2552 lies between 212 * 12 = 2544 and 213 * 12 =
    // 2556, so it becomes 2556. An exact multiple and zero stay as they are.
    for (const Case c :
         {Case{2552, 12, 2556}, Case{2556, 12, 2556}, Case{3508, 8, 3512}, Case{0, 8, 0}, Case{1, 12, 12}}) {
        info.widthPixels = c.pixels;
        info.heightPixels = c.pixels;
        EXPECT_EQ(info.getWidthPixelsWithAligment(c.alignment), c.want) << c.pixels;
        EXPECT_EQ(info.getHeightPixelsWithAligment(c.alignment), c.want) << c.pixels;
    }
}

TEST(ImageScanInfo, CopyIsIndependent) {
    ImageScanInfo original;
    original.save2Directory = "/home/user/Scans";
    original.save2PrefixName = "scan";
    original.xResolution = 300;
    // The prefix is left alone in the copy, so finding it there proves that the fields were
    // carried over before the two objects went separate ways.
    ImageScanInfo copy = original;
    copy.save2Directory = "/tmp/other";
    copy.xResolution = 600;
    EXPECT_EQ(original.save2Directory, "/home/user/Scans");
    EXPECT_EQ(original.xResolution, 300u);
    EXPECT_EQ(copy.save2PrefixName, "scan");
}

TEST(ImageScanInfo, FeederAndDuplexSources) {
    struct Case {
        int source;
        bool feeder;
        bool duplex;
    };
    // Sources 3 and 4 count as feeder and duplex at once, source 2 as feeder only, and 0 and 1 as
    // neither.
    for (const Case c : {Case{1, false, false}, Case{2, true, false}, Case{3, true, true}, Case{4, true, true},
                         Case{0, false, false}}) {
        ImageScanInfo info;
        info.paperSource = c.source;
        EXPECT_EQ(info.isDFPaperSource(), c.feeder) << c.source;
        EXPECT_EQ(info.isDuplexPaperSource(), c.duplex) << c.source;
    }
}

}  // namespace
}  // namespace lumetor::scan
