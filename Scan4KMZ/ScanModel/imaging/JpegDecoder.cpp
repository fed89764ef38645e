#include "JpegDecoder.h"

#include "ImagingLog.h"
#include "JpegDecompress.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <thread>
#include <type_traits>

namespace lumetor::imaging {

static_assert(std::is_standard_layout_v<vlm_source_mgr>, "the library's source pointer is cast back to vlm_source_mgr");

namespace {

// Handed to the decompressor when the input ends: an end-of-image marker, in
// storage that outlives every call.
const JOCTET kFakeEndOfImage[2] = {0xFF, JPEG_EOI};

vlm_source_mgr* sourceOf(j_decompress_ptr cinfo) { return reinterpret_cast<vlm_source_mgr*>(cinfo->src); }

// Frees a stored block. Only the decoder thread frees slots below the count,
// only the job thread fills slots at or above it.
void freeBlock(vlm_source_mgr* source, uint64_t i) {
    vlm_data& blocks = source->vlmData;
    if (!blocks.blockPtrArray[i]) return;
    delete[] blocks.blockPtrArray[i];
    blocks.blockPtrArray[i] = nullptr;
    source->storedBytes.fetch_sub(blocks.blockSizeArray[i], std::memory_order_relaxed);
    blocks.blockSizeArray[i] = 0;
}

void init_source(j_decompress_ptr cinfo) {
    imagingDebugLog("Enter in %s", "init_source");
    vlm_source_mgr* source = sourceOf(cinfo);
    source->vlmData.blockOffset = 0;
    source->handedBlock = 0;
    source->jpegSrcMgr.next_input_byte = nullptr;
    source->jpegSrcMgr.bytes_in_buffer = 0;
}

boolean fill_input_buffer(j_decompress_ptr cinfo) {
    vlm_source_mgr* source = sourceOf(cinfo);
    vlm_data& blocks = source->vlmData;
    // The library asks for more only once it has used up what it was given.
    if (source->handedBlock > 0) {
        freeBlock(source, source->handedBlock - 1);
        source->handedBlock = 0;
    }
    const auto calledAt = std::chrono::steady_clock::now();
    for (;;) {
        if (source->isCanceled.load(std::memory_order_relaxed)) break;
        // Completion is published after the last count, so a count read after it is final.
        const bool complete = source->inputComplete.load(std::memory_order_acquire);
        const uint64_t count = blocks.blockCount.load(std::memory_order_acquire);
        // A slot left empty (a skipped index or an empty block) hands over nothing.
        while (blocks.blockOffset < count && !blocks.blockPtrArray[blocks.blockOffset]) {
            ++blocks.blockOffset;
        }
        if (blocks.blockOffset < count) {
            const uint64_t i = blocks.blockOffset++;
            source->handedBlock = i + 1;
            source->jpegSrcMgr.next_input_byte = blocks.blockPtrArray[i];
            source->jpegSrcMgr.bytes_in_buffer = blocks.blockSizeArray[i];
            return TRUE;
        }
        if (complete) break;
        if (std::chrono::steady_clock::now() - calledAt >= source->inputTimeout) break;
        std::this_thread::sleep_for(source->pollInterval);
    }
    source->jpegSrcMgr.next_input_byte = kFakeEndOfImage;
    source->jpegSrcMgr.bytes_in_buffer = sizeof kFakeEndOfImage;
    return FALSE;
}

void skip_input_data(j_decompress_ptr cinfo, long numBytes) {
    imagingDebugLog("Enter in %s", "skip_input_data");
    if (numBytes <= 0) return;
    jpeg_source_mgr& manager = sourceOf(cinfo)->jpegSrcMgr;
    auto remaining = static_cast<std::size_t>(numBytes);
    while (remaining > manager.bytes_in_buffer) {
        remaining -= manager.bytes_in_buffer;
        manager.bytes_in_buffer = 0;
        if (!fill_input_buffer(cinfo)) return;  // input ended: the end marker stays
    }
    manager.next_input_byte += remaining;
    manager.bytes_in_buffer -= remaining;
}

void term_source(j_decompress_ptr cinfo) {
    imagingDebugLog("Enter in %s", "term_source");
    vlm_source_mgr* source = sourceOf(cinfo);
    source->jpegSrcMgr.next_input_byte = nullptr;
    source->jpegSrcMgr.bytes_in_buffer = 0;
}

}  // namespace

JpegDecoder::JpegDecoder(JpegDecoderTiming timing) : decoderQueue("JpegDecoder") {
    std::fill(std::begin(mSourceMgr.vlmData.blockPtrArray), std::end(mSourceMgr.vlmData.blockPtrArray), nullptr);
    std::fill(std::begin(mSourceMgr.vlmData.blockSizeArray), std::end(mSourceMgr.vlmData.blockSizeArray), 0);
    mSourceMgr.vlmData.blockCount.store(0);
    mSourceMgr.vlmData.blockOffset = 0;
    mSourceMgr.isCanceled.store(false);
    mSourceMgr.inputComplete.store(false);
    mSourceMgr.decodeEnded.store(false);
    mSourceMgr.handedBlock = 0;
    mSourceMgr.storedBytes.store(0);
    mSourceMgr.pollInterval = timing.pollInterval;
    mSourceMgr.inputTimeout = timing.inputTimeout;
    jpeg_source_mgr& manager = mSourceMgr.jpegSrcMgr;
    manager.next_input_byte = nullptr;
    manager.bytes_in_buffer = 0;
    manager.init_source = init_source;
    manager.fill_input_buffer = fill_input_buffer;
    manager.skip_input_data = skip_input_data;
    manager.resync_to_restart = jpeg_resync_to_restart;
    manager.term_source = term_source;
}

JpegDecoder::~JpegDecoder() {
    mSourceMgr.isCanceled.store(true);
    mSourceMgr.inputComplete.store(true, std::memory_order_release);
    decoderQueue.waitUntilIdle();
    releaseStoredBlocks(kMaxPageBlocks);
}

bool JpegDecoder::decodeBlockData(uint64_t index, const uint8_t* data, uint64_t length, bool end,
                                  JpegRowHandler handler) {
    return decodeBlockData(index, data, length, end, 1, std::move(handler));
}

bool JpegDecoder::decodeBlockData(uint64_t index, const uint8_t* data, uint64_t length, bool end, uint64_t scale,
                                  JpegRowHandler handler, JpegPageGeometry expected, JpegPageEndHandler pageEnd,
                                  JpegRowBuffer rowBuffer) {
    vlm_data& blocks = mSourceMgr.vlmData;
    if (index == 0) {
        // A page still decoding gets no more blocks: end its input, let it finish,
        // and drop whatever it left in the store.
        mSourceMgr.inputComplete.store(true, std::memory_order_release);
        decoderQueue.waitUntilIdle();
        releaseStoredBlocks(kMaxPageBlocks);
        blocks.blockCount.store(0, std::memory_order_relaxed);
        blocks.blockOffset = 0;
        mSourceMgr.inputComplete.store(false, std::memory_order_relaxed);
        mSourceMgr.decodeEnded.store(false, std::memory_order_relaxed);
    }

    bool stored = false;
    const uint64_t count = blocks.blockCount.load(std::memory_order_relaxed);  // ours alone to write
    if (index >= kMaxPageBlocks) {
        imagingDebugLog("JPEG block %llu beyond the page's %zu blocks", static_cast<unsigned long long>(index),
                        kMaxPageBlocks);
        mSourceMgr.inputComplete.store(true, std::memory_order_release);
    } else if (index > 0 && mSourceMgr.decodeEnded.load(std::memory_order_acquire)) {
        // The page's decode is over (its image ended, or it failed): a block
        // now would only be held until the next page.
    } else if (index >= count && data && length > 0) {
        auto* copy = new (std::nothrow) uint8_t[length];
        if (copy) {
            std::memcpy(copy, data, length);
            blocks.blockPtrArray[index] = copy;
            blocks.blockSizeArray[index] = length;
            mSourceMgr.storedBytes.fetch_add(length, std::memory_order_relaxed);
            blocks.blockCount.store(index + 1, std::memory_order_release);
            stored = true;
        }
    }

    if (index == 0) {
        mSourceMgr.isCanceled.store(false, std::memory_order_relaxed);
        startPage(scale, std::move(handler), expected, std::move(pageEnd), std::move(rowBuffer));
    }
    if (end) {
        mSourceMgr.inputComplete.store(true, std::memory_order_release);
        decoderQueue.waitUntilIdle();
    }
    return stored;
}

void JpegDecoder::cancelDecode() { mSourceMgr.isCanceled.store(true, std::memory_order_relaxed); }

void JpegDecoder::startPage(uint64_t scale, JpegRowHandler handler, JpegPageGeometry expected,
                            JpegPageEndHandler pageEnd, JpegRowBuffer rowBuffer) {
    decoderQueue.async([this, scale, handler = std::move(handler), expected, pageEnd = std::move(pageEnd),
                        rowBuffer = std::move(rowBuffer)] {
        JpegDecompressRequest request;
        if (rowBuffer) request.rowBuffer = &rowBuffer;
        request.source = &mSourceMgr.jpegSrcMgr;
        request.scale = static_cast<unsigned>(std::min<uint64_t>(scale, 16));
        request.expected = expected;
        request.handler = &handler;
        request.canceled = &mSourceMgr.isCanceled;
        const JpegPageResult result = jpegDecompressRows(request);
        // Slots below the count seen here are never written again by the job
        // thread, which stores only above its own count.
        mSourceMgr.decodeEnded.store(true, std::memory_order_release);
        releaseStoredBlocks(mSourceMgr.vlmData.blockCount.load(std::memory_order_acquire));
        mSourceMgr.vlmData.blockOffset = 0;
        mSourceMgr.handedBlock = 0;
        if (!pageEnd) return;
        // Nothing thrown may end the decoder's thread, and with it the program.
        try {
            pageEnd(result);
        } catch (const std::exception& error) {
            imagingDebugLog("the end of a page failed: %s", error.what());
        } catch (...) {
            imagingDebugLog("the end of a page failed");
        }
    });
}

void JpegDecoder::releaseStoredBlocks(uint64_t below) {
    const uint64_t last = std::min<uint64_t>(below, kMaxPageBlocks);
    for (uint64_t i = 0; i < last; ++i) freeBlock(&mSourceMgr, i);
}

bool JpegDecoder::decodeImageData(const uint8_t* data, uint64_t length, const JpegRowHandler& handler) {
    JpegDecompressRequest request;
    request.memory = data;
    request.memoryLength = length;
    request.handler = &handler;
    return length > 0 && jpegDecompressRows(request) == JpegPageResult::Complete;
}

}  // namespace lumetor::imaging
