#pragma once
// How large the scan window opens: the preview as large as a preview image,
// made smaller, its proportions kept, only as far as the window must to fit
// on its screen.

#include <QSize>

namespace lumetor::scanwindow {

// Room a window manager takes around a window (title bar and borders).
inline constexpr QSize kWindowFrameAllowance{16, 48};

// `window` is the window's size with the preview at `fullPreview`; `room` the
// screen's free area less the frame. Never larger than `fullPreview`.
QSize previewSizeFitting(QSize fullPreview, QSize window, QSize room);

}  // namespace lumetor::scanwindow
