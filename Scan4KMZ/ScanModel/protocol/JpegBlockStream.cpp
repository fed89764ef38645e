/*
 * Takes a page apart into blocks, each a header followed by its data, and hands them to a sink in
 * index order. startPage must come before each new page, as it resets the index and the byte
 * count. Both survive a failed read, so readPage can be called again within the page.
 */
#include "JpegBlockStream.h"

#include <new>
#include <vector>

namespace lumetor::scan {

JpegBlockStream::JpegBlockStream(ReadExactly read) : read_(std::move(read)) {}

uint64_t maxPageDataSize(const SCAN_SETPARAMETER& parameters) {
    // The first factor is widened so that the product is formed in 64 bits. 2480 x 3508 pixels at
    // 24 bits are 26,099,520 raw bytes, which allows 52,264,576.
    const uint64_t rawSize = uint64_t(parameters.WidthPixels) * parameters.HeightPixels * parameters.BitsPerPixel / 8;
    return rawSize * kMaxCompressedToRawRatio + kCompressedPageHeadroom;
}

void JpegBlockStream::startPage(uint64_t maxDataSize) {
    haveHeader_ = false;
    nextIndex_ = 0;
    pageDataSize_ = 0;
    maxPageDataSize_ = maxDataSize;
}

JpegBlockStream::Result JpegBlockStream::readPage(const BlockSink& sink, const std::atomic<bool>& stop) {
    for (;;) {
        if (!haveHeader_) {
            uint8_t raw[kScanJpegBlockHeaderSize];
            if (!read_(raw, sizeof raw)) return Result::ReadFailed;
            const auto header = parseJpegBlockHeader(raw, sizeof raw);
            if (!header) return Result::BadHeader;
            if (header->blockIndex != nextIndex_ || header->blockIndex >= kMaxJpegBlocksPerPage)
                return Result::BadBlockIndex;
            if (header->dataSize > kMaxJpegBlockDataSize) return Result::BlockTooLarge;
            // pageDataSize_ never passes the maximum, so this subtraction cannot wrap as a sum
            // could.
            if (header->dataSize > maxPageDataSize_ - pageDataSize_) return Result::PageTooLarge;
            header_ = *header;
            haveHeader_ = true;
        }

        std::vector<uint8_t> data;
        try {
            data.resize(header_.dataSize);
        } catch (const std::bad_alloc&) {
            return Result::OutOfMemory;
        }
        if (header_.dataSize > 0 && !read_(data.data(), header_.dataSize)) return Result::ReadFailed;
        // Cleared only once the data is complete; until then a repeated call reads the data again
        // without taking a header.
        haveHeader_ = false;
        ++nextIndex_;
        pageDataSize_ += header_.dataSize;

        // An empty block carries nothing to decode; only a page end is passed on.
        static const uint8_t kNoData = 0;
        if (header_.dataSize > 0 || header_.lastBlock)
            sink(header_.blockIndex, data.empty() ? &kNoData : data.data(), header_.dataSize, header_.lastBlock);

        // The stop is looked at after the block was delivered, so a stopped page may already have
        // passed on its last block.
        if (header_.lastBlock) return stop.load(std::memory_order_relaxed) ? Result::Stopped : Result::PageComplete;
        if (stop.load(std::memory_order_relaxed)) return Result::Stopped;
    }
}

}  // namespace lumetor::scan
