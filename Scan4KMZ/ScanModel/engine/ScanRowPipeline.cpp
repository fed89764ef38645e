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
// The staged path's queue: waiting bands (of kRowsPerBand rows) up to about
// this many bytes, so that at 300 dpi the decoder runs on through the
// few milliseconds a stage behind it is off its core (8 bands held it back),
// while a 600 dpi page, whose bands take longer to decode, keeps its 8 and
// the job's peak memory stays where it was.
constexpr uint64_t kQueuedBytes = 2 << 20;
constexpr std::size_t kMinQueuedBands = 8;
// Decoded bands of about this many bytes, at least kMinSpareBands, stand
// between a band's reading by the row thread and its reuse by the decoder:
// about what that core's cache holds. The row thread, which has time to
// spare, reuses its bands oldest first without waiting.
constexpr uint64_t kSpareBytes = 512 << 10;
constexpr std::size_t kMinSpareBands = 2;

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

}  // namespace

ScanRowPipeline::ScanRowPipeline(Setup setup)
    : setup_(std::move(setup)),
      decodedBands_(queuedBandLimit(setup_.hardware), spareBands(setup_.hardware)),
      finishedBands_(queuedBandLimit(setup_.hardware), 0) {
    const ImageScanInfo& hw = setup_.hardware.info;
    const SCAN_SETPARAMETER& p = setup_.hardware.parameters;
    hardwareChannels_ = std::max<uint64_t>(hw.bitPerPixel / 8, 1);
    // Whole-number division: 300 / 75 = 4 for the preview request.
    decoderScale_ = isPreview() ? std::max<uint64_t>(hw.xResolution / setup_.request.xResolution, 1) : 1;
    expectedGeometry_ = {p.WidthPixels, p.HeightPixels, static_cast<uint32_t>(hardwareChannels_)};
    expectedDecodedRows_ = (p.HeightPixels + decoderScale_ - 1) / decoderScale_;
    // With a resolution change, that change and the colour matching together
    // cost more than the decode: on the row thread both would hold the decoder
    // back, so the matching goes to the writer thread. Without one, the writer
    // has the larger page to encode and the row thread does the matching.
    matchOnWriter_ = stagedScan() && hw.xResolution != setup_.request.xResolution;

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
        decodedRowBuffer_ = [this](uint32_t, uint64_t length) { return decodedBand_.rowSpace(length); };
    }
    zoomedHandler_ = [this](uint64_t k, const uint8_t* row, uint64_t length, uint64_t channels) {
        zoomedRow(k, row, length, channels);
    };
    turnedHandler_ = [this](uint64_t k, const uint8_t* row, uint64_t length, uint64_t channels) {
        turnedRow(k, row, length, channels);
    };
    if (stagedScan()) {
        rowThread_ = std::thread([this] { rowThreadLoop(); });
        writerThread_ = std::thread([this] { writerThreadLoop(); });
    }
}

ScanRowPipeline::~ScanRowPipeline() {
    stopDecoder();
    closePreviewFile();
    // The row thread first: what it still hands on, the writer thread takes.
    decodedBands_.stop();
    if (rowThread_.joinable()) rowThread_.join();
    finishedBands_.stop();
    if (writerThread_.joinable()) writerThread_.join();
}

void ScanRowPipeline::keepRowWorkError() {
    std::lock_guard lock(errorMutex_);
    if (!rowWorkError_) rowWorkError_ = std::current_exception();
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
    decodedBands_.waitUntilDone();
    finishedBands_.waitUntilDone();
}

void ScanRowPipeline::queuePageEnd(imaging::JpegPageResult result) {
    // The rows decoded so far, then the end, which the row thread takes as
    // pageDecodeEnded; the decoder's page ends only when every stage is done.
    decodedBand_.pageEnd = true;
    decodedBand_.pageResult = static_cast<int>(result);
    decodedBands_.push(decodedBand_);
    waitUntilRowWorkDone();
    dropRowWorkError();  // the page has ended already
}

void ScanRowPipeline::rowThreadLoop() {
    RowBand band;
    while (decodedBands_.pop(band)) {
        doDecodedBand(band);
        decodedBands_.done(band);
    }
}

void ScanRowPipeline::doDecodedBand(RowBand& band) {
    // What the serial path does on the decoder's thread, row for row. Something
    // thrown goes back to the decoder's thread, which ends the page with it.
    try {
        for (const RowBandItem& item : band.items) {
            if (rowWorkFailed_) break;
            if (item.kind == RowBandItem::Kind::Canceled) {
                transform_.cancel();
                continue;
            }
            transform_.zoom(true, item.index, band.rowBytes(item), item.length, setup_.hardware.info.xResolution,
                            hardwareChannels_, setup_.request.xResolution, zoomedHandler_);
        }
    } catch (...) {
        rowWorkFailed_ = true;
        keepRowWorkError();
    }
    if (band.pageEnd) {
        rowWorkFailed_ = false;
        pageDecodeEnded(static_cast<imaging::JpegPageResult>(band.pageResult));
    }
    if (!finishedBand_.items.empty()) finishedBands_.push(finishedBand_);
}

