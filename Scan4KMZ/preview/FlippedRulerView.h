#pragma once
// One of the two rulers beside the preview: a scale of the scanner bed in the
// current unit (inches, centimetres or pixels at the scan resolution), a border
// toward the preview and a pointer mark that follows the mouse. A click on it
// switches the previewer to the next unit.

#include "RulerScale.h"

#include <QRectF>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

namespace lumetor::scanwindow {

class Previewer;

class FlippedRulerView : public QWidget {
public:
    FlippedRulerView(scan::RulerOrientation orientation, QWidget* parent = nullptr);

    void setOwner(Previewer* owner) { owner_ = owner; }
    void setCurrentDpi(uint32_t dpi) { curDpi_ = dpi; }
    void setMeasurementUnits(const std::string& unitName);
    const std::string& measurementUnits() const { return unitName_; }
    scan::RulerOrientation orientation() const { return orientation_; }

    void moveRulerlineFromLocation(double from, double to);
    double vernierLoc() const { return vernierLoc_; }

    // The scale this ruler draws now (the owner's page side in the current unit).
    scan::RulerScale currentScale() const;

    // A number as drawn: its text and the box its digits cover (ruler coordinates).
    struct Label {
        QString text;
        QRectF box;
    };
    std::vector<Label> labels() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void outputScale(QPainter& painter) const;
    void outputBorder(QPainter& painter) const;
    void outputVernier(QPainter& painter) const;
    void outputNumbers(QPainter& painter) const;
    QFont labelFont() const;
    double length() const;
    double thickness() const;

    Previewer* owner_ = nullptr;  // not owned
    scan::RulerOrientation orientation_;
    double vernierLoc_ = 0;
    uint32_t curDpi_ = 100;
    std::string unitName_ = "Inches";
};

}  // namespace lumetor::scanwindow
