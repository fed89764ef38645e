#pragma once

#include "ScanRecords.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace lumetor::scan {

// The largest block data accepted from the scanner. A single USB read is
// bounded by the 4 MiB carry-over buffer less one packet (up to 1024 bytes),
// so no larger block could arrive over USB either.
constexpr uint32_t kMaxJpegBlockDataSize = 4 * 1024 * 1024 - 1024;
// A page holds at most this many blocks (indices 0 to 767).
constexpr uint32_t kMaxJpegBlocksPerPage = 768;
// A page's compressed data is bounded by its own size in pixels: JPEG data
// beyond twice the raw page (plus room for headers and tables) is not a page
// but a scanner that does not stop.
constexpr uint64_t kMaxCompressedToRawRatio = 2;
constexpr uint64_t kCompressedPageHeadroom = 64 * 1024;

// The most compressed data a page of these parameters may bring.
uint64_t maxPageDataSize(const SCAN_SETPARAMETER& parameters);

// Reads the "TWAINJPG" blocks of one page. The block index and size come from
// the scanner and are checked: only the next index, below 768, with a size
// under the cap. A read that fails keeps the header already taken, so the
// next call goes on where this one stopped.
class JpegBlockStream {
public:
    // Reads exactly length bytes into buffer; false when they did not all come.
    using ReadExactly = std::function<bool(uint8_t* buffer, uint32_t length)>;
    // Gets each block: index, data (valid during the call), length, last of the page.
    using BlockSink = std::function<void(uint16_t index, const uint8_t* data, uint64_t length, bool pageEnd)>;

    enum class Result {
        PageComplete,
        ReadFailed,     // a read did not complete; try again later
        BadHeader,      // the header does not begin with "TWAINJPG"
        BadBlockIndex,  // not the next index, or 768 and above
        BlockTooLarge,
        PageTooLarge,  // the page's blocks together pass the page's limit
        OutOfMemory,
        Stopped,
    };

    explicit JpegBlockStream(ReadExactly read);

    Result readPage(const BlockSink& sink, const std::atomic<bool>& stop);
    // Starts a page whose blocks together may bring at most `maxDataSize` bytes.
    void startPage(uint64_t maxDataSize = UINT64_MAX);

private:
    ReadExactly read_;
    bool haveHeader_ = false;
    SCAN_JPEGBLOCK header_{};
    uint32_t nextIndex_ = 0;
    uint64_t pageDataSize_ = 0;
    uint64_t maxPageDataSize_ = UINT64_MAX;
};

}  // namespace lumetor::scan
