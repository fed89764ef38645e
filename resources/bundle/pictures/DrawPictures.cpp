// Draws the bundle's pictures into a folder at build time, so the repository
// carries only this program. Usage: lumetor-draw-pictures <output folder>
//
// The main window stacks three pictures in one frame: the printer, its tray 2
// below it and the status icon over them. So they share one square canvas: the
// printer fills its top, the tray the strip below, the status badge its top
// right corner, and each overlay (drawn over the whole status icon) marks the
// part of the printer to look at. Everything is drawn from simple shapes: no
// fonts are needed at build time.

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kCanvas = 96;  // printer, tray 2, status icons and overlays
constexpr int kPrinterWidth = kCanvas;
constexpr int kPrinterHeight = 72;  // the printer's part of the canvas, from the top
constexpr int kTrayHeight = 20;     // tray 2, below the printer
constexpr int kBadgeSize = 44;      // the status badge, in the canvas's top right corner
constexpr int kSmallIcon = 16;      // table icons
constexpr int kBarWidth = 16;       // level-bar fill, stretched when drawn
constexpr int kBarHeight = 12;
constexpr int kScaleWidth = 140;  // level-bar scale (the label picture)
constexpr int kScaleHeight = 16;
// The scale marks the 120-point level bars drawn under it from the same left
// edge: their ends and quarters; the picture's last 20 points stay clear.
constexpr int kScaleLength = 120;
constexpr int kCursorSize = 24;
// The centre, 24 / 2. The drawing is built around this point and cursorFile writes the same value,
// so both follow a change here.
constexpr int kCursorHotSpot = 12;

const QColor kRed(0xd0, 0x30, 0x30);
const QColor kOrange(0xe8, 0x8a, 0x1a);
const QColor kYellow(0xf0, 0xc8, 0x20);
const QColor kGreen(0x3a, 0xa0, 0x48);
const QColor kBlue(0x2f, 0x6f, 0xc8);
const QColor kTeal(0x2a, 0x90, 0x90);
const QColor kPurple(0x80, 0x50, 0xb0);
const QColor kGrey(0x80, 0x80, 0x80);
const QColor kBrown(0x8a, 0x5a, 0x2b);
const QColor kDark(0x30, 0x30, 0x30);
// Alpha 0xa0, 160 of 255, lets the picture beneath show through the mark.
const QColor kHighlight(0xe0, 0x20, 0x20, 0xa0);  // overlays: the part to look at

enum class Badge { Circle, Triangle, Square };
enum class Glyph {
    Exclamation,
    Cross,
    Check,
    Info,
    Zigzag,
    Slash,
    Sheet,
    SheetEmpty,
    Moon,
    Plus,
    Wave,
    Box,
    BoxHalf,
    Cartridge,
    CartridgeHalf,
    CartridgeEmpty,
    Lid
};

