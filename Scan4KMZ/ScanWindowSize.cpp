#include "ScanWindowSize.h"

#include <algorithm>
#include <cmath>

namespace lumetor::scanwindow {

QSize previewSizeFitting(QSize fullPreview, QSize window, QSize room) {
    if (fullPreview.isEmpty()) return fullPreview;
    // What the window needs beside the preview stays; the preview gives way.
    const int spareWidth = room.width() - (window.width() - fullPreview.width());
    const int spareHeight = room.height() - (window.height() - fullPreview.height());
    const double scale = std::clamp(
        std::min(double(spareWidth) / fullPreview.width(), double(spareHeight) / fullPreview.height()), 0.0, 1.0);
    return {int(std::floor(fullPreview.width() * scale)), int(std::floor(fullPreview.height() * scale))};
}

}  // namespace lumetor::scanwindow
