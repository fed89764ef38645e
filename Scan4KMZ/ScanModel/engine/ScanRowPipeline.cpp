#include "ScanRowPipeline.h"

#include "ScanStatusCodes.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>
#include <new>

namespace lumetor::scan {

namespace {

constexpr int kHardwareColour = 2;
constexpr int kRequestBlackAndWhite = 0;
constexpr uint64_t kOneBitPerPixel = 1;
// The staged path's queues: waiting bands (of about kRowsPerBand rows) up to
// about this many bytes, so that at 300 dpi the decoder runs on through the
// few milliseconds a stage behind it is off its core (8 bands held it back),
// while a 600 dpi page, whose bands take longer to decode, keeps its 8 and
// the job's peak memory stays where it was.
constexpr uint64_t kQueuedBytes = 2 << 20;
constexpr std::size_t kMinQueuedBands = 8;
// Decoded bands of about this many bytes, at least kMinSpareBands, stand
// between a band's reading by a row worker and its reuse by the decoder:
// about what that core's cache holds. The workers, which have time to spare,
// reuse their bands oldest first without waiting.
constexpr uint64_t kSpareBytes = 512 << 10;
constexpr std::size_t kMinSpareBands = 2;
// Row workers: enough that the resolution change and the colour matching of a
// page that decodes in a fraction of a dense page's time (a page of text)
// keep up with its decode, leaving a core each to the decoder and the writer.
constexpr unsigned kMinRowWorkers = 2;
constexpr unsigned kMaxRowWorkers = 4;
constexpr unsigned kCoresForOtherStages = 2;

uint64_t bandBytes(const HardwareRequest& hardware) {
    const uint64_t channels = std::max<uint64_t>(hardware.info.bitPerPixel / 8, 1);
    return std::max<uint64_t>(hardware.parameters.WidthPixels * channels * kRowsPerBand, 1);
}

std::size_t queuedBandLimit(const HardwareRequest& hardware) {
    return std::max<std::size_t>(kMinQueuedBands, static_cast<std::size_t>(kQueuedBytes / bandBytes(hardware)));
}

std::size_t spareBands(const HardwareRequest& hardware) {
    return std::max<std::size_t>(kMinSpareBands, static_cast<std::size_t>(kSpareBytes / bandBytes(hardware)));
}

unsigned rowWorkerCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > kCoresForOtherStages ? cores - kCoresForOtherStages : 0u, kMinRowWorkers, kMaxRowWorkers);
}

}  // namespace

ScanRowPipeline::ScanRowPipeline(Setup setup)
    : setup_(std::move(setup)),
      decodedBands_(queuedBandLimit(setup_.hardware), spareBands(setup_.hardware)),
      finishedBands_(queuedBandLimit(setup_.hardware), 0, RowBandQueue::Order::BySequence) {
    const ImageScanInfo& hw = setup_.hardware.info;
    const SCAN_SETPARAMETER& p = setup_.hardware.parameters;
    hardwareChannels_ = std::max<uint64_t>(hw.bitPerPixel / 8, 1);
    // Whole-number division: 300 / 75 = 4 for the preview request.
    decoderScale_ = isPreview() ? std::max<uint64_t>(hw.xResolution / setup_.request.xResolution, 1) : 1;
    expectedGeometry_ = {p.WidthPixels, p.HeightPixels, static_cast<uint32_t>(hardwareChannels_)};
    expectedDecodedRows_ = (p.HeightPixels + decoderScale_ - 1) / decoderScale_;

    scanRowHandler_ = [this](uint32_t i, const uint8_t* row, uint64_t length, uint32_t channels) {
        scanRow(i, row, length, channels);
    };
    previewRowHandler_ = [this](uint32_t i, const uint8_t* row, uint64_t length, uint32_t channels) {
        previewRowDecoded(i, row, length, channels);
    };
    pageEndHandler_ = [this](imaging::JpegPageResult result) {
        if (stagedScan())
            queuePageEnd(result);
        else
            pageDecodeEnded(result);
    };
    // The decoder writes each row of a scan straight into the band it is queued in.
    if (stagedScan()) {
        decodedRowBuffer_ = [this](uint32_t index, uint64_t length) {
            if (index < setup_.hardware.info.heightPixels) {
                prepareBandFor(index, true);
                rowPrepared_ = true;
            }
            return decodedBand_.rowSpace(length);
        };
    }
    zoomedHandler_ = [this](uint64_t k, const uint8_t* row, uint64_t length, uint64_t channels) {
        zoomedRow(k, row, length, channels);
    };
    turnedHandler_ = [this](uint64_t k, const uint8_t* row, uint64_t length, uint64_t channels) {
        turnedRow(k, row, length, channels);
    };
    if (stagedScan()) {
        for (unsigned i = rowWorkerCount(); i > 0; --i) rowWorkers_.emplace_back([this] { rowWorkerLoop(); });
        writerThread_ = std::thread([this] { writerThreadLoop(); });
    }
}