// QImage leaves new pixels uninitialised, so the fill is what makes the canvas transparent;
// without it the unpainted areas would hold stray data.
QImage blank(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Shapes are placed by offsets from the centre of r in units of u, an eighth of its width. So one
// description serves the 16-pixel table icon (u = 2) and the 30-pixel area inside a round badge (u
// = 3.75). The height of r counts only through its centre. The painter's pen and brush stay
// changed, so callers draw the glyph last.
void drawGlyph(QPainter& p, Glyph glyph, const QRectF& r, const QColor& ink) {
    QPen pen(ink, r.width() / 9.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QPointF c = r.center();
    const double u = r.width() / 8.0;
    switch (glyph) {
    case Glyph::Exclamation:
        p.drawLine(QPointF(c.x(), c.y() - 2.2 * u), QPointF(c.x(), c.y() + 0.8 * u));
        p.drawPoint(QPointF(c.x(), c.y() + 2.2 * u));
        break;
    case Glyph::Cross:
        p.drawLine(c + QPointF(-2 * u, -2 * u), c + QPointF(2 * u, 2 * u));
        p.drawLine(c + QPointF(2 * u, -2 * u), c + QPointF(-2 * u, 2 * u));
        break;
    case Glyph::Check:
        p.drawPolyline(
            QPolygonF({c + QPointF(-2.2 * u, 0), c + QPointF(-0.6 * u, 1.8 * u), c + QPointF(2.4 * u, -1.8 * u)}));
        break;
    case Glyph::Info:
        p.drawPoint(QPointF(c.x(), c.y() - 2.2 * u));
        p.drawLine(QPointF(c.x(), c.y() - 0.6 * u), QPointF(c.x(), c.y() + 2.4 * u));
        break;
    case Glyph::Zigzag:
        p.drawPolyline(
            QPolygonF({c + QPointF(-2.6 * u, 1.5 * u), c + QPointF(-1.3 * u, -1.5 * u), c + QPointF(0, 1.5 * u),
                       c + QPointF(1.3 * u, -1.5 * u), c + QPointF(2.6 * u, 1.5 * u)}));
        break;
    case Glyph::Slash:
        p.drawEllipse(c, 2.4 * u, 2.4 * u);
        p.drawLine(c + QPointF(-1.7 * u, 1.7 * u), c + QPointF(1.7 * u, -1.7 * u));
        break;
    case Glyph::Sheet:
    case Glyph::SheetEmpty:
        // The page is white whatever the ink. On a badge with white ink it is a solid sheet; on a
        // table icon, whose ground is white too, only the outline shows.
        p.setBrush(glyph == Glyph::Sheet ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
        p.drawRect(QRectF(c.x() - 1.8 * u, c.y() - 2.4 * u, 3.6 * u, 4.8 * u));
        if (glyph == Glyph::SheetEmpty) p.drawLine(c + QPointF(-2.4 * u, 2.8 * u), c + QPointF(2.4 * u, -2.8 * u));
        break;
    // A crescent: a disc of radius 2.4u minus one of 2.0u moved up and right by about 1.56u. As
    // 1.56 + 2.0 exceeds 2.4, the bite opens the rim; at the lower left 2.4 - (2.0 - 1.56) = 1.96u
    // of the disc remains. An outline would blunt the horns, so the pen is off.
    case Glyph::Moon: {
        QPainterPath moon;
        moon.addEllipse(c, 2.4 * u, 2.4 * u);
        QPainterPath bite;
        bite.addEllipse(c + QPointF(1.2 * u, -1.0 * u), 2.0 * u, 2.0 * u);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(moon.subtracted(bite));
        break;
    }
    case Glyph::Plus:
        p.drawLine(c + QPointF(-2.2 * u, 0), c + QPointF(2.2 * u, 0));
        p.drawLine(c + QPointF(0, -2.2 * u), c + QPointF(0, 2.2 * u));
        break;
    case Glyph::Wave:
        for (int i = -1; i <= 1; ++i) {
            QPainterPath wave(c + QPointF(i * 1.4 * u, 2.4 * u));
            wave.cubicTo(c + QPointF(i * 1.4 * u - u, 0.8 * u), c + QPointF(i * 1.4 * u + u, -0.8 * u),
                         c + QPointF(i * 1.4 * u, -2.4 * u));
            p.drawPath(wave);
        }
        break;
    case Glyph::Box:
    case Glyph::BoxHalf: {
        const QRectF box(c.x() - 2.4 * u, c.y() - 2.0 * u, 4.8 * u, 4.2 * u);
        // The fill rises from the bottom: half of the 4.2u height is 2.1u. The outline comes after
        // it so that its inner half is not covered.
        const double level = glyph == Glyph::Box ? 1.0 : 0.5;
        p.fillRect(QRectF(box.left(), box.bottom() - box.height() * level, box.width(), box.height() * level), ink);
        p.drawRect(box);
        break;
    }
    case Glyph::Cartridge:
    case Glyph::CartridgeHalf:
    case Glyph::CartridgeEmpty: {
        const QRectF body(c.x() - 2.8 * u, c.y() - 1.2 * u, 5.6 * u, 2.4 * u);
        // Here the fill grows from the left, 0.4 x 5.6u = 2.24u for the half cartridge; an empty
        // one skips it and keeps just the outline.
        const double level = glyph == Glyph::Cartridge ? 1.0 : glyph == Glyph::CartridgeHalf ? 0.4 : 0.0;
        if (level > 0) p.fillRect(QRectF(body.left(), body.top(), body.width() * level, body.height()), ink);
        p.drawRect(body);
        break;
    }
    // The slanted line is about 4.77u long (4.0u across, 2.6u up), close to the 4.8u width of the
    // box, so it looks like the top edge swung open on its left end.
    case Glyph::Lid:
        p.drawRect(QRectF(c.x() - 2.4 * u, c.y(), 4.8 * u, 2.0 * u));
        p.drawLine(c + QPointF(-2.4 * u, 0), c + QPointF(1.6 * u, -2.6 * u));
        break;
    }
}

// Gives a whole canvas with the badge in its corner, so the icon lands in the right place when
// laid over the printer at the same origin. The yellow badges pass dark ink, since white would
// hardly show on them.
QImage statusIcon(Badge badge, const QColor& fill, Glyph glyph, const QColor& ink = Qt::white) {
    QImage image = blank(kCanvas, kCanvas);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(fill.darker(140), 2));
    p.setBrush(fill);
    // x runs from 55 to 93 and y from 3 to 41. The 3-pixel margin holds the outer half of the
    // 2-pixel outline, which would otherwise be cut at the canvas edge.
    const QRectF r(kCanvas - kBadgeSize + 3, 3, kBadgeSize - 6, kBadgeSize - 6);
    switch (badge) {
    case Badge::Circle: p.drawEllipse(r); break;
    case Badge::Square: p.drawRoundedRect(r, 6, 6); break;
    case Badge::Triangle:
        p.drawPolygon(QPolygonF({QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()}));
        break;
    }
    // A triangle is narrow at the top, so its glyph gets a smaller area set lower: 26 pixels wide
    // with its centre at y = 28, against 30 pixels and y = 22 for the other badges.
    drawGlyph(p, glyph, badge == Badge::Triangle ? r.adjusted(6, 12, -6, 0) : r.adjusted(4, 4, -4, -4), ink);
    return image;
}

// A red mark over one part of the printer, on the status icons' canvas.
QImage overlay(const QRectF& part) {
    QImage image = blank(kCanvas, kCanvas);
    QPainter p(&image);
    p.fillRect(part, kHighlight);
    return image;
}

// Both variants end at the same row: the body spans y = 12 to 68 without a scanner and 22 to 68
// with one, and tray 1 stays at 52 to 62. The overlays count on this, since one set serves both
// pictures.
QImage printer(bool withScanner) {
    QImage image = blank(kCanvas, kCanvas);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kDark, 2));
    p.setBrush(QColor(0xe8, 0xe8, 0xe8));
    const double top = withScanner ? 22 : 12;
    p.drawRoundedRect(QRectF(6, top, kPrinterWidth - 12, kPrinterHeight - top - 4), 5, 5);
    p.setBrush(QColor(0xc0, 0xc0, 0xc0));
    p.drawRect(QRectF(22, top + 8, kPrinterWidth - 44, 6));               // output slot
    p.drawRect(QRectF(14, kPrinterHeight - 20, kPrinterWidth - 28, 10));  // tray 1
    if (withScanner) {
        p.setBrush(QColor(0xd4, 0xd4, 0xd4));
        p.drawRoundedRect(QRectF(4, 4, kPrinterWidth - 8, 16), 3, 3);
    }
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(kPrinterWidth - 16, top + 11), 3, 3);
    return image;
}

