/*
 * Sends mouse events to the preview's view model and checks the selection box that results. The
 * fixture gives each test a fresh view with a 336 x 462 image area and counts the calls of its
 * change callback. A gesture is a press, some drags and a release: while dragging, the box may
 * have a negative width or height, and after the release its sides are positive and no shorter
 * than the minimum. Rectangles are x, y, width, height, with y growing towards the areas named
 * Top.
 */
#include "PreviewViewModel.h"

#include <gtest/gtest.h>

namespace {

using namespace lumetor::scan;

constexpr PreviewSize kImageArea{336, 462};
// 462 / 336 is below the flatbed's 11.693 / 8.5: the proportion comes from the height.
constexpr double kProportion = 462 / 841.896;
// The height gives a scale of 462 / 841.896 = 0.5488 and the width 336 / 612 = 0.5490. The smaller
// one is used, so the minimum side in the view follows from the height.
const double kMinSide = kProportion * kMinBoxPagePoints;

// GoogleTest builds a new fixture for each TEST_F, so box, mouse status and count do not carry
// over between tests, though they do between the rows of a table inside one test.
class BoxFixture : public ::testing::Test {
protected:
    // The image area must be set before any gesture, since drags are clamped to it.
    BoxFixture() : view([this] { ++changes; }) { view.setupTrackingAreaWithSize(kImageArea); }

    // A box from (100, 100) of 100 x 150 points.
    void standardBox() { view.createSelectedBoxWithRect({100, 100, 101, 150}); }
    // A whole gesture with a single drag event, so the box jumps straight to the end point. Tests
    // that look at the box in mid-drag send the events themselves.
    void drag(PreviewPoint from, PreviewPoint to) {
        view.mouseDown(from);
        view.mouseDragged(to);
        view.mouseUp(to);
    }
    PreviewRect box() const { return view.getSelectedBoxRect(); }