ScanRowPipeline::~ScanRowPipeline() {
    stopDecoder();
    closePreviewFile();
    // The workers first: what they still hand on, the writer thread takes.
    decodedBands_.stop();
    for (std::thread& worker : rowWorkers_) worker.join();
    finishedBands_.stop();
    if (writerThread_.joinable()) writerThread_.join();
}

void ScanRowPipeline::keepRowWorkError(std::exception_ptr error) {
    std::lock_guard lock(errorMutex_);
    if (!rowWorkError_) rowWorkError_ = std::move(error);
    rowWorkErrorKept_.store(true, std::memory_order_release);
}

void ScanRowPipeline::rethrowRowWorkError() {
    if (!rowWorkErrorKept_.load(std::memory_order_acquire)) return;
    std::lock_guard lock(errorMutex_);
    rowWorkErrorKept_.store(false, std::memory_order_relaxed);
    if (rowWorkError_) std::rethrow_exception(std::exchange(rowWorkError_, nullptr));
}

void ScanRowPipeline::dropRowWorkError() {
    std::lock_guard lock(errorMutex_);
    rowWorkError_ = nullptr;
    rowWorkErrorKept_.store(false, std::memory_order_relaxed);
}

void ScanRowPipeline::waitUntilRowWorkDone() {
    // A worker queues a band's rows on before it says the band is done.
    decodedBands_.waitUntilDone();
    finishedBands_.waitUntilDone();
}

void ScanRowPipeline::prepareBandFor(uint64_t index, bool hasRow) {
    using Effect = imaging::ImageTransform::ZoomEffect;
    const auto step = imaging::ImageTransform::zoomStep(zoomResume_, index, hasRow, setup_.hardware.info.xResolution,
                                                        setup_.request.xResolution);
    // A band that begins with a row the resolution change saves, or with equal
    // resolutions, needs nothing of the rows before it but the counter.
    const bool startsAfresh = step.effect == Effect::Saved || step.effect == Effect::PassedOn;
    const std::size_t rows = decodedBand_.items.size();
    if (rows >= kMaxRowsPerBand || (rows >= kRowsPerBand && startsAfresh)) queueDecodedBand(startsAfresh);
    if (decodedBand_.items.empty()) {
        decodedBand_.zoomResume = zoomResume_;
        if (!startsAfresh && haveSavedRow_)
            decodedBand_.addRow(index, savedRow_.data(), savedRow_.size(), RowBandItem::Kind::SavedRow);
    }
    if (step.effect == Effect::Saved) savedItem_ = decodedBand_.items.size();
    zoomResume_ = step.oldYValue;
}

void ScanRowPipeline::queueDecodedBand(bool nextStartsAfresh) {
    // Unless the next band starts afresh, it takes a copy of the last saved row.
    if (!nextStartsAfresh && savedItem_ < decodedBand_.items.size()) {
        const RowBandItem& item = decodedBand_.items[savedItem_];
        const uint8_t* bytes = decodedBand_.rowBytes(item);
        if (bytes)
            savedRow_.assign(bytes, bytes + item.length);
        else
            savedRow_.clear();
        haveSavedRow_ = true;
    }
    savedItem_ = kNoSavedItem;
    decodedBands_.push(decodedBand_);
}

