#pragma once
// A PopUpControl over a combo box: titles are localized keys, tags the
// items' data; filling and selecting from code emit no signals, so only the
// user's choice (QComboBox::activated) reaches the tab.

#include <QComboBox>

#include "PopUpControl.h"

namespace lumetor::settings {

class ComboPopUp final : public PopUpControl {
public:
    explicit ComboPopUp(QComboBox& box) : box_(box) {}
    void removeAllItems() override;
    void addItem(const std::string& titleKey, std::int64_t tag) override;
    bool selectItemWithTag(std::int64_t tag) override;
    std::optional<std::int64_t> selectedTag() const override;
    void setEnabled(bool enabled) override { box_.setEnabled(enabled); }
    QComboBox& box() { return box_; }

private:
    QComboBox& box_;
};

}  // namespace lumetor::settings
