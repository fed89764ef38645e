#pragma once
// What every tab of the device-settings window may ask of the window: the
// Apply button's state (with the flag the wireless tab keeps while its WPS
// row holds Apply back), the printer's record as the status model has it
// now, and an informational alert. The frame is the one implementation; it
// hands itself to each tab when the page is built.

#include <string>

#include "SettingsTab.h"

namespace lumetor::settings {

class TabContext {
public:
    virtual ~TabContext() = default;
    virtual bool isApplyEnabled() const = 0;
    virtual void setApplyEnabled(bool enabled) = 0;
    virtual bool isApplyHighlighted() const = 0;
    virtual void setIsApplyHighlighted(bool highlighted) = 0;
    // Main thread. The status model's latest record (zeros without one).
    virtual Record printerData() const = 0;
    // An alert with the key's text and "IDOK" as a sheet on the window.
    virtual void showAlert(const std::string& key) = 0;
};

}  // namespace lumetor::settings
