/*
 * Converts the selection box between view points, inches and page fractions by scaling each side
 * with the ratio of view to page. Apart from the stored page size the functions keep no state:
 * callers hand in the page, so storing a new one changes no result until it is read and passed
 * again. Placement helpers build on boxForInchSize, and boxProportion straightens a reversed box
 * through normalisedBox before dividing. Sizes that would be divisors are checked first.
 */
#include "PreviewGeometry.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace lumetor::scan {

namespace {
// The sides are stored separately, so width and height belong together only while reads and writes
// stay on one thread.
std::atomic<double> gPageWidth{kFlatbedPageInches.width};
std::atomic<double> gPageHeight{kFlatbedPageInches.height};
// A side within this many points of the view's counts as the whole page.
constexpr double kWholeSideSlack = 1.001;
}  // namespace

PreviewSize previewPageSize() { return {gPageWidth.load(), gPageHeight.load()}; }

void setPreviewPageSize(PreviewSize inches) {
    gPageWidth.store(inches.width);
    gPageHeight.store(inches.height);
}

PreviewRect boxForInchSize(PreviewSize inches, PreviewPoint at, PreviewSize area, PreviewSize page) {
    if (page.width <= 0 || page.height <= 0) return {at.x, at.y, 0, 0};
    return {at.x, at.y, inches.width * area.width / page.width, inches.height * area.height / page.height};
}

PreviewPoint originInsideArea(PreviewSize inches, PreviewPoint at, PreviewSize area, PreviewSize page) {
    const PreviewRect box = boxForInchSize(inches, {}, area, page);
    // NaN would pass through std::clamp, hence the finite test; infinity also gives 0. The inner
    // max keeps the upper limit from falling below the lower one, which std::clamp requires. With
    // room 100 and side 30, origin 90 becomes 70.
    const auto inside = [](double origin, double side, double room) {
        if (!std::isfinite(origin)) return 0.0;
        return std::clamp(origin, 0.0, std::max(room - side, 0.0));
    };
    return {inside(at.x, box.width, area.width), inside(at.y, box.height, area.height)};
}

PreviewRect boxForInchSizeCentredAcross(PreviewSize inches, PreviewSize area, PreviewSize page) {
    PreviewRect box = boxForInchSize(inches, {}, area, page);
    box.x = (area.width - box.width) * 0.5;
    return box;
}

double viewScaleForPagePoints(PreviewSize view, PreviewSize page) {
    const double usableHeight = view.height - 1;
    if (view.width <= 0 || usableHeight <= 0 || page.width <= 0 || page.height <= 0) return 0;
    if (usableHeight / view.width > page.height / page.width) return usableHeight / (kPagePointsPerInch * page.height);
    return view.width / (kPagePointsPerInch * page.width);
}

PreviewRect scaled(const PreviewRect& rect, double factor) {
    return {rect.x * factor, rect.y * factor, rect.width * factor, rect.height * factor};
}

// Takes the smaller of the two ratios so that the page fits both rulers: 792 high and 306 wide
// with an 8.5 x 11 page gives 306 / 612 = 0.5, not 792 / 792 = 1.
double rulerProportion(double verticalRulerHeight, double horizontalRulerWidth, PreviewSize page) {
    if (verticalRulerHeight <= 0 || horizontalRulerWidth <= 0 || page.width <= 0 || page.height <= 0) return 0;
    if (page.height / page.width > verticalRulerHeight / horizontalRulerWidth)
        return verticalRulerHeight / (kPagePointsPerInch * page.height);
    return horizontalRulerWidth / (kPagePointsPerInch * page.width);
}

PreviewSize boxInchSize(const PreviewRect& box, PreviewSize view, PreviewSize page) {
    const auto side = [](double boxSide, double viewSide, double pageSide) {
        // The slack lets a box one point short of the view count as whole: 611 of 612 gives the
        // full 8.5 inches, while 600 gives about 8.33.
        if (viewSide - boxSide < kWholeSideSlack || viewSide <= 0) return pageSide;
        return std::fabs(boxSide / viewSide * pageSide);
    };
    return {side(box.width, view.width, page.width), side(box.height, view.height, page.height)};
}

PreviewRect normalisedBox(PreviewRect box) {
    if (box.width < 0) {
        box.x = box.x + box.width - 2;
        box.width = 4 - box.width;
    }
    if (box.height < 0) {
        box.y = box.y + box.height - 1;
        box.height = 2 - box.height;
    }
    return box;
}

PageProportion boxProportion(PreviewRect box, PreviewSize view) {
    const double usableHeight = view.height - 1;
    if (view.width <= 0 || usableHeight <= 0) return {};
    box = normalisedBox(box);
    PageProportion p;
    p.fromX = box.x / view.width;
    p.fromY = box.y / usableHeight;
    // The far edges need the unclamped start. For x -10, width 60 and view width 100, toX is 0.5;
    // clamping fromX to 0 first would make it 0.6.
    p.toX = std::min(p.fromX + box.width / view.width, 1.0);
    p.toY = std::min(p.fromY + box.height / usableHeight, 1.0);
    p.fromX = std::max(p.fromX, 0.0);
    p.fromY = std::max(p.fromY, 0.0);
    return p;
}

}  // namespace lumetor::scan