void ScanRowPipeline::queuePageEnd(imaging::JpegPageResult result) {
    // The rows decoded so far, then the end, which the writer thread takes as
    // pageDecodeEnded; the decoder's page ends only when every stage is done.
    decodedBand_.pageEnd = true;
    decodedBand_.pageResult = static_cast<int>(result);
    queueDecodedBand();
    rowPrepared_ = false;
    waitUntilRowWorkDone();
    dropRowWorkError();  // the page has ended already
}

void ScanRowPipeline::rowWorkerLoop() {
    imaging::ImageTransform zoom;
    RowBand band;
    RowBand out;
    while (decodedBands_.pop(band)) {
        zoomBand(zoom, band, out);
        finishedBands_.push(out);
        decodedBands_.done(band);
    }
}

void ScanRowPipeline::zoomBand(imaging::ImageTransform& zoom, const RowBand& band, RowBand& out) {
    out.sequence = band.sequence;
    out.pageEnd = band.pageEnd;
    out.pageResult = band.pageResult;
    out.rawRows = band.rawRows;
    // A turned page is held whole and finished on the writer thread, as its rows leave it.
    out.finished = band.rawRows || !rotatePage_;
    const uint64_t rowLength = finishedRowLength();
    const imaging::ImageTransform::RowBlock keep = [&](uint64_t k, const uint8_t* row, uint64_t length, uint64_t) {
        if (!out.finished) {
            out.addRow(k, row, length);
            return;
        }
        matchAndCutToBlackAndWhite(row, length, rowLength, out.rowSpace(rowLength));
        out.addRowInSpace(k, rowLength);
    };
    uint64_t at = band.items.empty() ? 0 : band.items.front().index;
    try {
        // Resuming copies the saved row, so a failure to allocate for it ends
        // the band like any other instead of leaving the worker thread.
        std::size_t first = 0;
        if (!band.items.empty() && band.items.front().kind == RowBandItem::Kind::SavedRow) {
            const RowBandItem& saved = band.items.front();
            zoom.resumeZoom(band.zoomResume, band.rowBytes(saved), saved.length);
            first = 1;
        } else {
            zoom.resumeZoom(band.zoomResume);
        }
        for (std::size_t i = first; i < band.items.size(); ++i) {
            const RowBandItem& item = band.items[i];
            at = item.index;
            if (item.kind == RowBandItem::Kind::Canceled) {
                out.add(RowBandItem::Kind::Canceled, item.index);
                continue;
            }
            // The writer would drop the rows of a cancelled page.
            if (!band.rawRows && canceled()) continue;
            zoom.zoom(true, item.index, band.rowBytes(item), item.length, setup_.hardware.info.xResolution,
                      hardwareChannels_, setup_.request.xResolution, keep);
        }
    } catch (...) {
        // The rows before it are written; the failure goes on in their place.
        out.addFailure(at, std::current_exception());
    }
}

void ScanRowPipeline::writerThreadLoop() {
    RowBand band;
    while (finishedBands_.pop(band)) {
        doFinishedBand(band);
        finishedBands_.done(band);
    }
}

void ScanRowPipeline::doFinishedBand(const RowBand& band) {
    // What the serial path does on the decoder's thread after the resolution
    // change, row for row. Something thrown goes back to the producer, which
    // ends the page with it.
    try {
        for (const RowBandItem& item : band.items) {
            if (rowWorkFailed_) break;
            switch (item.kind) {
            case RowBandItem::Kind::Canceled: transform_.cancel(); break;
            case RowBandItem::Kind::Failure:
                if (band.failure) std::rethrow_exception(band.failure);
                break;
            case RowBandItem::Kind::SavedRow: break;
            case RowBandItem::Kind::Row: orderedRow(band, item); break;
            }
        }
    } catch (...) {
        rowWorkFailed_ = true;
        keepRowWorkError(std::current_exception());
    }
    if (band.pageEnd) {
        rowWorkFailed_ = false;
        if (!band.rawRows) pageDecodeEnded(static_cast<imaging::JpegPageResult>(band.pageResult));
    }
}

