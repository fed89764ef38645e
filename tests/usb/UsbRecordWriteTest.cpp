// Setting records written in chunks with vendor request 0x62.
#include <gtest/gtest.h>

#include "CapturedDebugLog.h"
#include "FakeUsbPrinter.h"
#include "OpenPrinterFixture.h"
#include "USBSpecRef.h"
#include "UsbLinkPath.h"

using namespace usbtest;

namespace {

constexpr uint8_t kWrite = 0x62;

// Byte i is i * 7 + 1 cut to eight bits, so the pattern repeats only after 256 bytes. Chunks of
// 252 bytes therefore differ from each other, and a chunk that is repeated, lost or out of order
// changes the joined record.
std::vector<uint8_t> record(size_t length) {
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    }
    return bytes;
}

class UsbRecordWriteTest : public OpenPrinterFixture {
protected:
    // The record bytes as the printer got them, after checking each chunk's frame.
    std::vector<uint8_t> receivedRecord() {
        std::vector<uint8_t> joined;
        // A repeated chunk is recorded once per attempt and would be joined twice, so compare the
        // result with the record only where no attempt fails.
        for (const ControlRequest& chunk : printer_->requestsWith(kWrite)) {
            EXPECT_EQ(chunk.bmRequestType, 0x40);
            EXPECT_EQ(chunk.wValue, 0);
            EXPECT_EQ(chunk.wIndex, 0);
            EXPECT_EQ(chunk.outData.size(), chunk.wLength);
            EXPECT_GE(chunk.outData.size(), 3u);
            EXPECT_EQ(chunk.outData[0], 0x62);
            EXPECT_EQ(chunk.outData[1], 0xFF);
            EXPECT_EQ(chunk.outData[2], 0x00);
            // The three header bytes are dropped, which leaves the record bytes alone.
            joined.insert(joined.end(), chunk.outData.begin() + 3, chunk.outData.end());
        }
        return joined;
    }

    std::vector<uint16_t> chunkLengths() {
        std::vector<uint16_t> lengths;
        // These lengths include the three header bytes, and failed attempts are listed too.
        for (const ControlRequest& chunk : printer_->requestsWith(kWrite)) lengths.push_back(chunk.wLength);
        return lengths;
    }
};

struct ChunkCase {
    size_t length;
    std::vector<uint16_t> wLengths;
};

void PrintTo(const ChunkCase& c, std::ostream* os) { *os << c.length << " bytes"; }

class UsbChunkSizes : public UsbRecordWriteTest, public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(UsbChunkSizes, RecordGoesOutIn252ByteChunks) {
    std::vector<uint8_t> bytes = record(GetParam().length);
    int64_t written = -1;

    EXPECT_TRUE(lumetor::zentrel::usb::writeRecord(bytes.data(), static_cast<int64_t>(bytes.size()), &written));

    EXPECT_EQ(chunkLengths(), GetParam().wLengths);
    EXPECT_EQ(receivedRecord(), bytes);
    EXPECT_EQ(written, static_cast<int64_t>(bytes.size()));
    // Chunks that are accepted at once go out with no pause between them.
    EXPECT_TRUE(bus_.sleepsMs().empty());
}

// Each wLength is the chunk plus its three header bytes. 600 bytes split into 252 + 252 + 96,
// which gives 255, 255 and 99; 253 bytes leave a last chunk of one byte, which gives 4.
INSTANTIATE_TEST_SUITE_P(Usb, UsbChunkSizes,
                         ::testing::Values(ChunkCase{1, {4}}, ChunkCase{252, {255}}, ChunkCase{253, {255, 4}},
                                           ChunkCase{600, {255, 255, 99}}),
                         [](const ::testing::TestParamInfo<ChunkCase>& info) {
                             return "Bytes" + std::to_string(info.param.length);
                         });

TEST_F(UsbRecordWriteTest, ChunkIsRepeatedUpToThreeAttempts) {
    // The empty reply accepts chunk one and the stalls use up two attempts of chunk two. The third
    // attempt finds the queue empty and gets the fake's default reply, which accepts it.
    printer_->queueReplies(kWrite, {Reply::bytes({}), Reply::stall(), Reply::stall()});
    std::vector<uint8_t> bytes = record(600);
    int64_t written = -1;

    EXPECT_TRUE(lumetor::zentrel::usb::writeRecord(bytes.data(), 600, &written));

    EXPECT_EQ(chunkLengths(), (std::vector<uint16_t>{255, 255, 255, 255, 99}));
    EXPECT_EQ(written, 600);
    EXPECT_TRUE(logContains("Request KMZ status return[1]!\n"));
}

TEST_F(UsbRecordWriteTest, ChunkThatFailsThreeTimesStopsTheWrite) {
    // One stall more than above, so chunk two fails on its third and last attempt.
    printer_->queueReplies(kWrite, {Reply::bytes({}), Reply::stall(), Reply::stall(), Reply::stall()});
    std::vector<uint8_t> bytes = record(600);
    int64_t written = -1;

    EXPECT_FALSE(lumetor::zentrel::usb::writeRecord(bytes.data(), 600, &written));

    // The third chunk is never offered: the printer must not get a record with a hole.
    EXPECT_EQ(chunkLengths(), (std::vector<uint16_t>{255, 255, 255, 255}));
    // Only the bytes of accepted chunks count, here the first 252, without the header.
    EXPECT_EQ(written, 252);
}

TEST_F(UsbRecordWriteTest, EmptyRecordSendsNothing) {
    int64_t written = -1;
    EXPECT_TRUE(lumetor::zentrel::usb::writeRecord(nullptr, 0, &written));
    // A negative length is handled like zero, and the null pointer is accepted in both calls.
    EXPECT_TRUE(lumetor::zentrel::usb::writeRecord(nullptr, -5, &written));
    EXPECT_EQ(written, 0);
    EXPECT_TRUE(printer_->requestsWith(kWrite).empty());
}

TEST(UsbRecordWriteWithoutPrinter, FailsWhenNoDeviceIsOpen) {
    FakeUsbBus bus;
    std::vector<uint8_t> bytes = record(10);
    int64_t written = -1;
    EXPECT_FALSE(lumetor::zentrel::usb::writeRecord(bytes.data(), 10, &written));
    // The count starts at -1, so zero shows that writeRecord sets it even when it fails.
    EXPECT_EQ(written, 0);
}

}  // namespace
