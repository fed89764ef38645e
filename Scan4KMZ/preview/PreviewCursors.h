#pragma once
// The mouse cursors of the selection box: the platform's own and the three drawn
// into the bundle ("Cursor0.cur" to "Cursor2.cur", 24 x 24 with the hot spot in
// the middle).

#include "SelectedBox.h"

#include <QCursor>
#include <QString>

namespace lumetor::scanwindow {

class PreviewCursors {
public:
    // From the bundle's resource folder; a missing cursor file gives the platform's
    // cursor of the same shape.
    explicit PreviewCursors(const QString& resourceFolder);

    QCursor cursorFor(scan::BoxCursor cursor) const;

private:
    QCursor move_;
    QCursor topRightAndBottomLeft_;
    QCursor topLeftAndBottomRight_;
};

}  // namespace lumetor::scanwindow
