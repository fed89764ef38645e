#include "LinkRecord.h"

#include "StatusBlockFiling.h"

namespace link_controller {

bool LinkRecord::file(const StatusBlock& block) { return fileStatusBlock(record_, deviceType_, block.data()); }

DeviceTraits LinkRecord::traits() const { return {deviceType_, record_.NormalUse.PDLMenu != 0}; }

}  // namespace link_controller
