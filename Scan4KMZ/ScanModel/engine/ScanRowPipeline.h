#pragma once
// The image path of one scan job: JPEG blocks from the scanner are decoded on
// the decoder's thread; every decoded row is brought to the requested
// resolution, turned by 180 degrees on back sides that arrive upside down,
// colour-matched (colour) or tone-mapped (grey), cut to black and white when
// asked, and written to the page file; preview rows go to the window and to the
// preview raw file instead.

#include "ColorTables.h"
#include "HardwareRequest.h"
#include "ImageFormatConverter.h"
#include "ImageTransform.h"
#include "JpegDecoder.h"
#include "RowBandQueue.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lumetor::scan {

constexpr uint8_t kBlackAndWhiteThreshold = 128;

class ScanRowPipeline {
public:
    struct Setup {
        ImageScanInfo request;
        HardwareRequest hardware;
        const ColorTables* tables = nullptr;
        bool landscape = false;
        imaging::JpegDecoderTiming decoderTiming;
        std::function<bool()> isCanceled;
        // The job's progress (row percentage).
        std::function<void(uint64_t)> progress;
        // Preview rows go to the raw file and the window only while there is a window.
        std::function<bool()> hasWindow;
        std::function<void(uint64_t, const uint8_t*, uint64_t)> previewRow;
        // Told each decoder as it is made and nullptr before it goes, so a
        // cancel from another thread can reach it.
        std::function<void(imaging::JpegDecoder*)> decoderChanged;
        // A scan's decoded rows go on to the rest of the row work on a thread of
        // their own, through a bounded queue of row bands, so that the decode
        // never waits for it; false keeps all of it on the decoder's thread
        // (the reference the staged path is tested against).
        bool staged = true;
    };

    explicit ScanRowPipeline(Setup setup);
    ~ScanRowPipeline();
    ScanRowPipeline(const ScanRowPipeline&) = delete;
    ScanRowPipeline& operator=(const ScanRowPipeline&) = delete;

    bool isPreview() const { return setup_.request.scanMode == 0; }

    // Job thread, between pages.
    void setWriter(imaging::ImageFormatConverter* writer) { writer_ = writer; }
    bool openPreviewFile(const std::string& path);
    void closePreviewFile();

    // One JPEG block of the page (job thread). `feederPageCount` decides the turn at block 0.
    void jpegBlock(uint64_t index, const uint8_t* data, uint64_t length, bool pageEnd, uint64_t feederPageCount);
    // One raw row of the page (job thread).
    void rawRow(uint64_t index, const uint8_t* data, uint64_t length, bool pageEnd, uint64_t feederPageCount);

    // Stops the page being decoded and waits until the decoder has let go of
    // it, so nothing writes a row after this returns (job thread).
    void stopDecoder();

    // After the page's decode has ended: were all its rows decoded?
    bool pageComplete() const;
    // How the decode of the current page ended.
    imaging::JpegPageResult pageResult() const { return pageResult_.load(std::memory_order_acquire); }
    // A scan status code for a failure met on the decoding thread (0: none); cleared by reading.
    int takeRowFailure();

