/*
 * Edits the signed registration offsets of the trays, bypass and duplex unit through one stepper
 * row per offset. An enum value picks both the stepper and the record byte, so filling and
 * collecting use the same pairing.
 */
#include "MaintenanceTab.h"

namespace lumetor::settings {

std::uint8_t& registrationField(Record& record, Registration which) {
    auto& input = record.prnInput;
    switch (which) {
    case Registration::Tray1Horizontal: return input.Tray1HorizonReg;
    case Registration::Tray1Vertical: return input.Tray1VerticalReg;
    case Registration::Tray2Horizontal: return input.tray2HorizonReg;
    case Registration::Tray2Vertical: return input.tray2VerticalReg;
    case Registration::BypassHorizontal: return input.BypassHorizonReg;
    case Registration::BypassVertical: return input.BypassVerticalReg;
    case Registration::DuplexHorizontal: return input.duplexHorizonReg;
    case Registration::DuplexVertical: return input.duplexVerticalReg;
    }
    // Reached only by a value outside the enumerators; it gives the function a valid reference to
    // return.
    return input.Tray1HorizonReg;
}

MaintenanceTab::MaintenanceTab(MaintenanceControls controls) : controls_(controls) {
    for (std::size_t i = 0; i < kRegistrationCount; ++i) {
        const auto which = static_cast<Registration>(i);
        // Sign::Signed reads the byte as two's complement: 0xFE fills as -2, and a change to -1 is
        // stored as 0xFF.
        fields_.add(stepperRow(
            field(which), [which](auto& r) -> auto& { return registrationField(r, which); }, Sign::Signed));
    }
}

void MaintenanceTab::prepare() {
    for (StepperFieldModel* registration : controls_.registration) {
        // storeStepper clamps the record's value to this range before comparing, so changing the
        // range after a fill could make an untouched value count as edited.
        registration->setMinValue(kRegistrationMin);
        registration->setMaxValue(kRegistrationMax);
        registration->setFractionDigit(0);
    }
}

void MaintenanceTab::fill(const Record& printer) {
    const bool tray2 = printer.NormalUse.Tray2Install() != 0;
    field(Registration::Tray2Horizontal).setEnabled(tray2);
    field(Registration::Tray2Vertical).setEnabled(tray2);
    controls_.tray2PrintTestSheet.setEnabled(tray2);
    fields_.fill(printer);
}

void MaintenanceTab::collect(Record& copy) { fields_.collect(copy); }

}  // namespace lumetor::settings