void ScanRowPipeline::orderedRow(const RowBand& band, const RowBandItem& item) {
    const uint8_t* row = band.rowBytes(item);
    if (!band.finished) {
        zoomedRow(item.index, row, item.length, hardwareChannels_);
        return;
    }
    // Raw rows go on as the serial path hands them on, whatever cancel says.
    if (!band.rawRows && canceled()) return;
    writeFinishedRow(item.index, row, item.length);
    setup_.progress(getScanRowProgress(item.index));
}

void ScanRowPipeline::writeFinishedRow(uint64_t k, const uint8_t* row, uint64_t length) {
    if (writer_ && rowFailure_.load(std::memory_order_relaxed) == 0 && !writer_->writeImageLine(k, row, length))
        noteRowFailure(scan_status::DiskFull);
}

bool ScanRowPipeline::openPreviewFile(const std::string& path) {
    closePreviewFile();
    previewFile_ = std::fopen(path.c_str(), "wb");
    return previewFile_ != nullptr;
}

void ScanRowPipeline::closePreviewFile() {
    if (previewFile_) std::fclose(previewFile_);
    previewFile_ = nullptr;
}

bool ScanRowPipeline::isNeedRotate180(int paperSource, bool landscape, int option, uint64_t feederPageCount) {
    if (feederPageCount % 2 == 0) return false;
    const bool optionOneOrFour = option == 1 || option == 4;
    const bool optionTwoOrThree = option == 2 || option == 3;
    if (paperSource == scan_paper_source::FeederDuplex) return landscape ? optionTwoOrThree : optionOneOrFour;
    if (paperSource == scan_paper_source::DuplexFeederDADF) return landscape ? optionOneOrFour : optionTwoOrThree;
    return false;
}

uint64_t ScanRowPipeline::getScanRowProgress(uint64_t row) const {
    const uint64_t height = setup_.request.heightPixels;
    if (height == 0) return 0;
    return static_cast<uint64_t>(static_cast<double>(row + 1) * 100.0 / static_cast<double>(height));
}

void ScanRowPipeline::startPage(uint64_t feederPageCount) {
    rotatePage_ =
        isNeedRotate180(setup_.request.paperSource, setup_.landscape, setup_.request.twoSidedScanOpt, feederPageCount);
    if (rotatePage_) transform_.reservePageRows(setup_.request.heightPixels);
    decodedRows_.store(0, std::memory_order_relaxed);
    pageResult_.store(imaging::JpegPageResult::Complete, std::memory_order_relaxed);
}

void ScanRowPipeline::jpegBlock(uint64_t index, const uint8_t* data, uint64_t length, bool pageEnd,
                                uint64_t feederPageCount) {
    if (canceled()) return;
    if (index == 0) {
        startPage(feederPageCount);
        if (!decoder_) {
            decoder_ = std::make_unique<imaging::JpegDecoder>(setup_.decoderTiming);
            if (setup_.decoderChanged) setup_.decoderChanged(decoder_.get());
        }
    }
    if (!decoder_) return;  // no page was started: a block without its block 0
    decoder_->decodeBlockData(index, data, length, pageEnd, decoderScale_,
                              isPreview() ? previewRowHandler_ : scanRowHandler_, expectedGeometry_, pageEndHandler_,
                              decodedRowBuffer_);
    if (pageEnd && isPreview()) closePreviewFile();
}

void ScanRowPipeline::stopDecoder() {
    if (!decoder_) return;
    if (setup_.decoderChanged) setup_.decoderChanged(nullptr);
    decoder_->cancelDecode();
    decoder_.reset();  // waits for the decode operation to end
}

bool ScanRowPipeline::pageComplete() const {
    return decodedRows_.load(std::memory_order_acquire) >= expectedDecodedRows_ &&
           pageResult_.load(std::memory_order_acquire) == imaging::JpegPageResult::Complete;
}

int ScanRowPipeline::takeRowFailure() { return rowFailure_.exchange(0); }

