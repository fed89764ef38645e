#pragma once
// The image path of one scan job: JPEG blocks from the scanner are decoded on
// the decoder's thread; every decoded row is brought to the requested
// resolution, turned by 180 degrees on back sides that arrive upside down,
// colour-matched (colour) or tone-mapped (grey), cut to black and white when
// asked, and written to the page file; preview rows go to the window and to the
// preview raw file instead.

#include "BlackAndWhite.h"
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
        // A scan's decoded rows go on to the rest of the row work on threads of
        // their own, so that the decode never waits for it: the resolution
        // change and the colour matching shared out over row workers band by
        // band, then the turn, the progress and the page file on the writer
        // thread in row order. false keeps all of it on the decoder's thread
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
    // Colour match (or tone map) and cut to black and white when asked: the
    // row as the page file takes it, into `out`, or into corrected_ and answer it.
    void matchAndCutToBlackAndWhite(const uint8_t* row, uint64_t length, uint64_t rowLength, uint8_t* out) const;
    const uint8_t* matchAndCutToBlackAndWhite(const uint8_t* row, uint64_t length, uint64_t rowLength);
    // Colour match (or tone map) `length` bytes into `out` (applyColorMatch: into
    // corrected_, and answer it); of `row` only `available` bytes are read, the
    // rest taken as zeros.
    void colorMatchInto(const uint8_t* row, uint64_t available, uint64_t length, uint8_t* out) const;
    const uint8_t* applyColorMatch(const uint8_t* row, uint64_t available, uint64_t length);
    void appendPreview(uint64_t index, const uint8_t* row, uint64_t length);
    bool canceled() const { return setup_.isCanceled && setup_.isCanceled(); }
    bool stagedScan() const { return setup_.staged && !isPreview(); }

    // The staged path: the decoder's thread (the job thread for raw rows)
    // queues bands of rows, each cut where the resolution change can start
    // afresh or primed with the row it saved before; row workers take them
    // in any order, change their resolution and finish them where nothing
    // turns them, and queue them under the band's number; the writer thread
    // takes them back in row order and does the rest of what zoomedRow and
    // pageDecodeEnded do on the serial path, and writes the rows.
    void waitUntilRowWorkDone();
    void queuePageEnd(imaging::JpegPageResult result);
    // Producer: the band that row `index` goes into (cut here when it is time).
    void prepareBandFor(uint64_t index, bool hasRow);
    void queueDecodedBand(bool nextStartsAfresh = false);
    void rowWorkerLoop();
    void zoomBand(imaging::ImageTransform& zoom, const RowBand& band, RowBand& out);
    void writerThreadLoop();
    void doFinishedBand(const RowBand& band);
    void orderedRow(const RowBand& band, const RowBandItem& item);
    void keepRowWorkError(std::exception_ptr error);
    // Producer's thread: throws what the row work kept, if anything.
    void rethrowRowWorkError();
    void dropRowWorkError();
    void writeFinishedRow(uint64_t k, const uint8_t* row, uint64_t length);
    uint64_t finishedRowLength() const { return setup_.request.widthPixels * hardwareChannels_; }

    Setup setup_;
    uint64_t hardwareChannels_;
    uint64_t decoderScale_;
    uint64_t expectedDecodedRows_;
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

    // Staged path state. The band being filled belongs to the producer.
    RowBandQueue decodedBands_;
    RowBandQueue finishedBands_;
    RowBand decodedBand_;
    // Producer: the resolution change's counter after the last row queued,
    // where the last row it saves sits in decodedBand_ (kNoSavedItem: not
    // there), and a copy of the last one it saved, for a band that cannot
    // start afresh.
    int32_t zoomResume_ = 0;
    std::size_t savedItem_ = kNoSavedItem;
    std::vector<uint8_t> savedRow_;
    bool haveSavedRow_ = false;
    bool rowPrepared_ = false;    // decoder's thread: prepareBandFor ran for the row being decoded
    bool rowWorkFailed_ = false;  // writer thread: rows after a failure are dropped until the page ends
    std::mutex errorMutex_;
    std::exception_ptr rowWorkError_;
    std::atomic<bool> rowWorkErrorKept_{false};  // rowWorkError_ is set: checked on every row without the lock
    std::vector<std::thread> rowWorkers_;
    std::thread writerThread_;
    static constexpr std::size_t kNoSavedItem = static_cast<std::size_t>(-1);

    imaging::JpegRowHandler scanRowHandler_;
    imaging::JpegRowHandler previewRowHandler_;
    imaging::JpegPageEndHandler pageEndHandler_;
    imaging::JpegRowBuffer decodedRowBuffer_;  // staged scans only
    imaging::ImageTransform::RowBlock zoomedHandler_;
    imaging::ImageTransform::RowBlock turnedHandler_;
};

}  // namespace lumetor::scan
