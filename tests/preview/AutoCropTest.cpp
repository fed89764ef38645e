/*
 * Checks document edge detection on small pages drawn in memory, and the step that turns pixel
 * edges into a box in page points. A drawn page passes through a BitmapView into
 * findDocumentEdges, and expectEdges compares the result in the order top, left, bottom, right. A
 * page without enough contrast, or too small for the search margins, is expected to give its full
 * extent.
 */
#include "AutoCrop.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using lumetor::scan::autocropBoxInPagePoints;
using lumetor::scan::AutocropEdges;
using lumetor::scan::BitmapView;
using lumetor::scan::findDocumentEdges;
using lumetor::scan::PreviewRect;

// A grey page, white unless painted.
struct DrawnPage {
    int64_t width, height;
    std::vector<uint8_t> bytes;
    DrawnPage(int64_t w, int64_t h, uint8_t value = 255) : width(w), height(h), bytes(size_t(w * h * 3), value) {}
    // Paints the pixels x0..x1, y0..y1 (inclusive).
    DrawnPage& paint(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint8_t value = 0) {
        // There is no bounds check here: the corners must lie inside the page, so x1 is at most
        // width - 1 and y1 at most height - 1.
        for (int64_t y = y0; y <= y1; ++y)
            for (int64_t x = x0; x <= x1; ++x)
                for (int c = 0; c < 3; ++c) bytes[size_t((y * width + x) * 3 + c)] = value;
        return *this;
    }
    // The view borrows the bytes, so the page must outlive it.
    BitmapView view() { return {bytes.data(), width, height, size_t(width * 3)}; }
};

void expectEdges(const AutocropEdges& e, int64_t top, int64_t left, int64_t bottom, int64_t right) {
    EXPECT_EQ(e.top, top);
    EXPECT_EQ(e.left, left);
    EXPECT_EQ(e.bottom, bottom);
    EXPECT_EQ(e.right, right);
}

TEST(AutoCrop, DrawnPages) {
    struct Case {
        const char* name;
        DrawnPage page;
        int64_t top, left, bottom, right;
        bool leftOutward;
    };
    // For the page painted at columns 30 to 69 and rows 40 to 89, top is 39, the row above the
    // paint, and bottom is 90, the row below it, while left 30 and right 69 are the outermost
    // painted columns. Grey 180 on white differs by 255 - 180 = 75 and is found; 181 gives 74 and
    // is not.
    Case cases[] = {
        {"all white: the whole page", DrawnPage(100, 120), 0, 0, 120, 100, false},
        {"dark everywhere: every outward walk fails", DrawnPage(100, 120, 0), 0, 0, 120, 100, true},
        // Edges where the contrast of three vertically adjacent pixels reaches 75.
        {"document in the middle", DrawnPage(100, 120).paint(30, 40, 69, 89), 39, 30, 90, 69, false},
        {"grey document, contrast just enough", DrawnPage(100, 120).paint(30, 40, 69, 89, 180), 39, 30, 90, 69, false},
        {"faint document, contrast too low", DrawnPage(100, 120).paint(30, 40, 69, 89, 181), 0, 0, 120, 100, false},
        // Sampled every third row from row 10, the lower edge at 90/91 is seen.
        {"document over the top margin", DrawnPage(100, 120).paint(30, 0, 69, 90), 0, 30, 91, 69, false},
        {"document over the left margin", DrawnPage(100, 120).paint(0, 40, 69, 89), 39, 0, 90, 69, true},
        {"document over the bottom margin", DrawnPage(100, 120).paint(30, 40, 69, 119), 39, 30, 120, 69, false},
        {"document over the right margin", DrawnPage(100, 120).paint(30, 40, 99, 89), 39, 30, 90, 100, false},
        {"clean line inside the bottom band", DrawnPage(100, 120).paint(30, 40, 69, 112), 39, 30, 113, 69, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AutocropEdges edges = findDocumentEdges(c.page.view());
        expectEdges(edges, c.top, c.left, c.bottom, c.right);
        EXPECT_EQ(edges.leftSearchedOutward, c.leftOutward);
    }
}

TEST(AutoCrop, ImagesSmallerThanTheirMarginsGiveTheWholePage) {
    // Reading rows and columns 10 pixels in would leave these images.
    const std::pair<int64_t, int64_t> sizes[] = {{5, 200}, {200, 5}, {10, 10}, {20, 300}, {300, 20}, {0, 0}};
    for (auto [w, h] : sizes) {
        DrawnPage page(w, h, 0);
        expectEdges(findDocumentEdges(page.view()), 0, 0, h, w);
    }
    DrawnPage smallest(21, 21);
    expectEdges(findDocumentEdges(smallest.view()), 0, 0, 21, 21);
    expectEdges(findDocumentEdges(BitmapView{}), 0, 0, 0, 0);
}

TEST(AutoCrop, EdgesBecomeABoxInPagePoints) {
    // Width is 69 - 30 = 39 of 100 columns and height 90 - 39 = 51 of 120 rows. At 72 points an
    // inch the page is 612 points wide, so x is 0.30 * 612 = 183.6.
    const AutocropEdges edges{39, 30, 90, 69, false};
    const PreviewRect box = autocropBoxInPagePoints(edges, 100, 120, {8.5, 11.693});
    EXPECT_DOUBLE_EQ(box.x, 0.30 * 72 * 8.5);
    EXPECT_DOUBLE_EQ(box.y, 39.0 / 120 * 72 * 11.693);
    EXPECT_DOUBLE_EQ(box.width, 0.39 * 72 * 8.5);
    EXPECT_DOUBLE_EQ(box.height, 51.0 / 120 * 72 * 11.693);
    // No image: the whole page rather than a division by zero.
    EXPECT_EQ(autocropBoxInPagePoints({}, 0, 0, {8.5, 11.693}), (PreviewRect{0, 0, 612, 72 * 11.693}));
}

}  // namespace
