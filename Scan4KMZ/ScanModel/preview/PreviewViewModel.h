#pragma once
// What the preview view does with the mouse, without the widget: the press, drag
// and release cycle that draws, moves and resizes the selection box, the minimum
// box a plain click outside leaves, and the top of the white cover over the image.

#include "SelectedBox.h"

#include <cstdint>
#include <functional>

namespace lumetor::scan {

enum MouseStatus : uint8_t { kMouseIdle = 0, kMousePressed = 1, kMouseMoved = 2, kMouseDragging = 3 };

// The cover starts below any view; only setStepUpRow lowers it.
constexpr int32_t kCoverBelowView = 1000;
// Each redraw moves a lowered cover down by this many points.
constexpr int32_t kCoverStep = 5;

class PreviewViewModel {
public:
    // `selectedBoxChanged` is the owner's "processSelectedBoxChanged".
    explicit PreviewViewModel(std::function<void()> selectedBoxChanged = {});
    PreviewViewModel(const PreviewViewModel&) = delete;
    PreviewViewModel& operator=(const PreviewViewModel&) = delete;

    // The box becomes (x, y, width - 1, height), normalised.
    void createSelectedBoxWithRect(const PreviewRect& rect);
    void createSelectedBoxWithSize(PreviewSize size);
    // The minimum box at the origin, reported to the owner (only while the box responds to the mouse).
    void createMinSelectedBox();
    PreviewRect getSelectedBoxRect() const { return box_.getSelectedArea(); }
    // The image area the box stays in.
    void setupTrackingAreaWithSize(PreviewSize size);

    // Each answers whether the view must redraw.
    bool mouseDown(PreviewPoint point);
    bool mouseDragged(PreviewPoint point);
    bool mouseUp(PreviewPoint point);
    void mouseMoved(PreviewPoint point);
    void mouseEntered();
    void mouseExited();

    void setHasSelectedBoxChanged(bool changed) { hasSelectedBoxChanged_ = changed; }
    bool hasSelectedBoxChanged() const { return hasSelectedBoxChanged_; }
    bool isSelectedBoxUpSideDown() const { return box_.isUpSideDown(); }
    bool isSelectedBoxLeftSideRight() const { return box_.isLeftSideRight(); }
    void setStepUpRow(int32_t row) { stepUpRow_ = row; }
    int32_t stepUpRow() const { return stepUpRow_; }
    // Called at each redraw: a lowered cover moves down by kCoverStep.
    void advanceCover();

    MouseStatus mouseStatus() const { return mouseStatus_; }
    bool isAbleToDrag() const { return isAbleToDrag_; }
    SelectedBox& selectedBox() { return box_; }
    const SelectedBox& selectedBox() const { return box_; }

private:
    void firstEntry();
    void notifyOwner() const;

    std::function<void()> selectedBoxChanged_;
    SelectedBox box_;
    bool isInited_ = false;
    bool isAbleToDrag_ = false;
    bool hasSelectedBoxChanged_ = false;
    MouseStatus mouseStatus_ = kMouseIdle;
    int32_t stepUpRow_ = kCoverBelowView;
};

}  // namespace lumetor::scan
