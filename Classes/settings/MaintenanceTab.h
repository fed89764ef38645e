#pragma once
// The maintenance tab (tab "2"): the print-position registration of tray 1,
// tray 2, the bypass tray and the duplex unit, each horizontal and vertical,
// as signed bytes from -15 to 15. Its test-sheet buttons and the factory
// reset are PrinterCommands'; the tray-2 controls follow the tray's presence.

#include <array>

#include "FieldTable.h"
#include "SettingsTab.h"
#include "StepperModels.h"
#include "TabControls.h"

namespace lumetor::settings {

inline constexpr int kRegistrationMin = -15;
inline constexpr int kRegistrationMax = 15;

// The eight registration fields, in the order tray 1, tray 2, bypass, duplex,
// horizontal before vertical.
enum class Registration {
    Tray1Horizontal,
    Tray1Vertical,
    Tray2Horizontal,
    Tray2Vertical,
    BypassHorizontal,
    BypassVertical,
    DuplexHorizontal,
    DuplexVertical,
};
inline constexpr std::size_t kRegistrationCount = 8;

struct MaintenanceControls {
    std::array<StepperFieldModel*, kRegistrationCount> registration;  // by Registration
    WidgetControl& tray2PrintTestSheet;
};

// The record byte behind one registration field.
std::uint8_t& registrationField(Record& record, Registration which);
inline const std::uint8_t& registrationField(const Record& record, Registration which) {
    return registrationField(const_cast<Record&>(record), which);
}

class MaintenanceTab final : public SettingsTab {
public:
    explicit MaintenanceTab(MaintenanceControls controls);

    void prepare() override;
    void fill(const Record& printer) override;
    void collect(Record& copy) override;

private:
    StepperFieldModel& field(Registration which) const {
        return *controls_.registration[static_cast<std::size_t>(which)];
    }

    MaintenanceControls controls_;
    FieldTable fields_;
};

}  // namespace lumetor::settings