void ScanRowPipeline::scanRow(uint32_t index, const uint8_t* row, uint64_t length, uint32_t /*channels*/) {
    decodedRows_.store(static_cast<uint64_t>(index) + 1, std::memory_order_release);
    // Rows of the height's rounding up to whole groups of 8.
    if (index >= setup_.hardware.info.heightPixels) return;
    if (stagedScan()) {
        rethrowRowWorkError();
        if (!rowPrepared_) prepareBandFor(index, true);
        rowPrepared_ = false;
        if (canceled())
            decodedBand_.add(RowBandItem::Kind::Canceled, index);
        else if (decodedBand_.isRowSpace(row))
            decodedBand_.addRowInSpace(index, length);
        else
            decodedBand_.addRow(index, row, length);
        // The page's last row is done before the decoder goes on, so that what the
        // row work logs for it comes before the decoder's end of page.
        if (index + 1 == setup_.hardware.info.heightPixels) {
            queueDecodedBand();
            waitUntilRowWorkDone();
            rethrowRowWorkError();
        }
        return;
    }
    if (canceled()) {
        transform_.cancel();
        return;
    }
    transform_.zoom(true, index, row, length, setup_.hardware.info.xResolution, hardwareChannels_,
                    setup_.request.xResolution, zoomedHandler_);
}

void ScanRowPipeline::zoomedRow(uint64_t k, const uint8_t* row, uint64_t length, uint64_t channels) {
    if (canceled()) return;
    if (rotatePage_) {
        transform_.rotate180(k, row, length, channels, k + 1 == setup_.request.heightPixels, turnedHandler_);
    } else {
        finalRow(k, row, length, channels);
    }
    setup_.progress(getScanRowProgress(k));
}

void ScanRowPipeline::noteRowFailure(int status) {
    int none = 0;
    rowFailure_.compare_exchange_strong(none, status);
}

void ScanRowPipeline::pageDecodeEnded(imaging::JpegPageResult result) {
    pageResult_.store(result, std::memory_order_release);
    if (result == imaging::JpegPageResult::OutOfMemory) noteRowFailure(scan_status::OutOfMemory);
    if (result == imaging::JpegPageResult::Failed) noteRowFailure(scan_status::TimeoutOrSendFailure);
    // A turned page that ended short of its last row is handed back as it is.
    if (!rotatePage_) return;
    if (canceled()) {
        transform_.cancel();
        return;
    }
    try {
        transform_.finishPage(turnedHandler_);
    } catch (const std::bad_alloc&) {
        noteRowFailure(scan_status::OutOfMemory);
    } catch (const std::exception&) {
        noteRowFailure(scan_status::TimeoutOrSendFailure);
    }
}

const uint8_t* ScanRowPipeline::applyColorMatch(const uint8_t* row, uint64_t available, uint64_t length) {
    corrected_.resize(length);
    colorMatchInto(row, available, length, corrected_.data());
    return corrected_.data();
}

void ScanRowPipeline::colorMatchInto(const uint8_t* row, uint64_t available, uint64_t length, uint8_t* out) const {
    if (available < length) {
        // A row shorter than the requested width is completed with zeros, never
        // read beyond; the zeros are corrected like the rest.
        std::fill(out, out + length, 0);
        // A row the resolution change left without a pixel (a request one pixel
        // wide) comes with no buffer.
        if (available > 0) std::memcpy(out, row, available);
        row = out;
    }
    // Otherwise the correction reads the row itself and writes `out` once.
    const ImageScanInfo& hw = setup_.hardware.info;
    if (hw.colorMode == kHardwareColour) {
        const auto& record = setup_.request.paperSource == scan_paper_source::Flatbed ? setup_.tables->flatbed()
                                                                                      : setup_.tables->feeder();
        const uint64_t pixels = length / hardwareChannels_;
        const uint64_t matched = imaging::ColorMatchApply(&record, row, out, pixels) ? pixels * hardwareChannels_ : 0;
        // Without a lattice the row goes on unchanged; so do bytes past the last whole pixel.
        if (row != out) std::memcpy(out + matched, row + matched, length - matched);
    } else {
        const uint8_t* tone = setup_.tables->toneTable();
        for (uint64_t i = 0; i < length; ++i) out[i] = tone[row[i]];
    }
}