QImage tray2() {
    QImage image = blank(kCanvas, kCanvas);
    QPainter p(&image);
    // Below this, y counts from the printer's lower edge: the tray body at 1 to 18 lands at 73 to
    // 90 on the canvas, inside the strip that the tray2.png overlay marks.
    p.translate(0, kPrinterHeight);
    p.setPen(QPen(kDark, 2));
    p.setBrush(QColor(0xdc, 0xdc, 0xdc));
    p.drawRect(QRectF(6, 1, kPrinterWidth - 12, kTrayHeight - 3));
    p.setBrush(QColor(0xb0, 0xb0, 0xb0));
    p.drawRect(QRectF(kPrinterWidth / 2.0 - 10, 7, 20, 4));  // handle
    return image;
}

// An opaque picture that needs no blank(), as the fill covers every pixel. The gradient runs only
// from top to bottom, so widening the bar leaves its shading unchanged.
QImage bar(const QColor& colour) {
    QImage image(kBarWidth, kBarHeight, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient shade(0, 0, 0, kBarHeight);
    shade.setColorAt(0, colour.lighter(150));
    shade.setColorAt(1, colour.darker(120));
    p.fillRect(image.rect(), shade);
    return image;
}

QImage scale() {
    QImage image = blank(kScaleWidth, kScaleHeight);
    QPainter p(&image);
    p.setPen(QPen(kDark, 1));
    p.drawLine(0, kScaleHeight - 2, kScaleLength, kScaleHeight - 2);
    // Marks at x = 0, 30, 60, 90 and 120. Even ones, the ends and the middle, reach up to y = 2
    // and the quarters to y = 7. Without antialiasing the lines stay one pixel sharp.
    for (int i = 0; i <= 4; ++i) {
        const int x = i * kScaleLength / 4;
        p.drawLine(x, kScaleHeight - 2, x, i % 2 == 0 ? 2 : 7);
    }
    return image;
}

// RGB32 has no transparency, so the white fill gives the glyph its ground; the colour passed in is
// the ink, not a badge behind it.
QImage smallIcon(const QColor& fill, Glyph glyph) {
    QImage image(kSmallIcon, kSmallIcon, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawGlyph(p, glyph, QRectF(0, 0, kSmallIcon, kSmallIcon), fill);
    return image;
}

enum class CursorShape { Move, DiagonalDown, DiagonalUp };

// Each stroke runs through the hot spot. With r = 10 the straight ones span 2 to 22, and the
// 4-pixel round-capped pen adds 2 at each end, just filling the 24 pixels. The diagonals go 8
// pixels along each axis.
QImage cursorImage(CursorShape shape) {
    QImage image = blank(kCursorSize, kCursorSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(kCursorHotSpot, kCursorHotSpot);
    auto arrowLine = [&](QPointF a, QPointF b) {
        // White first, then black on top at half the width, leaves a white rim of 1 pixel on both
        // sides, so the cursor shows on dark and light grounds. The other order would cover the
        // black line.
        for (const QColor& colour : {QColor(Qt::white), QColor(Qt::black)}) {
            p.setPen(QPen(colour, colour == Qt::white ? 4 : 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(a, b);
        }
    };
    const double r = kCursorSize / 2.0 - 2;
    switch (shape) {
    case CursorShape::Move:
        arrowLine(c + QPointF(-r, 0), c + QPointF(r, 0));
        arrowLine(c + QPointF(0, -r), c + QPointF(0, r));
        break;
    case CursorShape::DiagonalDown: arrowLine(c + QPointF(-r * 0.8, -r * 0.8), c + QPointF(r * 0.8, r * 0.8)); break;
    case CursorShape::DiagonalUp: arrowLine(c + QPointF(r * 0.8, -r * 0.8), c + QPointF(-r * 0.8, r * 0.8)); break;
    }
    return image;
}

// Low byte first, whatever the host's byte order; bits above the lowest 16 are dropped. 0x0120
// becomes 20 01.
void put16(QByteArray& out, int v) {
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}
void put32(QByteArray& out, quint32 v) {
    put16(out, int(v & 0xffff));
    put16(out, int(v >> 16));
}

// A one-image cursor file: the icon-directory header with type 2 and the hot
// spot, then a 32-bit bottom-up DIB with its (unused) AND mask.
QByteArray cursorFile(const QImage& picture) {
    // blank() gives premultiplied colours; this format has them plain and in the 32-bit QRgb
    // layout the row loop reads.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    // One mask bit per pixel, each row rounded up to 4 bytes: 24 pixels need 3 bytes and take 4.
    const int maskStride = ((w + 31) / 32) * 4;
    QByteArray dib;
    put32(dib, 40);
    put32(dib, quint32(w));
    // In cursor files this height counts colour rows and mask rows together, 48 for a 24-pixel
    // picture.
    put32(dib, quint32(h * 2));
    put16(dib, 1);
    put16(dib, 32);
    put32(dib, 0);
    // 24 x 24 x 4 colour bytes plus 4 x 24 mask bytes make 2400.
    put32(dib, quint32(w * h * 4 + maskStride * h));
    put32(dib, 0);
    put32(dib, 0);
    put32(dib, 0);
    put32(dib, 0);
    for (int y = h - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) put32(dib, row[x]);  // BGRA in memory order
    }
    dib.append(QByteArray(maskStride * h, '\0'));

    QByteArray out;
    put16(out, 0);
    put16(out, 2);  // cursor
    put16(out, 1);
    out.append(char(w));
    out.append(char(h));
    out.append(char(0));
    out.append(char(0));
    // For type 2 these two words hold the hot spot. It comes from the constant and not from the
    // picture, so a picture of another size would need its own.
    put16(out, kCursorHotSpot);
    put16(out, kCursorHotSpot);
    put32(out, quint32(dib.size()));
    // The DIB starts right after the 6-byte header and the single 16-byte entry, at offset 22. It
    // was built first because the field before this one needs its size: 40 + 2400 = 2440.
    put32(out, 6 + 16);
    out.append(dib);
    return out;
}

struct Picture {
    const char* name;
    std::function<QImage()> draw;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Doubles for the QRectF sums, copied into the overlay lambdas. front.png covers x = 72 to 96
    // and y = 12 to 68, down to the body's lower edge; tray1.png covers y = 50 to 64, 2 pixels
    // beyond the drawn tray above and below.
    const double w = kPrinterWidth, h = kPrinterHeight;
    const std::vector<Picture> pictures = {
        // Status icons, by extra-icon number 0 to 17.
        {"Caution.png", [] { return statusIcon(Badge::Triangle, kYellow, Glyph::Exclamation, kDark); }},
        {"CoverOpen.png", [] { return statusIcon(Badge::Square, kOrange, Glyph::Lid); }},
        {"Error.png", [] { return statusIcon(Badge::Circle, kRed, Glyph::Cross); }},
        {"Info.png", [] { return statusIcon(Badge::Circle, kBlue, Glyph::Info); }},
        {"Jam.png", [] { return statusIcon(Badge::Square, kOrange, Glyph::Zigzag); }},
        {"N_Deted_Jam.png", [] { return statusIcon(Badge::Square, kPurple, Glyph::Zigzag); }},
        {"No Delected.png", [] { return statusIcon(Badge::Circle, kGrey, Glyph::Slash); }},
        {"Paper End.png", [] { return statusIcon(Badge::Square, kOrange, Glyph::SheetEmpty); }},
        {"Print.png", [] { return statusIcon(Badge::Circle, kGreen, Glyph::Sheet); }},
        {"Ready.png", [] { return statusIcon(Badge::Circle, kGreen, Glyph::Check); }},
        {"Save Mode1.png", [] { return statusIcon(Badge::Circle, kTeal, Glyph::Moon); }},
        {"Save Mode2.png", [] { return statusIcon(Badge::Circle, kTeal.darker(150), Glyph::Moon); }},
        {"Service.png", [] { return statusIcon(Badge::Circle, kRed, Glyph::Plus); }},
        {"Toner_NearEnd.png", [] { return statusIcon(Badge::Square, kYellow, Glyph::CartridgeHalf, kDark); }},
        {"TonerEnd.png", [] { return statusIcon(Badge::Square, kRed, Glyph::CartridgeEmpty); }},
        {"Warmingup.png", [] { return statusIcon(Badge::Circle, kOrange, Glyph::Wave); }},
        {"Waste Toner full.png", [] { return statusIcon(Badge::Square, kBrown, Glyph::Box); }},
        {"Waste Toner Near full.png", [] { return statusIcon(Badge::Square, kBrown.lighter(130), Glyph::BoxHalf); }},
        // The family-neutral handler's two icons.
        {"exclamation.png", [] { return statusIcon(Badge::Circle, kOrange, Glyph::Exclamation); }},
        {"servicecall.png", [] { return statusIcon(Badge::Circle, kRed, Glyph::Plus); }},
        // Overlays: the part of the printer that needs attention.
        {"back.png", [w] { return overlay(QRectF(0, 0, w, 22)); }},
        {"front.png", [w, h] { return overlay(QRectF(w * 0.75, 12, w * 0.25, h - 16)); }},
        {"tray1.png", [w, h] { return overlay(QRectF(8, h - 22, w - 16, 14)); }},
        {"tray2.png", [w, h] { return overlay(QRectF(0, h, w, kTrayHeight)); }},
        // Printer pictures by product word, and the one shown before any status.
        {"base_qavz_p.png", [] { return printer(false); }},
        {"base_qavz_mf.png", [] { return printer(true); }},
        {"base_qavz.png", [] { return printer(false); }},
        {"tray2_qavz_p.png", [] { return tray2(); }},
        {"tray2_qavz_mf.png", [] { return tray2(); }},
        // Level bars and their scale.
        {"bar_g.bmp", [] { return bar(kGreen); }},
        {"bar_c.bmp", [] { return bar(QColor(0x20, 0xb0, 0xe0)); }},
        {"bar_m.bmp", [] { return bar(QColor(0xd0, 0x30, 0x90)); }},
        {"bar_y.bmp", [] { return bar(kYellow); }},
        {"bar_k.bmp", [] { return bar(kDark); }},
        {"label.png", [] { return scale(); }},
        // Table icons: toner, trays, waste toner, other supplies.
        {"Toner.bmp", [] { return smallIcon(kDark, Glyph::Cartridge); }},
        {"tnend.bmp", [] { return smallIcon(kOrange, Glyph::CartridgeHalf); }},
        {"pend.bmp", [] { return smallIcon(kRed, Glyph::CartridgeEmpty); }},
        {"p100.bmp", [] { return smallIcon(kGreen, Glyph::Sheet); }},
        {"tend.bmp", [] { return smallIcon(kRed, Glyph::SheetEmpty); }},
        {"device.bmp", [] { return smallIcon(kGreen, Glyph::BoxHalf); }},
        {"dnend.bmp", [] { return smallIcon(kOrange, Glyph::Box); }},
        {"dend.bmp", [] { return smallIcon(kRed, Glyph::Box); }},
        {"wtoner.bmp", [] { return smallIcon(kGreen, Glyph::Check); }},
        {"wtnfull.bmp", [] { return smallIcon(kOrange, Glyph::Exclamation); }},
        {"wtfull.bmp", [] { return smallIcon(kRed, Glyph::Cross); }},
    };
    for (const auto& picture : pictures) {
        const QString path = folder + QLatin1Char('/') + QString::fromLatin1(picture.name);
        // save() picks PNG or BMP from the name's suffix and creates no folder, so the output
        // folder must exist. The first failure ends the run; files written before it stay.
        if (!picture.draw().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const struct {
        const char* name;
        CursorShape shape;
    } cursors[] = {// The preview's box names its handles with y growing downward, so its
                   // "top" corners are the lower ones on screen: Cursor1 serves the
                   // top-left and bottom-right corners as seen, Cursor2 the other two.
                   {"Cursor0.cur", CursorShape::Move},
                   {"Cursor1.cur", CursorShape::DiagonalDown},
                   {"Cursor2.cur", CursorShape::DiagonalUp}};
    for (const auto& cursor : cursors) {
        QFile file(folder + QLatin1Char('/') + QString::fromLatin1(cursor.name));
        // Opening for writing empties an existing file, so a second run replaces the old cursor.
        if (!file.open(QIODevice::WriteOnly) || file.write(cursorFile(cursorImage(cursor.shape))) < 0) {
            std::fprintf(stderr, "cannot write %s\n", cursor.name);
            return 1;
        }
    }
    return 0;
}
