#pragma once
// Automatic crop: finds the document lying on the scanner bed in the grey preview
// image. Near each margin it first asks whether the document reaches the sampling
// line 10 pixels in (a dark sample there); if so it walks outward to the first clean
// line, otherwise inward until the local contrast shows the document's edge.

#include "Imager.h"
#include "PreviewGeometry.h"

#include <cstdint>

namespace lumetor::scan {

// How far in from each margin the search starts, in pixels.
constexpr int64_t kAutocropMargin = 10;

struct AutocropEdges {
    int64_t top = 0;
    int64_t left = 0;
    int64_t bottom = 0;
    int64_t right = 0;
    // Whether the left edge was searched toward the left margin (the document
    // reached the sampling column) or inward.
    bool leftSearchedOutward = false;
};

// The edges in pixels of a grey image (three equal bytes a pixel). An image too
// small for its margins (either side under 2 x kAutocropMargin + 1 pixels) gives
// the whole image.
AutocropEdges findDocumentEdges(const BitmapView& gray);

// The edges as a box in page points (1/72 inch) of a page of `pageInches`.
PreviewRect autocropBoxInPagePoints(const AutocropEdges& edges, int64_t width, int64_t height, PreviewSize pageInches);

}  // namespace lumetor::scan
