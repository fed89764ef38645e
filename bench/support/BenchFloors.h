#pragma once
// The floors the scan pipeline is measured against, both with libjpeg alone on
// one core: the decode of the scanner's page, and that decode plus the encode
// of a page of the output size at the page-file quality (the work no pipeline
// can skip). Each answers the seconds it took.

#include <cstdint>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace lumetor::bench {

constexpr int kPageFileQuality = 75;

double decodeSeconds(const std::vector<uint8_t>& jpeg);

// A colour compressor writing into `*memory` (the caller frees it), started.
void startColourCompressor(jpeg_compress_struct& cinfo, jpeg_error_mgr& errors, unsigned char** memory,
                           unsigned long* size, uint32_t width, uint32_t height, int quality);

// Rows and pixels beyond the output size are dropped as they are decoded, so
// nothing but the two codecs' own work is timed.
double decodeEncodeSeconds(const std::vector<uint8_t>& jpeg, uint32_t outWidth, uint32_t outHeight);

// A page of the output size cut from the decoded scanner page (its rows
// spread over the page as the reduction spreads them), to time its encode alone.
struct OutputPage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;
};
OutputPage outputPageOf(const std::vector<uint8_t>& jpeg, uint32_t outWidth, uint32_t outHeight);
double encodeSeconds(const OutputPage& page);

}  // namespace lumetor::bench
