/*
 * Keeps one selection rectangle and the hit areas derived from it, and turns mouse events into
 * moves and resizes. A press chooses the focused area, each drag edits selectedArea_ relative to
 * preLoc_, and the release runs fixCursorRect, which enforces the minimum size, straightens
 * reversed sides and rebuilds the hit areas. Between press and release the hit areas still
 * describe the box as it was, and its sides may be negative. Code that changes selectedArea_
 * elsewhere must refresh the areas before relying on a hit test.
 */
#include "SelectedBox.h"

#include "ImagingLog.h"

#include <algorithm>
#include <cmath>

namespace lumetor::scan {

namespace {

constexpr size_t kCenterIndex = 8;
constexpr double kHandle = 3;
constexpr double kRightHandleInset = 3.5;
// The flatbed that the box's own proportion is measured against, whatever the page.
constexpr double kFlatbedAspect = 1.3756470588235294;  // 11.693 / 8.5
constexpr double kFlatbedHeightPoints = 841.896;       // 11.693 x 72
constexpr double kFlatbedWidthPoints = 612;            // 8.5 x 72
// limitAreas compares sides as whole millionths of a point, so smaller rounding differences do not
// count.
constexpr double kMicro = 1000000;

double whole(double v) { return std::trunc(v); }

}  // namespace

SelectedBox::SelectedBox(std::function<void(bool)> setHasSelectedBoxChanged)
    : setHasSelectedBoxChanged_(std::move(setHasSelectedBoxChanged)) {
    areas_.fill(PreviewRect{kUnsetBoxValue, kUnsetBoxValue, kUnsetBoxValue, kUnsetBoxValue});
}

const PreviewRect& SelectedBox::area(BoxArea type) const {
    // The centre has its own slot rather than being indexed by its type; the min keeps other
    // values past the handles within the array.
    return type == kCenterArea ? areas_[kCenterIndex] : areas_[std::min<size_t>(type, kCenterIndex)];
}

void SelectedBox::setAllAreas(const PreviewRect& rect) { areas_.fill(rect); }

void SelectedBox::reportChanged(bool sizeChanged) const {
    if (setHasSelectedBoxChanged_) setHasSelectedBoxChanged_(sizeChanged);
}

void SelectedBox::clear() {
    selectedArea_ = {};
    setAllAreas({});
}

void SelectedBox::createSelectedArea(PreviewPoint point) {
    clear();
    selectedArea_ = {point.x, point.y, 1, 1};
    setAllAreas(selectedArea_);
    preSelectedArea_ = {kUnsetBoxValue, kUnsetBoxValue, kUnsetBoxValue, kUnsetBoxValue};
    preLoc_ = point;
    // With a handle focused, a drag that follows directly resizes the box instead of moving it.
    focusOnAreaType_ = kTopLeftArea;
}

void SelectedBox::createSelectedAreaWithRect(const PreviewRect& rect) {
    clear();
    selectedArea_ = rect;
    // The hit areas are only a 1 x 1 placeholder at the corner here; they match the rectangle
    // after the next updateCursorArea.
    setAllAreas({rect.x, rect.y, 1, 1});
    preSelectedArea_ = {kUnsetBoxValue, kUnsetBoxValue, kUnsetBoxValue, kUnsetBoxValue};
    preLoc_ = {rect.x, rect.y};
    focusOnAreaType_ = kTopLeftArea;
}

void SelectedBox::resizeWithFrame(const PreviewRect& frame) {
    // One point shorter than the frame, the same usable height that boxProportion divides by, so a
    // full box reaches a proportion of 1.
    selectedArea_ = {0, 0, frame.width, frame.height - 1};
    preSelectedArea_ = {kUnsetBoxValue, kUnsetBoxValue, kUnsetBoxValue, kUnsetBoxValue};
    bound_ = frame;
}

// Uses the smaller ratio of bound to flatbed. A bound of 638 x 877 has aspect 1.3746, just under
// the flatbed's, so the result is 877 / 841.896, about 1.0417. Without a width it is 0, and
// limitAreas then changes nothing.
double SelectedBox::getProportion() const {
    if (bound_.width <= 0) return 0;
    if (bound_.height / bound_.width < kFlatbedAspect) return bound_.height / kFlatbedHeightPoints;
    return bound_.width / kFlatbedWidthPoints;
}

void SelectedBox::limitAreas() {
    const double p = getProportion();
    const double minSide = p * kMinBoxPagePoints;
    const auto m = int64_t(p * kMinBoxPagePoints * kMicro);
    const double w = selectedArea_.width, h = selectedArea_.height;
    const auto hh = int64_t(h * kMicro);
    const auto ww = int64_t(w * kMicro);
    // Tests the height in both directions, since a reversed drag leaves it negative. A height
    // under the minimum puts the box at the origin with the minimum height; one exactly at the
    // minimum stays.
    if (-m < hh && hh < m) {
        selectedArea_ = {0, 0, w >= 0 ? w : 4 - w, minSide};
    }
    // 4 - m, not -m: a width just under zero is kept, to be normalised below.
    if (4 - m < ww && ww < m) {
        // Read again rather than taken from h, because the step above may just have raised it.
        const double height = selectedArea_.height;
        selectedArea_ = {0, 0, minSide, height >= 0 ? height : -height};
    }
}

void SelectedBox::fixCursorRect() {
    // No box is no box: normalising one would make the minimum box out of nothing,
    // on the first hover or on a release over a box that ignores the mouse.
    if (!isNoSelectedArea()) limitAreas();
    // Must follow limitAreas, which measures the raw signed sides: normalising lengthens a
    // reversed side, for example height -20 to 22. The hit areas come last because their layout
    // expects positive sides.
    selectedArea_ = normalisedBox(selectedArea_);
    updateCursorArea();
}

void SelectedBox::updateCursorArea() {
    const auto [x, y, w, h] = selectedArea_;
    // The top areas sit at y + h, the edge with the larger y, and the bottom ones at y. The right
    // areas start 3.5 points inside the edge: for x 10 and width 100 they run from 106.5 to 109.5.
    areas_[kTopLeftArea] = {x, y + h - kHandle, kHandle, kHandle};
    areas_[kTopArea] = {x + kHandle, y + h - kHandle, w - 2 * kHandle, kHandle};
    areas_[kTopRightArea] = {x + w - kRightHandleInset, y + h - kHandle, kHandle, kHandle};
    areas_[kRightArea] = {x + w - kRightHandleInset, y + kHandle, kHandle, h - 2 * kHandle};
    areas_[kBottomRightArea] = {x + w - kRightHandleInset, y, kHandle, kHandle};
    areas_[kBottomArea] = {x + kHandle, y, w - 2 * kHandle, kHandle};
    areas_[kBottomLeftArea] = {x, y, kHandle, kHandle};
    areas_[kLeftArea] = {x, y + kHandle, kHandle, h - 2 * kHandle};
    areas_[kCenterIndex] = {x + kHandle, y + kHandle, w - 2 * kHandle, h - 2 * kHandle};
}

bool SelectedBox::isInArea(const PreviewRect& rect, PreviewPoint point) {
    const double px = whole(point.x), py = whole(point.y);
    const double rx = whole(rect.x), ry = whole(rect.y), rw = whole(rect.width), rh = whole(rect.height);
    // Both ends are inclusive after truncation, so a handle at 10 with width 3 is hit from 10 up
    // to just under 14.
    return px >= rx && py >= ry && px <= rx + rw && py <= ry + rh;
}

bool SelectedBox::isInArea(PreviewPoint point) const {
    const PreviewRect& b = selectedArea_;
    if (whole(b.width) == 0 || whole(b.height) == 0) return false;
    // The extra point makes up for the box being one shorter than its frame: a box of height 876
    // at y 0 also takes points in the last row of a frame of 877.
    return b.x <= point.x && point.x < b.x + b.width && b.y <= point.y && point.y < b.y + b.height + 1;
}

bool SelectedBox::isNoSelectedArea() const {
    // Both sides must be under one point; a 50 x 0 box still counts as a box, though isInArea
    // finds no point in it.
    return whole(selectedArea_.width) == 0 && whole(selectedArea_.height) == 0;
}

uint8_t SelectedBox::handleAt(PreviewPoint point) const {
    // Neighbouring areas touch and their ends are inclusive, so a point can lie in two; the lowest
    // type wins.
    for (uint8_t type = kTopLeftArea; type <= kLeftArea; ++type)
        if (isInArea(areas_[type], point)) return type;
    return kNoArea;
}

void SelectedBox::mouseDown(PreviewPoint point) {
    preLoc_ = point;
    focusOnAreaType_ = handleAt(point);
    if (focusOnAreaType_ == kNoArea && isInArea(areas_[kCenterIndex], point)) {
        focusOnAreaType_ = kCenterArea;
        setCursor(BoxCursor::ClosedHand);
    }
}

void SelectedBox::mouseDragged(PreviewPoint point) {
    // Reported as a size change up front, then withdrawn with false if the drag turns out to be a
    // move or, in resizeSelectedArea, an edge handle that did not shift along its axis.
    reportChanged(true);
    uint8_t handle = kNoArea;
    if (focusOnAreaType_ <= kLeftArea) handle = focusOnAreaType_;
    // When the press hit nothing, the handle is looked up under the current point; finding none,
    // the drag moves the box.
    if (focusOnAreaType_ == kNoArea) handle = handleAt(point);
    if (handle != kNoArea) {
        resizeSelectedArea(point, handle);
    } else {
        reportChanged(false);
        dragTo(point);
    }
}

void SelectedBox::mouseUp(PreviewPoint point) {
    // Comes before the hit test, which needs the rebuilt centre area.
    fixCursorRect();
    if (isInArea(areas_[kCenterIndex], point)) setCursor(BoxCursor::OpenHand);
}

void SelectedBox::mouseMoved(PreviewPoint point) {
    switch (handleAt(point)) {
    case kTopLeftArea:
    case kBottomRightArea: setCursor(BoxCursor::TopLeftAndBottomRight); return;
    case kTopRightArea:
    case kBottomLeftArea: setCursor(BoxCursor::TopRightAndBottomLeft); return;
    case kTopArea:
    case kBottomArea: setCursor(BoxCursor::ResizeUpDown); return;
    case kRightArea:
    case kLeftArea: setCursor(BoxCursor::ResizeLeftRight); return;
    default: break;
    }
    setCursor(isInArea(areas_[kCenterIndex], point) ? BoxCursor::OpenHand : BoxCursor::Crosshair);
}

void SelectedBox::dragTo(PreviewPoint point) {
    if (!isRespondForMouse_) return;
    focusOnAreaType_ = kCenterArea;
    preSelectedArea_ = selectedArea_;
    PreviewRect& b = selectedArea_;
    b.x = std::min(std::max(b.x + point.x - preLoc_.x, 0.0), bound_.width - b.width);
    // The box stops one point above the bound's end: height 100 in a bound of 877 gives y at most
    // 776.
    b.y = std::min(std::max(b.y + point.y - preLoc_.y, 0.0), bound_.height - b.height - 1);
    // The raw point is stored even when the box was held at the edge, so the box starts back as
    // soon as the pointer reverses.
    preLoc_ = point;
}

void SelectedBox::resizeSelectedArea(PreviewPoint point, uint8_t type) {
    if (!isRespondForMouse_) return;
    focusOnAreaType_ = type;
    const double px = whole(point.x), py = whole(point.y);
    if (type > kLeftArea) {
        preLoc_ = {px, py};
        return;
    }
    const bool movesY = type == kTopArea || type == kBottomArea;
    const bool movesX = type == kRightArea || type == kLeftArea;
    // An edge handle follows one axis only; movement across it, or within the same whole point,
    // leaves the box alone.
    if ((movesY && py == whole(preLoc_.y)) || (movesX && px == whole(preLoc_.x))) {
        reportChanged(false);
        preLoc_ = {px, py};
        return;
    }
    const double bw = bound_.width, bh = bound_.height;
    // Each side's clamp keeps a side of at least 2 points inside the bound.
    const auto nearX = [&] { return std::min(bw - 2, std::max(px, 0.0)); };
    const auto farX = [&] { return std::min(bw, std::max(px, 2.0)); };
    const auto nearY = [&] { return std::min(bh - 2, std::max(py, 0.0)); };
    const auto farY = [&] { return std::min(bh - 1, std::max(py, 1.0)); };
    PreviewRect& b = selectedArea_;
    // The old box is needed to hold the opposite edge still: dragging the left edge of x 10, width
    // 50 to 20 gives width 40, with the right edge still at 60.
    const PreviewRect was = b;
    switch (type) {
    case kTopLeftArea: {
        const double nx = nearX(), ny = farY();
        b = {nx, was.y, was.x + was.width - nx, ny - was.y};
        changingEdge_ = kCornerEdge;
        preLoc_ = {nx, ny};
        break;
    }
    case kTopArea: {
        const double ny = farY();
        b.height = ny - was.y;
        changingEdge_ = kTopOrBottomEdge;
        preLoc_ = {px, ny};
        break;
    }
    case kTopRightArea: {
        const double nx = farX(), ny = farY();
        b.width = nx - was.x;
        b.height = ny - was.y;
        changingEdge_ = kCornerEdge;
        preLoc_ = {nx, ny};
        break;
    }
    case kRightArea: {
        imaging::imagingDebugLog("TYPE_RIGHT");
        const double nx = farX();
        // The clamp looks at the bound, not at the opposite edge, so dragging to 30 with the box
        // at x 50 gives width -20 until the release normalises it.
        b.width = nx - was.x;
        changingEdge_ = kSideEdge;
        preLoc_ = {nx, py};
        break;
    }
    case kBottomRightArea: {
        const double nx = farX(), ny = nearY();
        b = {was.x, ny, nx - was.x, was.y + was.height - ny};
        changingEdge_ = kCornerEdge;
        preLoc_ = {nx, ny};
        break;
    }
    case kBottomArea: {
        const double ny = nearY();
        b = {was.x, ny, was.width, was.y + was.height - ny};
        changingEdge_ = kTopOrBottomEdge;
        preLoc_ = {px, ny};
        break;
    }
    case kBottomLeftArea: {
        const double nx = nearX(), ny = nearY();
        b = {nx, ny, was.x + was.width - nx, was.y + was.height - ny};
        changingEdge_ = kCornerEdge;
        preLoc_ = {nx, ny};
        break;
    }
    case kLeftArea: {
        const double nx = nearX();
        b = {nx, was.y, was.x + was.width - nx, was.height};
        changingEdge_ = kSideEdge;
        preLoc_ = {nx, py};
        break;
    }
    default: break;
    }
}

// Compares the hit areas, not the box, so the answer changes only when those are refreshed and not
// during a resize.
bool SelectedBox::isUpSideDown() const { return areas_[kTopArea].y > areas_[kBottomArea].y; }
bool SelectedBox::isLeftSideRight() const { return areas_[kRightArea].x > areas_[kLeftArea].x; }

PreviewRect SelectedBox::outlineRect() const {
    const PreviewRect& b = selectedArea_;
    return {b.x + 1, b.y + 1, b.width - 2, b.height - 1};
}

std::vector<PreviewRect> SelectedBox::maskRects() const {
    const PreviewRect path = outlineRect();
    if (selectedBoxMaskType_ == kMaskInside) return {path};
    if (selectedBoxMaskType_ != kMaskOutside) return {};
    const double bw = bound_.width, bh = bound_.height;
    // Clamped to the bound, so that the four pieces tile the outside exactly once:
    // where two overlapped, the shade would come out darker.
    const double top = std::clamp(std::min(path.y, path.y + path.height), 0.0, bh);
    const double bottom = std::clamp(std::max(path.y, path.y + path.height), top, bh);
    const double left = std::clamp(std::min(path.x, path.x + path.width), 0.0, bw);
    const double right = std::clamp(std::max(path.x, path.x + path.width), left, bw);
    const double middle = bottom - top;
    // For a bound of 600 x 800 and an outline of {101, 201, 298, 399}, the pieces are 600 x 201
    // above, 101 x 399 and 201 x 399 beside it, and 600 x 200 below.
    return {{0, 0, bw, top}, {0, top, left, middle}, {right, top, bw - right, middle}, {0, bottom, bw, bh - bottom}};
}

}  // namespace lumetor::scan