void ScanRowPipeline::turnedRow(uint64_t k, const uint8_t* row, uint64_t length, uint64_t channels) {
    // The turn mirrored the whole hardware row, the columns added to reach a
    // whole group of 12 included: the requested area is now its last part.
    const uint64_t rowLength = setup_.request.widthPixels * channels;
    const uint64_t padding = length > rowLength ? length - rowLength : 0;
    finalRow(k, row + padding, length - padding, channels);
}

void ScanRowPipeline::matchAndCutToBlackAndWhite(const uint8_t* row, uint64_t length, uint64_t rowLength,
                                                 uint8_t* out) const {
    colorMatchInto(row, length, rowLength, out);
    if (setup_.request.colorMode == kRequestBlackAndWhite || setup_.request.bitPerPixel == kOneBitPerPixel) {
        for (uint64_t i = 0; i < rowLength; ++i) out[i] = imaging::cutToBlackAndWhite(out[i]);
    }
}

const uint8_t* ScanRowPipeline::matchAndCutToBlackAndWhite(const uint8_t* row, uint64_t length, uint64_t rowLength) {
    corrected_.resize(rowLength);
    matchAndCutToBlackAndWhite(row, length, rowLength, corrected_.data());
    return corrected_.data();
}

void ScanRowPipeline::finalRow(uint64_t k, const uint8_t* row, uint64_t length, uint64_t channels) {
    const uint64_t rowLength = setup_.request.widthPixels * channels;
    writeFinishedRow(k, matchAndCutToBlackAndWhite(row, length, rowLength), rowLength);
}

void ScanRowPipeline::appendPreview(uint64_t index, const uint8_t* row, uint64_t length) {
    if (!setup_.hasWindow() || index >= setup_.request.heightPixels) return;
    if (previewFile_) std::fwrite(row, 1, length, previewFile_);
    setup_.previewRow(index, row, length);
}

void ScanRowPipeline::previewRowDecoded(uint32_t index, const uint8_t* row, uint64_t length, uint32_t channels) {
    decodedRows_.store(static_cast<uint64_t>(index) + 1, std::memory_order_release);
    const uint64_t rowLength = setup_.request.widthPixels * channels;
    appendPreview(index, applyColorMatch(row, length, rowLength), rowLength);
    setup_.progress(getScanRowProgress(index));
}

void ScanRowPipeline::rawRow(uint64_t index, const uint8_t* data, uint64_t length, bool pageEnd,
                             uint64_t feederPageCount) {
    if (index == 0) startPage(feederPageCount);
    if (stagedScan()) {
        // Raw rows take the decoded rows' way from here, on this thread.
        rethrowRowWorkError();
        if (!canceled()) {
            prepareBandFor(index, data != nullptr);
            decodedBand_.addRow(index, data, length);
            decodedBand_.rawRows = true;
            decodedRows_.store(index + 1, std::memory_order_release);
        }
        if (pageEnd || canceled()) {
            // The page ends once the writer thread has written every row of it.
            decodedBand_.pageEnd = true;
            decodedBand_.rawRows = true;
            queueDecodedBand();
            waitUntilRowWorkDone();
            closePreviewFile();
            rethrowRowWorkError();
        }
        return;
    }
    if (!canceled()) {
        transform_.zoom(true, index, data, length, setup_.hardware.info.xResolution, hardwareChannels_,
                        setup_.request.xResolution,
                        [this](uint64_t k, const uint8_t* row, uint64_t rowBytes, uint64_t channels) {
                            if (isPreview()) {
                                const uint64_t rowLength = setup_.request.widthPixels * channels;
                                appendPreview(k, applyColorMatch(row, rowBytes, rowLength), rowLength);
                            } else {
                                finalRow(k, row, rowBytes, channels);
                            }
                            setup_.progress(getScanRowProgress(k));
                        });
        decodedRows_.store(index + 1, std::memory_order_release);
    }
    if (pageEnd || canceled()) closePreviewFile();
}

}  // namespace lumetor::scan
