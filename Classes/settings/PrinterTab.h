#pragma once
// The printer tab (tab "9"): the printer's PCL defaults. The printer keeps
// the point size in quarter points and the pitch in hundredths; the tab shows
// both as decimals with two fraction digits and turns them back by rounding
// to the nearest unit, so that a pitch of 1.13 is stored as 113.

#include <span>

#include "FieldTable.h"
#include "PopUpControl.h"
#include "SettingsTab.h"
#include "StepperModels.h"
#include "TabContext.h"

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
    PrinterTab(PrinterControls controls, TabContext& context);

    void prepare() override;
    void fill(const Record& printer) override;
    void collect(Record& copy) override;
    CheckResult check() override;

private:
    PrinterControls controls_;
    TabContext& context_;
    FieldTable fields_;
};

// The symbol sets' keys in menu order; each one's tag is its position.
std::span<const char* const> symbolSetKeys();

}  // namespace lumetor::settings
