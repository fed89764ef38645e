#include "TopLeftIconView.h"

#include "ImagingLog.h"
#include "Previewer.h"

#include <QMouseEvent>

namespace lumetor::scanwindow {

namespace {
// 13 points of the original desktop, where a point is one device-independent
// pixel: as a Qt point size the letter would outgrow its 16-pixel button.
constexpr int kTitlePixelSize = 13;
const QColor kTitleColour = QColor::fromRgbF(0.25f, 0.25f, 1.0f);
}  // namespace

TopLeftIconView::TopLeftIconView(QWidget* parent) : QPushButton(parent) {
    setCheckable(true);  // push-on/push-off
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    QFont font(QStringLiteral("Georgia"));
    font.setPixelSize(kTitlePixelSize);
    font.setBold(true);
    setFont(font);
    setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; color: %1; }").arg(kTitleColour.name()));
    // No title until the first updateTitle; the name says which unit a click leaves.
    setAccessibleName(QString::fromUtf8(counter_.unitName().data(), qsizetype(counter_.unitName().size())));
}

void TopLeftIconView::updateTitle() {
    const auto letter = counter_.unitLetter();
    const auto name = counter_.unitName();
    // The length goes along, so the letter's bytes need no closing zero.
    setText(QString::fromUtf8(letter.data(), qsizetype(letter.size())));
    setAccessibleName(QString::fromUtf8(name.data(), qsizetype(name.size())));
}

// Acts on the press, not the release, so dragging off the button does not cancel the switch.
void TopLeftIconView::mousePressEvent(QMouseEvent* event) {
    imaging::imagingDebugLog("---------LeftTopIconView have Control---------");
    QPushButton::mousePressEvent(event);
    if (owner_) {
        // The switch comes before the announcement, so that callbacks find the new unit.
        owner_->nextUnit();
        owner_->processUnitChanged();
    }
}

}  // namespace lumetor::scanwindow
