#include "ScanRowPipeline.h"

#include "ScanStatusCodes.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>

namespace lumetor::scan {

namespace {

constexpr int kHardwareColour = 2;
constexpr int kRequestBlackAndWhite = 0;
constexpr uint64_t kOneBitPerPixel = 1;

}  // namespace

ScanRowPipeline::ScanRowPipeline(Setup setup) : setup_(std::move(setup)) {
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
    pageEndHandler_ = [this](imaging::JpegPageResult result) { pageDecodeEnded(result); };
    zoomedHandler_ = [this](uint64_t k, const uint8_t* row, uint64_t length, uint64_t channels) {
        zoomedRow(k, row, length, channels);
    };
    turnedHandler_ = [this](uint64_t k, const uint8_t* row, uint64_t length, uint64_t channels) {
        turnedRow(k, row, length, channels);
    };
}

ScanRowPipeline::~ScanRowPipeline() {
    stopDecoder();
    closePreviewFile();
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
                              isPreview() ? previewRowHandler_ : scanRowHandler_, expectedGeometry_, pageEndHandler_);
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
    // A row shorter than the requested width is completed with zeros, never read beyond.
    corrected_.assign(length, 0);
    // A row the resolution change left without a pixel (a request one pixel wide) comes with no buffer.
    if (const uint64_t count = std::min(available, length); count > 0) std::memcpy(corrected_.data(), row, count);
    const ImageScanInfo& hw = setup_.hardware.info;
    if (hw.colorMode == kHardwareColour) {
        const auto& record = setup_.request.paperSource == scan_paper_source::Flatbed ? setup_.tables->flatbed()
                                                                                      : setup_.tables->feeder();
        imaging::ColorMatchApply(&record, corrected_.data(), corrected_.data(), length / hardwareChannels_);
    } else {
        const uint8_t* tone = setup_.tables->toneTable();
        for (auto& byte : corrected_) byte = tone[byte];
    }
    return corrected_.data();
}

void ScanRowPipeline::turnedRow(uint64_t k, const uint8_t* row, uint64_t length, uint64_t channels) {
    // The turn mirrored the whole hardware row, the columns added to reach a
    // whole group of 12 included: the requested area is now its last part.
    const uint64_t rowLength = setup_.request.widthPixels * channels;
    const uint64_t padding = length > rowLength ? length - rowLength : 0;
    finalRow(k, row + padding, length - padding, channels);
}

void ScanRowPipeline::finalRow(uint64_t k, const uint8_t* row, uint64_t length, uint64_t channels) {
    const uint64_t rowLength = setup_.request.widthPixels * channels;
    applyColorMatch(row, length, rowLength);
    if (setup_.request.colorMode == kRequestBlackAndWhite || setup_.request.bitPerPixel == kOneBitPerPixel) {
        for (auto& byte : corrected_) byte = byte >= kBlackAndWhiteThreshold ? 0xFF : 0;
    }
    if (writer_ && rowFailure_.load(std::memory_order_relaxed) == 0 &&
        !writer_->writeImageLine(k, corrected_.data(), rowLength))
        noteRowFailure(scan_status::DiskFull);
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
    if (pageEnd || canceled()) closePreviewFile();
}

}  // namespace lumetor::scan
