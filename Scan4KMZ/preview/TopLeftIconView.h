#pragma once
// The square button in the corner between the preview's rulers: it shows the
// letter of the current unit, and a click on it switches to the next unit. Its
// click count is the unit counter.

#include "PreviewUnits.h"

#include <QPushButton>

namespace lumetor::scanwindow {

class Previewer;

class TopLeftIconView : public QPushButton {
public:
    explicit TopLeftIconView(QWidget* parent = nullptr);

    void setOwner(Previewer* owner) { owner_ = owner; }
    uint32_t getClickCount() const { return counter_.getClickCount(); }
    void setClickCount(uint32_t count) { counter_.setClickCount(count); }
    void increaseClickCount() { counter_.increaseClickCount(); }
    const scan::UnitCounter& counter() const { return counter_; }
    scan::UnitCounter& counter() { return counter_; }
    // The title becomes the letter of the current unit.
    void updateTitle();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    Previewer* owner_ = nullptr;  // not owned
    scan::UnitCounter counter_;
};

}  // namespace lumetor::scanwindow
