#pragma once
// RowsControl over radio buttons in a group whose ids are their row numbers.

#include <QButtonGroup>

#include "RowsControl.h"

namespace lumetor::settings {

class ButtonRows final : public RowsControl {
public:
    explicit ButtonRows(QButtonGroup& group) : group_(group) {}
    int selectedRow() const override { return group_.checkedId(); }
    bool selectRowWithTag(int tag) override;
    void setEnabled(bool enabled) override;

private:
    QButtonGroup& group_;
};

}  // namespace lumetor::settings