    // Declared before view, because members are initialised in this order and the callback given
    // to view increments it.
    int changes = 0;
    PreviewViewModel view;
};

TEST_F(BoxFixture, CreatedBoxLosesOnePointOfWidthAndGetsItsAreas) {
    standardBox();
    EXPECT_EQ(box(), (PreviewRect{100, 100, 100, 150}));
    // The handles are 3 points wide. The right-hand ones start at 100 + 100 - 3.5 = 196.5, not
    // 197, so they overlap the top and bottom strips by half a point and end half a point inside
    // the box.
    const SelectedBox& b = view.selectedBox();
    EXPECT_EQ(b.area(kTopLeftArea), (PreviewRect{100, 247, 3, 3}));
    EXPECT_EQ(b.area(kTopArea), (PreviewRect{103, 247, 94, 3}));
    EXPECT_EQ(b.area(kTopRightArea), (PreviewRect{196.5, 247, 3, 3}));
    EXPECT_EQ(b.area(kRightArea), (PreviewRect{196.5, 103, 3, 144}));
    EXPECT_EQ(b.area(kBottomRightArea), (PreviewRect{196.5, 100, 3, 3}));
    EXPECT_EQ(b.area(kBottomArea), (PreviewRect{103, 100, 94, 3}));
    EXPECT_EQ(b.area(kBottomLeftArea), (PreviewRect{100, 100, 3, 3}));
    EXPECT_EQ(b.area(kLeftArea), (PreviewRect{100, 103, 3, 144}));
    EXPECT_EQ(b.area(kCenterArea), (PreviewRect{103, 103, 94, 144}));
    // Before any press this holds 65535 in all four fields; the test that drags the centre shows
    // it holding the box as it was before the move.
    EXPECT_EQ(b.preSelectedArea(), (PreviewRect{65535, 65535, 65535, 65535}));
    // The areas named Top lie along the larger y, so a drawn box answers YES to both.
    EXPECT_TRUE(view.isSelectedBoxUpSideDown());
    EXPECT_TRUE(view.isSelectedBoxLeftSideRight());
    // Creating a box from code does not call the change callback.
    EXPECT_EQ(changes, 0);
}

TEST_F(BoxFixture, PlainClickOutsideLeavesTheMinimumBoxAtTheOrigin) {
    standardBox();
    // The point lies outside the box and no drag follows, so the release discards the old box
    // instead of keeping it.
    view.mouseDown({300, 400});
    EXPECT_EQ(view.mouseStatus(), kMousePressed);
    view.mouseUp({300, 400});
    EXPECT_EQ(view.mouseStatus(), kMouseIdle);
    EXPECT_EQ(box(), (PreviewRect{0, 0, kMinSide, kMinSide}));
    EXPECT_TRUE(view.hasSelectedBoxChanged());
    EXPECT_EQ(changes, 1);
}

TEST_F(BoxFixture, DragOnEmptyViewDrawsANewBox) {
    view.mouseDown({100, 100});
    view.mouseDragged({105, 105});  // the new box starts where the drag is
    EXPECT_EQ(box(), (PreviewRect{105, 105, 1, 1}));
    EXPECT_EQ(changes, 0);
    view.mouseDragged({200, 250});  // the top-left handle follows
    // The right edge stays at 105 + 1 = 106 while x follows the pointer to 200, so the width
    // becomes 106 - 200 = -94. The height is 250 - 105 = 145.
    EXPECT_EQ(box(), (PreviewRect{200, 105, -94, 145}));
    EXPECT_EQ(view.mouseStatus(), kMouseDragging);
    // The release gives x = 200 - 94 - 2 = 104 and a width of 4 + 94 = 98. The height was already
    // positive, so y and height stay.
    view.mouseUp({200, 250});
    EXPECT_EQ(box(), (PreviewRect{104, 105, 98, 145}));  // normalised: x + w - 2, 4 - w
    EXPECT_TRUE(view.hasSelectedBoxChanged());
    // One call for the second drag and one for the release; the drag that first placed the box
    // made none.
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(view.isAbleToDrag());
    EXPECT_EQ(view.selectedBox().focusOnAreaType(), kNoArea);
}

TEST_F(BoxFixture, HandlesResizeWithinTheImageArea) {
    struct Case {
        const char* name;
        PreviewPoint press, to;
        PreviewRect during, after;
        int32_t edge;
    };
    // The edge goes to the pointer, not by the distance moved: 250 - 100 gives a width of 150.
    // Past the image, the right edge stops at 336 but the top edge at 461, so the height is at
    // most 461 - 100 = 361. A negative height is normalised with other offsets than a width: y =
    // 460 - 210 - 1 = 249 and height = 2 + 210 = 212.
    const Case cases[] = {
        {"right edge", {197, 150}, {250, 150}, {100, 100, 150, 150}, {100, 100, 150, 150}, kSideEdge},
        {"right edge past the image", {197, 150}, {500, 150}, {100, 100, 236, 150}, {100, 100, 236, 150}, kSideEdge},
        {"left edge past the right edge", {101, 150}, {250, 150}, {250, 100, -50, 150}, {198, 100, 54, 150}, kSideEdge},
        {"left edge past the image", {101, 150}, {-40, 150}, {0, 100, 200, 150}, {0, 100, 200, 150}, kSideEdge},
        // The near edges stop 2 points short of the far side of the image.
        {"left edge past the image's right side",
         {101, 150},
         {500, 150},
         {334, 100, -134, 150},
         {198, 100, 138, 150},
         kSideEdge},
        {"bottom edge past the image's top",
         {150, 101},
         {150, 900},
         {100, 460, 100, -210},
         {100, 249, 100, 212},
         kTopOrBottomEdge},
        {"bottom edge past the top", {150, 101}, {150, -50}, {100, 0, 100, 250}, {100, 0, 100, 250}, kTopOrBottomEdge},
        {"top edge past the image",
         {150, 248},
         {150, 900},
         {100, 100, 100, 361},
         {100, 100, 100, 361},
         kTopOrBottomEdge},
        {"top-right corner", {198, 248}, {1000, 1000}, {100, 100, 236, 361}, {100, 100, 236, 361}, kCornerEdge},
        {"bottom-left corner", {101, 101}, {-10, -10}, {0, 0, 200, 250}, {0, 0, 200, 250}, kCornerEdge},
        {"bottom-right corner", {198, 101}, {300, 50}, {100, 50, 200, 200}, {100, 50, 200, 200}, kCornerEdge},
        {"top-left corner", {101, 248}, {50, 300}, {50, 100, 150, 200}, {50, 100, 150, 200}, kCornerEdge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The view is shared by all rows, so the count and the box are reset for each one.
        changes = 0;
        standardBox();
        view.mouseDown(c.press);
        view.mouseDragged(c.to);
        EXPECT_EQ(box(), c.during);
        EXPECT_EQ(view.selectedBox().changingEdge(), c.edge);
        view.mouseUp(c.to);
        EXPECT_EQ(box(), c.after);
        EXPECT_TRUE(view.hasSelectedBoxChanged());
        // One call for the drag and one for the release.
        EXPECT_EQ(changes, 2);
    }
}

TEST_F(BoxFixture, ResizeThatKeepsTheSameWholePointIsAMove) {
    standardBox();
    view.mouseDown({197, 150});
    // Both 197 and 197.6 lie in whole point 197, so the right edge counts as unmoved. The 10
    // points along y have no effect on a side edge.
    view.mouseDragged({197.6, 160});
    EXPECT_EQ(box(), (PreviewRect{100, 100, 100, 150}));
    EXPECT_FALSE(view.hasSelectedBoxChanged());
    view.mouseUp({197.6, 160});
    EXPECT_EQ(box(), (PreviewRect{100, 100, 100, 150}));
}

TEST_F(BoxFixture, DraggingTheCentreMovesTheBoxUpToTheImageEdges) {
    struct Case {
        PreviewPoint to;
        PreviewRect after;
    };
    // The box keeps its size and moves by the pointer's travel: from (150, 175) to (180, 205) is
    // 30 on both axes. The limit in y is 462 - 150 - 1 = 311, one point short of the image's edge,
    // while x may reach it.
    const Case cases[] = {
        {{180, 205}, {130, 130, 100, 150}},
        {{1000, 175}, {236, 100, 100, 150}},  // x = Bw - w
        {{150, 1000}, {100, 311, 100, 150}},  // y = Bh - h - 1
        {{-500, -500}, {0, 0, 100, 150}},
    };
    for (const auto& c : cases) {
        standardBox();
        view.mouseDown({150, 175});
        EXPECT_EQ(view.selectedBox().cursor(), BoxCursor::ClosedHand);
        view.mouseDragged(c.to);
        EXPECT_FALSE(view.hasSelectedBoxChanged());  // moved, not resized
        EXPECT_EQ(view.selectedBox().preSelectedArea(), (PreviewRect{100, 100, 100, 150}));
        view.mouseUp(c.to);
        EXPECT_EQ(box(), c.after);
    }
}

TEST_F(BoxFixture, ABoxTooSmallOnEitherSideBecomesTheMinimumAtTheOrigin) {
    standardBox();
    // Just the short side is raised to the minimum, but the origin is reset on both axes; the
    // height of 150 stays.
    drag({197, 150}, {105, 150});  // width 5
    EXPECT_EQ(box(), (PreviewRect{0, 0, kMinSide, 150}));
    standardBox();
    drag({150, 248}, {150, 104});  // height 4
    EXPECT_EQ(box(), (PreviewRect{0, 0, 100, kMinSide}));
    // A side of exactly the minimum stays.
    view.createSelectedBoxWithRect({50, 50, 100 + 1, kMinSide + 0.001});
    EXPECT_EQ(box().x, 50);
}

TEST_F(BoxFixture, ABoxThatIgnoresTheMouseIsNeitherDrawnNorChanged) {
    // The flag blocks the mouse alone: standardBox below still creates a box from code. Drawing,
    // resizing, moving and clicking outside are then all without effect.
    view.selectedBox().setIsSelectedBoxRespondToMouse(false);
    drag({50, 50}, {120, 140});
    EXPECT_EQ(box(), PreviewRect{});
    standardBox();
    drag({197, 150}, {250, 150});
    drag({150, 175}, {200, 200});
    view.mouseDown({300, 400});
    view.mouseUp({300, 400});
    EXPECT_EQ(box(), (PreviewRect{100, 100, 100, 150}));
    EXPECT_EQ(changes, 0);
}

TEST_F(BoxFixture, HoverSetsTheCursorOfEachArea) {
    standardBox();
    // The pointer enters before it moves, as in real use; leaving at the end restores the arrow.
    view.mouseEntered();
    struct Case {
        PreviewPoint at;
        BoxCursor cursor;
    };
    // Opposite corners share a cursor. The centre shows the open hand on hover and the closed one
    // once pressed.
    const Case cases[] = {
        {{101, 248}, BoxCursor::TopLeftAndBottomRight},
        {{198, 101}, BoxCursor::TopLeftAndBottomRight},
        {{198, 248}, BoxCursor::TopRightAndBottomLeft},
        {{101, 101}, BoxCursor::TopRightAndBottomLeft},
        {{150, 248}, BoxCursor::ResizeUpDown},
        {{150, 101}, BoxCursor::ResizeUpDown},
        {{197, 150}, BoxCursor::ResizeLeftRight},
        {{101, 150}, BoxCursor::ResizeLeftRight},
        {{150, 175}, BoxCursor::OpenHand},
        {{20, 20}, BoxCursor::Crosshair},
    };
    for (const auto& c : cases) {
        view.mouseMoved(c.at);
        EXPECT_EQ(view.selectedBox().cursor(), c.cursor) << c.at.x << ", " << c.at.y;
    }
    view.mouseExited();
    EXPECT_EQ(view.selectedBox().cursor(), BoxCursor::Arrow);
}

TEST_F(BoxFixture, MouseStatusFollowsTheTable) {
    EXPECT_EQ(view.mouseStatus(), kMouseIdle);
    view.mouseMoved({10, 10});
    EXPECT_EQ(view.mouseStatus(), kMouseMoved);
    EXPECT_EQ(box(), PreviewRect{});  // normalising no box makes none
    view.mouseDragged({10, 10});      // a drag without a press: status 2 counts as pressed
    EXPECT_EQ(view.mouseStatus(), kMouseDragging);
    view.mouseUp({12, 12});
    EXPECT_EQ(view.mouseStatus(), kMouseIdle);
    // The drag placed a new box without a call, so this one comes from the release.
    EXPECT_EQ(changes, 1);
    // A drag from idle does nothing but mark the drag.
    changes = 0;
    // The release above left the status idle, so this drag has no press or move before it and must
    // leave the box alone.
    standardBox();
    view.mouseDragged({40, 40});
    EXPECT_EQ(view.mouseStatus(), kMouseDragging);
    EXPECT_EQ(box(), (PreviewRect{100, 100, 100, 150}));
    EXPECT_EQ(changes, 0);
}

TEST_F(BoxFixture, OutlineAndMask) {
    standardBox();
    const SelectedBox& b = view.selectedBox();
    // The outline lies inside the box: x and y go up by 1, the width loses 2 and the height 1.
    EXPECT_EQ(b.outlineRect(), (PreviewRect{101, 101, 98, 149}));
    const auto outside = b.maskRects();
    ASSERT_EQ(outside.size(), 4u);
    // Above, left, right and below: together the bound less the box, each point once.
    EXPECT_EQ(outside[0], (PreviewRect{0, 0, 336, 101}));
    EXPECT_EQ(outside[1], (PreviewRect{0, 101, 101, 149}));
    EXPECT_EQ(outside[2], (PreviewRect{199, 101, 137, 149}));
    EXPECT_EQ(outside[3], (PreviewRect{0, 250, 336, 212}));
    // The sum would show a gap or an overlap between the pieces. The hole is the outline of 98 x
    // 149, not the box of 100 x 150.
    double area = 0;
    for (const PreviewRect& piece : outside) area += piece.width * piece.height;
    EXPECT_DOUBLE_EQ(area, 336.0 * 462 - 98 * 149);
    view.selectedBox().setSelectedBoxMaskType(kMaskInside);
    EXPECT_EQ(b.maskRects(), std::vector<PreviewRect>{b.outlineRect()});
    // A mask type that is not known masks nothing, rather than falling back to one of the others.
    view.selectedBox().setSelectedBoxMaskType(7);
    EXPECT_TRUE(b.maskRects().empty());
}

TEST_F(BoxFixture, ResizingWithAFrameCoversItAndBoundsTheBox) {
    SelectedBox& b = view.selectedBox();
    // The selection takes the full width but one point less than the height, the same limits that
    // resizing by hand has. The bound keeps the whole frame.
    b.resizeWithFrame({0, 0, 200, 300});
    EXPECT_EQ(b.getSelectedArea(), (PreviewRect{0, 0, 200, 299}));
    EXPECT_EQ(b.bound(), (PreviewRect{0, 0, 200, 300}));
    view.mouseDown({100, 100});
    view.mouseDragged({900, 100});
    view.mouseUp({900, 100});
    // The largest x is 200 - 200 = 0, so the box cannot move right however far the pointer goes.
    EXPECT_EQ(box().x, 0);  // already at the right edge of the new bound
}

TEST_F(BoxFixture, CoverMovesDownOnlyOnceLowered) {
    EXPECT_EQ(view.stepUpRow(), kCoverBelowView);
    view.advanceCover();
    EXPECT_EQ(view.stepUpRow(), kCoverBelowView);
    // Advancing has no effect while the row is kCoverBelowView. Once the row is set to 0, each
    // advance adds kCoverStep.
    view.setStepUpRow(0);
    view.advanceCover();
    view.advanceCover();
    EXPECT_EQ(view.stepUpRow(), 2 * kCoverStep);
}

}  // namespace
