#pragma once
// What DeviceController needs of the status model that the windows read. It is
// used on the main thread only: the controller hands it the blocks of each
// exchange there, after the exchange has released the link.

#include <cstdint>

#include "PrintSettingInfo.h"

namespace link_controller {

class StatusModel {
public:
    virtual ~StatusModel() = default;
    // Files one 64-byte status block; YES when it counts as a valid answer.
    virtual bool parseUDPData(const std::uint8_t* block) = 0;
    // A copy of the latest record.
    virtual PrintSettingInfo printerData() const = 0;
    // Rebuilds the main window's tables from the record.
    virtual void prepareMainUIData() = 0;
    // Rebuilds the job-log table from the record.
    virtual void prepareJobLogUIData() = 0;
};

}  // namespace link_controller