void ScanRowPipeline::writerThreadLoop() {
    RowBand band;
    while (finishedBands_.pop(band)) {
        try {
            const uint64_t rowLength = setup_.request.widthPixels * hardwareChannels_;
            for (const RowBandItem& item : band.items) {
                if (item.kind == RowBandItem::Kind::Failure) {
                    noteRowFailure(item.failure);
                } else if (matchOnWriter_) {
                    writeFinishedRow(item.index, matchRow(band.rowBytes(item), item.length, rowLength), rowLength);
                } else {
                    writeFinishedRow(item.index, band.rowBytes(item), item.length);
                }
            }
        } catch (...) {
            keepRowWorkError();
        }
        finishedBands_.done(band);
    }
}

void ScanRowPipeline::noteFailureInOrder(int status) {
    if (stagedScan())
        finishedBand_.add(RowBandItem::Kind::Failure, 0, status);
    else
        noteRowFailure(status);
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
        if (canceled())
            decodedBand_.add(RowBandItem::Kind::Canceled, index);
        else if (decodedBand_.isRowSpace(row))
            decodedBand_.addRowInSpace(index, length);
        else
            decodedBand_.addRow(index, row, length);
        const bool lastRow = index + 1 == setup_.hardware.info.heightPixels;
        if (decodedBand_.items.size() >= kRowsPerBand || lastRow) decodedBands_.push(decodedBand_);
        // The page's last row is done before the decoder goes on, so that what the
        // row work logs for it comes before the decoder's end of page.
        if (lastRow) {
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
    if (result == imaging::JpegPageResult::OutOfMemory) noteFailureInOrder(scan_status::OutOfMemory);
    if (result == imaging::JpegPageResult::Failed) noteFailureInOrder(scan_status::TimeoutOrSendFailure);
    // A turned page that ended short of its last row is handed back as it is.
    if (!rotatePage_) return;
    if (canceled()) {
        transform_.cancel();
        return;
    }
    try {
        transform_.finishPage(turnedHandler_);
    } catch (const std::bad_alloc&) {
        noteFailureInOrder(scan_status::OutOfMemory);
    } catch (const std::exception&) {
        noteFailureInOrder(scan_status::TimeoutOrSendFailure);
    }
}

const uint8_t* ScanRowPipeline::applyColorMatch(const uint8_t* row, uint64_t available, uint64_t length) {
    corrected_.resize(length);
    colorMatchInto(row, available, length, corrected_.data());
    return corrected_.data();
}

void ScanRowPipeline::colorMatchInto(const uint8_t* row, uint64_t available, uint64_t length, uint8_t* out) {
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

void ScanRowPipeline::matchRow(const uint8_t* row, uint64_t length, uint64_t rowLength, uint8_t* out) {
    colorMatchInto(row, length, rowLength, out);
    if (setup_.request.colorMode == kRequestBlackAndWhite || setup_.request.bitPerPixel == kOneBitPerPixel) {
        for (uint64_t i = 0; i < rowLength; ++i) out[i] = out[i] >= kBlackAndWhiteThreshold ? 0xFF : 0;
    }
}

const uint8_t* ScanRowPipeline::matchRow(const uint8_t* row, uint64_t length, uint64_t rowLength) {
    corrected_.resize(rowLength);
    matchRow(row, length, rowLength, corrected_.data());
    return corrected_.data();
}

void ScanRowPipeline::finalRow(uint64_t k, const uint8_t* row, uint64_t length, uint64_t channels) {
    const uint64_t rowLength = setup_.request.widthPixels * channels;
    if (matchOnWriter_) {
        finishedBand_.addRow(k, row, length);
    } else if (stagedScan()) {
        // Matched straight into the band that takes it to the writer.
        matchRow(row, length, rowLength, finishedBand_.rowSpace(rowLength));
        finishedBand_.addRowInSpace(k, rowLength);
    } else {
        writeFinishedRow(k, matchRow(row, length, rowLength), rowLength);
        return;
    }
    if (finishedBand_.items.size() >= kRowsPerBand) finishedBands_.push(finishedBand_);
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
    if (stagedScan() && (pageEnd || canceled())) {
        // Raw rows are finished on this thread; the page ends once the writer
        // thread has written every one of them.
        if (!finishedBand_.items.empty()) finishedBands_.push(finishedBand_);
        finishedBands_.waitUntilDone();
    }
    if (pageEnd || canceled()) closePreviewFile();
}

}  // namespace lumetor::scan
