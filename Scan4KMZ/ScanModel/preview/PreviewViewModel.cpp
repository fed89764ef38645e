/*
 * Turns the view's mouse events into calls on the selection box and tells the owner when the box
 * changes. A press decides whether the next drag works on the existing box or starts a new one,
 * and the release normalises the box and returns the state to idle.
 */
#include "PreviewViewModel.h"

namespace lumetor::scan {

// The box's callback captures this, so the object must stay at one address. The flag keeps the
// last report of a drag: true for a resize, false for a move.
PreviewViewModel::PreviewViewModel(std::function<void()> selectedBoxChanged)
    : selectedBoxChanged_(std::move(selectedBoxChanged)),
      box_([this](bool changed) { hasSelectedBoxChanged_ = changed; }) {}

void PreviewViewModel::notifyOwner() const {
    if (selectedBoxChanged_) selectedBoxChanged_();
}

void PreviewViewModel::createSelectedBoxWithRect(const PreviewRect& rect) {
    box_.createSelectedAreaWithRect({rect.x, rect.y, rect.width - 1, rect.height});
    box_.fixCursorRect();
}

void PreviewViewModel::createSelectedBoxWithSize(PreviewSize size) {
    createSelectedBoxWithRect({0, 0, size.width, size.height});
}

void PreviewViewModel::createMinSelectedBox() {
    if (!box_.getIsSelectedBoxRespondToMouse()) return;
    box_.createSelectedArea({0, 0});
    box_.fixCursorRect();
    notifyOwner();
}

void PreviewViewModel::setupTrackingAreaWithSize(PreviewSize size) { box_.setBound({0, 0, size.width, size.height}); }

bool PreviewViewModel::mouseDown(PreviewPoint point) {
    // A press outside the box leaves isAbleToDrag_ false, which makes the first drag create a new
    // box.
    if (mouseStatus_ == kMouseIdle || mouseStatus_ == kMouseMoved) {
        if (box_.isInArea(point)) {
            isAbleToDrag_ = true;
            box_.mouseDown(point);
        } else {
            box_.setChangingEdge(kCornerEdge);
        }
    }
    mouseStatus_ = kMousePressed;
    return false;
}

bool PreviewViewModel::mouseDragged(PreviewPoint point) {
    if (!box_.getIsSelectedBoxRespondToMouse()) return false;
    const MouseStatus was = mouseStatus_;
    mouseStatus_ = kMouseDragging;
    if (was == kMouseIdle) return false;
    // This drag only plants a 1 x 1 box; later ones resize it.
    if (!isAbleToDrag_) {
        isAbleToDrag_ = true;
        box_.createSelectedArea(point);
        return true;
    }
    box_.mouseDragged(point);
    notifyOwner();
    return true;
}

bool PreviewViewModel::mouseUp(PreviewPoint point) {
    bool redraw = false;
    if (mouseStatus_ == kMouseDragging) {
        box_.mouseUp(point);
        notifyOwner();
        redraw = true;
    } else if (mouseStatus_ == kMousePressed && !box_.isInArea(point)) {
        hasSelectedBoxChanged_ = true;
        createMinSelectedBox();
        redraw = true;
    }
    mouseStatus_ = kMouseIdle;
    box_.mouseUp(point);
    isAbleToDrag_ = false;
    box_.setFocusOnAreaType(kNoArea);
    return redraw;
}

void PreviewViewModel::firstEntry() {
    if (isInited_) return;
    box_.fixCursorRect();
    isInited_ = true;
}

void PreviewViewModel::mouseMoved(PreviewPoint point) {
    if (!isInited_) {
        firstEntry();
        mouseStatus_ = kMouseMoved;
    }
    box_.mouseMoved(point);
}

void PreviewViewModel::mouseEntered() { firstEntry(); }

void PreviewViewModel::mouseExited() {
    if (box_.cursor() != BoxCursor::Arrow) box_.setCursor(BoxCursor::Arrow);
}

void PreviewViewModel::advanceCover() {
    // A cover set to 0 moves 5 a call and rests at 1000.
    if (stepUpRow_ < kCoverBelowView) stepUpRow_ += kCoverStep;
}

}  // namespace lumetor::scan
