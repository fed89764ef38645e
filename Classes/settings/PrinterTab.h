#pragma once
// The printer tab (tab "9"): the printer's PCL defaults. The printer keeps
// the point size in quarter points and the pitch in hundredths; the tab shows
// both as decimals with two fraction digits and turns them back by rounding
// to the nearest unit, so that a pitch of 1.13 is stored as 113.

#include <functional>
#include <span>
#include <string>

#include "PopUpControl.h"
#include "SettingsTab.h"
#include "StepperModels.h"

namespace lumetor::settings {

inline constexpr char kFontSizeWarningKey[] = "IDS_FONTSIZE_WARNING";

struct PrinterControls {
    PopUpControl& orientation;
    StepperFieldModel& lines;
    StepperFieldModel& fontNumber;
    StepperFieldModel& pointSize;
    StepperFieldModel& pitch;
    PopUpControl& symbolSet;
    PopUpControl& courierFont;
    PopUpControl& extA4Width;
    PopUpControl& crToLf;
};

class PrinterTab final : public SettingsTab {
public:
    // Shows an informational alert with the key's text as a sheet on the window.
    using ShowAlert = std::function<void(const std::string& key)>;

    PrinterTab(PrinterControls controls, ShowAlert showAlert);

    void prepare() override;
    void fill(const Record& printer) override;
    void collect(Record& copy) override;
    CheckResult check() override;

private:
    PrinterControls controls_;
    ShowAlert showAlert_;
};

// The symbol sets' keys in menu order; each one's tag is its position.
std::span<const char* const> symbolSetKeys();

}  // namespace lumetor::settings
