#pragma once
// Geometry of the preview: rectangles and points in the preview view's points
// (origin top-left, y growing downward), the process-wide page size of the scanner
// bed, and the conversions of the selection box between view points, inches, page
// points (1/72 inch) and proportions of the page.

#include <cstdint>

namespace lumetor::scan {

struct PreviewPoint {
    double x = 0;
    double y = 0;
    bool operator==(const PreviewPoint&) const = default;
};

struct PreviewSize {
    double width = 0;
    double height = 0;
    bool operator==(const PreviewSize&) const = default;
};

struct PreviewRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const PreviewRect&) const = default;
};

// The scanner bed at start, in inches: the flatbed.
constexpr PreviewSize kFlatbedPageInches{8.5, 11.693};
constexpr PreviewSize kFeederPageInches{8.5, 14.0};
constexpr double kPagePointsPerInch = 72.0;
constexpr double kCentimetresPerInch = 2.54;

// The page size shared by every previewer and its rulers (read and written on the
// main thread; atomic all the same, as it is process-wide).
PreviewSize previewPageSize();
void setPreviewPageSize(PreviewSize inches);

// The box, in fractions of the page: from (x, y) to (x, y), each within 0..1.
struct PageProportion {
    double fromX = 0;
    double fromY = 0;
    double toX = 1;
    double toY = 1;
};

// A box of an inch size at a point, in the view's points; `area` is the space
// beside the rulers (A), `page` the page in inches.
PreviewRect boxForInchSize(PreviewSize inches, PreviewPoint at, PreviewSize area, PreviewSize page);
// The same box centred across the width of the area, at the top.
PreviewRect boxForInchSizeCentredAcross(PreviewSize inches, PreviewSize area, PreviewSize page);
// The point moved as little as needed for a box of `inches` from it to lie inside
// `area`; at 0 on a side where the box is wider than the area, or the point is no number.
PreviewPoint originInsideArea(PreviewSize inches, PreviewPoint at, PreviewSize area, PreviewSize page);
// View points per page point for a view of size `view` (V); 0 before the view has a size.
double viewScaleForPagePoints(PreviewSize view, PreviewSize page);
PreviewRect scaled(const PreviewRect& rect, double factor);
// The rulers' view points per page point; 0 before the rulers have a size.
double rulerProportion(double verticalRulerHeight, double horizontalRulerWidth, PreviewSize page);
// The box's size in inches; a side that fills the view (within 1.001 points) is the page's.
PreviewSize boxInchSize(const PreviewRect& box, PreviewSize view, PreviewSize page);
// A box with a negative side turned the right way: x + w - 2 and 4 - w, y + h - 1
// and 2 - h (4 and 2, not 0: the outline is drawn one point inside the box).
PreviewRect normalisedBox(PreviewRect box);
// A box with a negative side is first normalised (x + w - 2 and 4 - w; y + h - 1
// and 2 - h). Before the view has a size the whole page.
PageProportion boxProportion(PreviewRect box, PreviewSize view);

}  // namespace lumetor::scan
