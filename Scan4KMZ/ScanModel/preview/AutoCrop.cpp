/*
 * Finds the four edges of a document in a grey image and converts them to a box in page points.
 * The edges are found in the order top, left, bottom, right, because earlier results bound the
 * later searches. GrayImage tells from sampled pixels whether a row or column is light or holds an
 * edge, and firstLine walks over those answers. A search that finds nothing keeps the image's own
 * border, so an evenly white bed gives the whole image.
 */
#include "AutoCrop.h"

#include "ImagingLog.h"

#include <algorithm>

namespace lumetor::scan {

namespace {

constexpr uint8_t kDarkestLight = 201;
constexpr int32_t kEdgeContrast = 75;
constexpr int64_t kSampleStart = 5;
constexpr int64_t kSampleEnd = 5;  // samples stop this far before the far side
constexpr int64_t kSampleStep = 3;
constexpr int64_t kOutwardLimit = 2;  // outward walks stop this far inside the far side
constexpr double kPointsPerInch = 72.0;

class GrayImage {
public:
    explicit GrayImage(const BitmapView& view) : view_(view) {}
    int64_t width() const { return view_.width; }
    int64_t height() const { return view_.height; }
    const uint8_t* pixel(int64_t x, int64_t y) const {
        return view_.data + size_t(y) * view_.bytesPerRow + size_t(x) * 3;
    }
    // One byte is enough, since the three bytes of a grey pixel are equal; 200 is dark and 201 is
    // light.
    bool light(int64_t x, int64_t y) const { return *pixel(x, y) >= kDarkestLight; }

    // A single dark sample rejects the row. In a row 21 pixels wide the samples are x = 5, 8, 11
    // and 14; pixels between them do not count.
    bool rowLight(int64_t y) const {
        for (int64_t x = kSampleStart; x < width() - kSampleEnd; x += kSampleStep)
            if (!light(x, y)) return false;
        return true;
    }
    bool columnLight(int64_t x) const {
        for (int64_t y = kSampleStart; y < height() - kSampleEnd; y += kSampleStep)
            if (!light(x, y)) return false;
        return true;
    }
    // Compares a pixel with those directly above and below, so y must lie in 1..height - 2. Grey
    // values 230, 190 and 150 give 80, which reaches kEdgeContrast.
    bool edgeAt(int64_t x, int64_t y) const {
        return Imager::eightQueenCheck(pixel(x, y - 1), pixel(x, y), pixel(x, y + 1)) >= kEdgeContrast;
    }
    bool edgeInRow(int64_t y, int64_t fromX) const {
        for (int64_t x = fromX; x < width() - kSampleEnd; x += kSampleStep)
            if (edgeAt(x, y)) return true;
        return false;
    }
    bool edgeInColumn(int64_t x, int64_t fromY) const {
        for (int64_t y = fromY; y < height() - kSampleEnd; y += kSampleStep)
            if (edgeAt(x, y)) return true;
        return false;
    }

private:
    BitmapView view_;
};

// The first line from `from` to `last` (both included, in steps of `step`) that
// `matches`, or `none`.
template <typename Match>
int64_t firstLine(int64_t from, int64_t last, int64_t step, int64_t none, Match matches) {
    // A range that starts past its end runs no test and gives `none`: with h = 100 and top = 94
    // the bottom search would go from 90 down to 95, so it answers 100.
    for (int64_t line = from; step > 0 ? line <= last : line >= last; line += step)
        if (matches(line)) return line;
    return none;
}

}  // namespace

AutocropEdges findDocumentEdges(const BitmapView& gray) {
    const int64_t w = gray.width, h = gray.height;
    AutocropEdges edges{0, 0, h, w, false};
    constexpr int64_t kSmallest = 2 * kAutocropMargin + 1;
    if (!gray.data || w < kSmallest || h < kSmallest) return edges;
    const GrayImage image(gray);
    const int64_t m = kAutocropMargin;

    // Top.
    if (!image.rowLight(m)) {
        edges.top = firstLine(m, 1, -1, 0, [&](int64_t r) { return image.rowLight(r); });
    } else {
        // Stopping at h - 6 keeps the row below, which edgeAt also reads, inside the image.
        edges.top = firstLine(m, h - kSampleEnd - 1, 1, 0, [&](int64_t r) { return image.edgeInRow(r, 1); });
    }

    // Left.
    const int64_t t = std::max(edges.top + 1, m);
    edges.leftSearchedOutward = !image.columnLight(m);
    imaging::imagingDebugLog(edges.leftSearchedOutward ? "[Autocrop] Forward left.\n" : "[Autocrop] Forward right.\n");
    if (edges.leftSearchedOutward) {
        edges.left = firstLine(m, 1, -1, 0, [&](int64_t i) { return image.columnLight(i); });
    } else {
        edges.left = firstLine(m, w - 2, 1, 0, [&](int64_t i) { return image.edgeInColumn(i, t); });
    }

    // Bottom.
    if (image.rowLight(h - m)) {
        // Sampling starts to the right of the left edge just found, but not before column 10.
        const int64_t u = std::max(edges.left + 1, m);
        edges.bottom =
            firstLine(h - m, std::max(edges.top, m) + 1, -1, h, [&](int64_t r) { return image.edgeInRow(r, u); });
    } else {
        edges.bottom = firstLine(h - m, h - kOutwardLimit, 1, h, [&](int64_t r) { return image.rowLight(r); });
    }

    // Right.
    if (image.columnLight(w - m)) {
        edges.right =
            firstLine(w - m, std::max(edges.left, m) + 1, -1, w, [&](int64_t i) { return image.edgeInColumn(i, t); });
    } else {
        edges.right = firstLine(w - m, w - kOutwardLimit, 1, w, [&](int64_t i) { return image.columnLight(i); });
    }
    return edges;
}

PreviewRect autocropBoxInPagePoints(const AutocropEdges& edges, int64_t width, int64_t height, PreviewSize pageInches) {
    if (width <= 0 || height <= 0) return {0, 0, kPointsPerInch * pageInches.width, kPointsPerInch * pageInches.height};
    const double w = double(width), h = double(height);
    // An edge at pixel 85 of 850 on a page 8.5 inches wide lies at 85 / 850 * 72 * 8.5 = 61.2
    // points.
    return PreviewRect{edges.left / w * kPointsPerInch * pageInches.width,
                       edges.top / h * kPointsPerInch * pageInches.height,
                       double(edges.right - edges.left) / w * kPointsPerInch * pageInches.width,
                       double(edges.bottom - edges.top) / h * kPointsPerInch * pageInches.height};
}

}  // namespace lumetor::scan
