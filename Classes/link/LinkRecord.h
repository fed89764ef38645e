#pragma once
// The controller's own filing of the blocks it reads, used while it holds the
// link: the single reads answer from it and the main window's lists depend on
// it. The windows never see it; they read the status model.

#include <array>
#include <cstdint>

#include "BlockLists.h"
#include "PrintSettingInfo.h"

namespace lumetor::link {

using StatusBlock = std::array<std::uint8_t, record::kStatusBlockSize>;

class LinkRecord {
public:
    // Files one block; true when it counts as a valid answer (as the status
    // model answers for the same block).
    bool file(const StatusBlock& block);
    const record::PrintSettingInfo& record() const { return record_; }
    DeviceTraits traits() const;

private:
    record::PrintSettingInfo record_{};
    int deviceType_ = 0;
};

}  // namespace lumetor::link
