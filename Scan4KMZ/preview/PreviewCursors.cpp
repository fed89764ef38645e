/*
 * Loads the three bundled cursors once, at construction, and afterwards answers each box cursor
 * request with either a stored cursor or a standard Qt one.
 */
#include "PreviewCursors.h"

#include <QDir>
#include <QPixmap>

namespace lumetor::scanwindow {

namespace {

constexpr int kCursorSide = 24;
constexpr int kCursorHotSpot = 12;

// A null pixmap means the file was absent or unreadable, and then the platform shape is used.
// Otherwise the picture is forced to 24 x 24 whatever its proportions, which keeps the hot spot at
// 12, 12 in the middle.
QCursor bundleCursor(const QString& folder, const char* name, Qt::CursorShape fallback) {
    const QPixmap picture(QDir(folder).filePath(QString::fromLatin1(name)));
    if (picture.isNull()) return QCursor(fallback);
    return QCursor(picture.scaled(kCursorSide, kCursorSide), kCursorHotSpot, kCursorHotSpot);
}

}  // namespace

PreviewCursors::PreviewCursors(const QString& resourceFolder)
    : move_(bundleCursor(resourceFolder, "Cursor0.cur", Qt::SizeAllCursor)),
      topRightAndBottomLeft_(bundleCursor(resourceFolder, "Cursor1.cur", Qt::SizeFDiagCursor)),
      topLeftAndBottomRight_(bundleCursor(resourceFolder, "Cursor2.cur", Qt::SizeBDiagCursor)) {}

QCursor PreviewCursors::cursorFor(scan::BoxCursor cursor) const {
    switch (cursor) {
    case scan::BoxCursor::Arrow: return QCursor(Qt::ArrowCursor);
    case scan::BoxCursor::Crosshair: return QCursor(Qt::CrossCursor);
    case scan::BoxCursor::OpenHand: return QCursor(Qt::OpenHandCursor);
    case scan::BoxCursor::ClosedHand: return QCursor(Qt::ClosedHandCursor);
    case scan::BoxCursor::ResizeUpDown: return QCursor(Qt::SizeVerCursor);
    case scan::BoxCursor::ResizeLeftRight: return QCursor(Qt::SizeHorCursor);
    case scan::BoxCursor::TopLeftAndBottomRight: return topLeftAndBottomRight_;
    case scan::BoxCursor::TopRightAndBottomLeft: return topRightAndBottomLeft_;
    case scan::BoxCursor::Move: return move_;
    }
    // Reached only by a value outside the listed enumerators; the switch has no default.
    return QCursor(Qt::ArrowCursor);
}

}  // namespace lumetor::scanwindow
