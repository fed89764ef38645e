#pragma once
// The selection box of the preview: a rectangle the user draws, moves and resizes
// with the mouse through eight handle areas and its centre, kept inside the image
// area and never smaller than 0.3 inch. Plain state: the preview view feeds it
// points and shows the cursor it asks for.

#include "PreviewGeometry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace lumetor::scan {

// Handle areas; the areas named Top lie along the edge of larger y.
enum BoxArea : uint8_t {
    kTopLeftArea = 0,
    kTopArea = 1,
    kTopRightArea = 2,
    kRightArea = 3,
    kBottomRightArea = 4,
    kBottomArea = 5,
    kBottomLeftArea = 6,
    kLeftArea = 7,
    kCenterArea = 9,
    kNoArea = 15,
};

// What moves during a resize: 0 a corner or nothing, 1 a left or right edge, 2 a top or bottom edge.
enum ChangingEdge : int32_t { kCornerEdge = 0, kSideEdge = 1, kTopOrBottomEdge = 2 };

// 2 darkens outside the box, 3 inside, any other value nothing.
enum BoxMaskType : uint8_t { kMaskOutside = 2, kMaskInside = 3 };

enum class BoxCursor {
    Arrow,
    Crosshair,
    OpenHand,
    ClosedHand,
    ResizeUpDown,
    ResizeLeftRight,
    TopLeftAndBottomRight,  // CustomCursorTopLeftAndBottomRight ("Cursor2.cur")
    TopRightAndBottomLeft,  // CustomCursorTopRightAndBottomLeft ("Cursor1.cur")
    Move,                   // CustomCursorMove ("Cursor0.cur")
};

// The value every side of a box that has not moved yet holds.
constexpr double kUnsetBoxValue = 65535;
// The smallest box side: 0.3 inch in page points as computed in double precision.
constexpr double kMinBoxPagePoints = 21.599999999999998;

class SelectedBox {
public:
    // `setHasSelectedBoxChanged` is the owner's flag: YES when a change alters the size, NO for a move.
    explicit SelectedBox(std::function<void(bool)> setHasSelectedBoxChanged = {});

    void createSelectedArea(PreviewPoint point);
    void createSelectedAreaWithRect(const PreviewRect& rect);
    void clear();
    // The box becomes the whole frame less its last row, which also becomes the bound.
    void resizeWithFrame(const PreviewRect& frame);

    // limitAreas, then a negative side normalised (x + w - 2 and 4 - w; y + h - 1 and 2 - h), then the areas.
    void fixCursorRect();
    void limitAreas();
    void updateCursorArea();
    // View points per page point, from the bound against the flatbed's fixed size.
    double getProportion() const;

    void mouseDown(PreviewPoint point);
    void mouseDragged(PreviewPoint point);
    void mouseUp(PreviewPoint point);
    void mouseMoved(PreviewPoint point);
    void dragTo(PreviewPoint point);
    void resizeSelectedArea(PreviewPoint point, uint8_t type);

    // Inside the box (x <= px < x + w, y <= py < y + h + 1); never in a box of no truncated size.
    bool isInArea(PreviewPoint point) const;
    // Inside `rect`, every value truncated, both edges included.
    static bool isInArea(const PreviewRect& rect, PreviewPoint point);
    bool isNoSelectedArea() const;

    const PreviewRect& getSelectedArea() const { return selectedArea_; }
    const PreviewRect& preSelectedArea() const { return preSelectedArea_; }
    const PreviewRect& area(BoxArea type) const;
    void setBound(const PreviewRect& bound) { bound_ = bound; }
    const PreviewRect& bound() const { return bound_; }
    void setPreLoc(PreviewPoint point) { preLoc_ = point; }
    PreviewPoint preLoc() const { return preLoc_; }
    void setFocusOnAreaType(uint8_t type) { focusOnAreaType_ = type; }
    uint8_t focusOnAreaType() const { return focusOnAreaType_; }
    void setIsSelectedBoxRespondToMouse(bool respond) { isRespondForMouse_ = respond; }
    bool getIsSelectedBoxRespondToMouse() const { return isRespondForMouse_; }
    void setSelectedBoxMaskType(uint8_t type) { selectedBoxMaskType_ = type; }
    uint8_t selectedBoxMaskType() const { return selectedBoxMaskType_; }
    int32_t changingEdge() const { return changingEdge_; }
    void setChangingEdge(int32_t edge) { changingEdge_ = edge; }
    bool isUpSideDown() const;
    bool isLeftSideRight() const;

    // The cursor the box asks for; `setCursor` changes it (the view mirrors it).
    BoxCursor cursor() const { return cursor_; }
    void setCursor(BoxCursor cursor) { cursor_ = cursor; }

    // What `display` draws: the dashed outline and the darkened rectangles (outside
    // the box: above and below it across the bound, left and right of it between).
    PreviewRect outlineRect() const;
    std::vector<PreviewRect> maskRects() const;

private:
    // The first handle area 0-7 holding the point, or kNoArea.
    uint8_t handleAt(PreviewPoint point) const;
    void setAllAreas(const PreviewRect& rect);
    void reportChanged(bool sizeChanged) const;

    std::function<void(bool)> setHasSelectedBoxChanged_;
    int32_t changingEdge_ = kCornerEdge;
    bool isRespondForMouse_ = true;
    PreviewRect selectedArea_;
    PreviewRect preSelectedArea_{kUnsetBoxValue, kUnsetBoxValue, kUnsetBoxValue, kUnsetBoxValue};
    PreviewPoint preLoc_;
    PreviewRect bound_;
    uint8_t focusOnAreaType_ = kCenterArea;
    uint8_t selectedBoxMaskType_ = kMaskOutside;
    // Indexed by BoxArea 0-7, then the centre at 8.
    std::array<PreviewRect, 9> areas_;
    BoxCursor cursor_ = BoxCursor::Arrow;
};

}  // namespace lumetor::scan
