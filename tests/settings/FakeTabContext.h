#pragma once
// The window as a tab sees it, for headless tests: keeps the Apply state,
// counts each time a tab turned Apply on, holds the printer's record and the
// alerts shown.

#include <string>
#include <vector>

#include "TabContext.h"

namespace lumetor::testing {

class FakeTabContext final : public settings::TabContext {
public:
    bool isApplyEnabled() const override { return applyEnabled; }
    void setApplyEnabled(bool enabled) override {
        applyEnabled = enabled;
        if (enabled) ++applyOns;
    }
    bool isApplyHighlighted() const override { return highlighted; }
    void setIsApplyHighlighted(bool value) override { highlighted = value; }
    settings::Record printerData() const override { return printer; }
    void showAlert(const std::string& key) override { alerts.push_back(key); }

    bool applyEnabled = false;
    int applyOns = 0;
    bool highlighted = false;
    settings::Record printer{};
    std::vector<std::string> alerts;
};

}  // namespace lumetor::testing
