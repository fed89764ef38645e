#pragma once
// Writes one image as a TIFF page with the resolution tags the caller gives.
// Stock OpenCV ignores raw tag numbers such as 282/283/296 in its parameter
// list, so the page writer is our own, on libtiff.

#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace lumetor::imaging {

// `image`: 8- or 16-bit samples, 1 channel, 3 (blue, green, red) or 4 (with
// alpha). `params`: (tag, value) pairs; 259 compression (default LZW), 317
// predictor (default horizontal differencing), 278 rows per strip, 296
// resolution unit (default none), 282 and 283 the resolutions (default 0).
//
// The strips are compressed on several threads and written in order, so the
// file holds the bytes a row-by-row write gives; RowByRow is that write, on
// the calling thread alone, kept as the reference the other is checked against.
enum class TiffStripEncoding { Parallel, RowByRow };
bool writeTiffPage(const std::string& path, const cv::Mat& image, const std::vector<int>& params,
                   TiffStripEncoding encoding = TiffStripEncoding::Parallel);

}  // namespace lumetor::imaging