    static bool isNeedRotate180(int paperSource, bool landscape, int twoSidedScanOpt, uint64_t feederPageCount);
    uint64_t getScanRowProgress(uint64_t row) const;

private:
    void startPage(uint64_t feederPageCount);
    void scanRow(uint32_t index, const uint8_t* row, uint64_t length, uint32_t channels);
    void previewRowDecoded(uint32_t index, const uint8_t* row, uint64_t length, uint32_t channels);
    void zoomedRow(uint64_t k, const uint8_t* row, uint64_t length, uint64_t channels);
    void finalRow(uint64_t k, const uint8_t* row, uint64_t length, uint64_t channels);
    void turnedRow(uint64_t k, const uint8_t* row, uint64_t length, uint64_t channels);
    void pageDecodeEnded(imaging::JpegPageResult result);
    // Keeps the first failure of the page.
    void noteRowFailure(int status);
    // Colour match (or tone map) and cut to black and white into `out`, or
    // into corrected_ and answer it.
    void matchRow(const uint8_t* row, uint64_t length, uint64_t rowLength, uint8_t* out);
    const uint8_t* matchRow(const uint8_t* row, uint64_t length, uint64_t rowLength);
    // Colour match (or tone map) `length` bytes into `out` (applyColorMatch: into
    // corrected_, and answer it); of `row` only `available` bytes are read, the
    // rest taken as zeros.
    void colorMatchInto(const uint8_t* row, uint64_t available, uint64_t length, uint8_t* out);
    const uint8_t* applyColorMatch(const uint8_t* row, uint64_t available, uint64_t length);
    void appendPreview(uint64_t index, const uint8_t* row, uint64_t length);
    bool canceled() const { return setup_.isCanceled && setup_.isCanceled(); }
    bool stagedScan() const { return setup_.staged && !isPreview(); }

    // The staged path: the decoder's thread queues bands of decoded rows; the
    // row thread takes them in order and does what scanRow and pageDecodeEnded
    // do on the serial path, and queues bands of finished rows (and the failures
    // it notes, in their place among them); the writer thread writes those
    // (colour-matching them first where matchOnWriter_ says so).
    void waitUntilRowWorkDone();
    void queuePageEnd(imaging::JpegPageResult result);
    void rowThreadLoop();
    void writerThreadLoop();
    void doDecodedBand(RowBand& band);
    void keepRowWorkError();
    // Decoder's thread: throws what the row work kept, if anything.
    void rethrowRowWorkError();
    void dropRowWorkError();
    // Notes a failure after the rows finished before it, whichever the path.
    void noteFailureInOrder(int status);
    void writeFinishedRow(uint64_t k, const uint8_t* row, uint64_t length);

    Setup setup_;
    uint64_t hardwareChannels_;
    uint64_t decoderScale_;
    uint64_t expectedDecodedRows_;
    bool matchOnWriter_ = false;  // staged path: rows are colour-matched on the writer thread
    imaging::JpegPageGeometry expectedGeometry_;

    std::unique_ptr<imaging::JpegDecoder> decoder_;
    imaging::ImageTransform transform_;
    imaging::ImageFormatConverter* writer_ = nullptr;
    FILE* previewFile_ = nullptr;

    // Decoder thread state of the current page (set up on the job thread at block 0,
    // before the page's decode starts).
    bool rotatePage_ = false;
    std::atomic<uint64_t> decodedRows_{0};
    std::atomic<int> rowFailure_{0};
    // How the decode of the current page ended; a page whose data was damaged
    // is not complete even when every row came.
    std::atomic<imaging::JpegPageResult> pageResult_{imaging::JpegPageResult::Complete};
    std::vector<uint8_t> corrected_;

    // Staged path state. Each band being filled belongs to the thread filling it.
    RowBandQueue decodedBands_;
    RowBandQueue finishedBands_;
    RowBand decodedBand_;         // decoder's thread
    RowBand finishedBand_;        // row thread
    bool rowWorkFailed_ = false;  // row thread: rows after a failure are dropped until the page ends
    std::mutex errorMutex_;
    std::exception_ptr rowWorkError_;
    std::atomic<bool> rowWorkErrorKept_{false};  // rowWorkError_ is set: checked on every row without the lock
    std::thread rowThread_;
    std::thread writerThread_;

    imaging::JpegRowHandler scanRowHandler_;
    imaging::JpegRowHandler previewRowHandler_;
    imaging::JpegPageEndHandler pageEndHandler_;
    imaging::JpegRowBuffer decodedRowBuffer_;  // staged scans only
    imaging::ImageTransform::RowBlock zoomedHandler_;
    imaging::ImageTransform::RowBlock turnedHandler_;
};

}  // namespace lumetor::scan
