#pragma once
// Reports of DeviceController, each delivered on the main thread. A delegate
// overrides the reports it answers to; the others do nothing.

#include <cstdint>
#include <string>

namespace lumetor::link {

class DeviceControllerDelegate {
public:
    virtual ~DeviceControllerDelegate() = default;
    virtual void linkDeviceSuccessed() {}
    virtual void linkDeviceFailed() {}
    // `list` is the block list the pass read (kTimerRefresh for the timer's).
    virtual void updateMainData(std::int32_t list) { (void)list; }
    // `which` is "Main" for the main window's refresh.
    virtual void updateMainDataError(const std::string& which) { (void)which; }
    virtual void updateJobLog() {}
};

}  // namespace lumetor::link
