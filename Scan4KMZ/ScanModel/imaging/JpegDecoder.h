#pragma once
// Decodes a scanned page while its JPEG blocks are still arriving. The job thread
// stores each block; block 0 starts the page's decode on the decoder's own serial
// queue, where a libjpeg source manager hands the stored blocks to the
// decompressor in order, polling for blocks that have not come yet. Every decoded
// row goes to the row handler given with block 0.

#include <SerialQueue.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

#include <stdio.h>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>

namespace lumetor::imaging {

constexpr std::size_t kMaxPageBlocks = 768;

struct vlm_data {
    uint8_t* blockPtrArray[kMaxPageBlocks];
    uint64_t blockSizeArray[kMaxPageBlocks];
    // Highest stored index + 1. Written only by the job thread, with release order
    // after the slot is filled; read by the decoder thread with acquire order.
    std::atomic<uint64_t> blockCount;
    uint64_t blockOffset;  // next block for the decompressor (decoder thread)
};

struct vlm_source_mgr {
    jpeg_source_mgr jpegSrcMgr;  // first, so the library's pointer leads back here
    vlm_data vlmData;
    std::atomic<bool> isCanceled;
    // Set once the page's last block is stored (or the page cannot be completed):
    // then running out of blocks ends the input at once instead of after the wait.
    std::atomic<bool> inputComplete;
    // Set by the decoder thread once the page's decode has ended: later blocks
    // of that page are not kept, since nothing will read them.
    std::atomic<bool> decodeEnded;
    // The block last handed to the decompressor, + 1 (0: none yet). It is used
    // up when the library asks for more, and freed then (decoder thread).
    uint64_t handedBlock;
    // Bytes of block copies held now.
    std::atomic<uint64_t> storedBytes;
    std::chrono::milliseconds pollInterval;
    std::chrono::milliseconds inputTimeout;
};

// (row index within the page from 0, row bytes valid during the call,
//  row length = output width x components, components)
using JpegRowHandler = std::function<void(uint32_t, const uint8_t*, uint64_t, uint32_t)>;
// Where the decoder is to write row `index` of `length` bytes, so that the
// row handler gets it in the memory it will keep it in; nullptr: the
// decoder's own row buffer.
using JpegRowBuffer = std::function<uint8_t*(uint32_t index, uint64_t length)>;
// How a page's decode ended. libjpeg fills the rows it could not decode with
// grey and goes on, so a page counts as complete only when every row came and
// the library found nothing wrong with the data on the way.
enum class JpegPageResult {
    Complete,
    Incomplete,  // the input ended or stopped before the last row, or the header was not the page asked for
    Damaged,     // the library met corrupt or missing data, or failed
    OutOfMemory,
    Failed,  // a fault on the decoder thread (an exception in a row handler)
};

// Called on the decoder thread when a page's decode has ended, however it ended.
using JpegPageEndHandler = std::function<void(JpegPageResult)>;

// What the job asked the scanner for. A page whose header disagrees is not
// decoded, so that no later stage reads a row shorter than it expects.
// A zero field is not checked.
struct JpegPageGeometry {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t components = 0;
};

struct JpegDecoderTiming {
    std::chrono::milliseconds pollInterval{50};
    std::chrono::milliseconds inputTimeout{60000};
};

class JpegDecoder {
public:
    explicit JpegDecoder(JpegDecoderTiming timing = {});
    ~JpegDecoder();
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    // Stores block `index` of the current page (job thread). Block 0 starts the
    // page; on the last block the call returns once the page is decoded. False
    // when the block was not stored (index beyond the page's 768 blocks, a slot
    // already passed, no memory).
    bool decodeBlockData(uint64_t index, const uint8_t* data, uint64_t length, bool end, uint64_t scale,
                         JpegRowHandler handler, JpegPageGeometry expected = {}, JpegPageEndHandler pageEnd = {},
                         JpegRowBuffer rowBuffer = {});
    bool decodeBlockData(uint64_t index, const uint8_t* data, uint64_t length, bool end, JpegRowHandler handler);

    void cancelDecode();

    // Bytes of the current page's blocks held now: a block goes once the
    // decompressor is past it, and none is kept after the page's decode ended.
    uint64_t storedBytes() const { return mSourceMgr.storedBytes.load(std::memory_order_relaxed); }

    // Decodes one complete JPEG image held in memory, calling `handler` for every
    // row; false when the image could not be decoded to its end.
    static bool decodeImageData(const uint8_t* data, uint64_t length, const JpegRowHandler& handler);

private:
    void startPage(uint64_t scale, JpegRowHandler handler, JpegPageGeometry expected, JpegPageEndHandler pageEnd,
                   JpegRowBuffer rowBuffer);
    void releaseStoredBlocks(uint64_t below);

    vlm_source_mgr mSourceMgr;
    lumetor::platform::SerialQueue decoderQueue;
};

}  // namespace lumetor::imaging
