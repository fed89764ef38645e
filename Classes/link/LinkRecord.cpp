/*
 * Passes each block to fileStatusBlock with the controller's own record and device type; traits
 * answers from the same two, with any nonzero PDLMenu counting as true.
 */
#include "LinkRecord.h"

#include "StatusBlockFiling.h"

using lumetor::record::fileStatusBlock;

namespace lumetor::link {

bool LinkRecord::file(const StatusBlock& block) { return fileStatusBlock(record_, deviceType_, block.data()); }

DeviceTraits LinkRecord::traits() const { return {deviceType_, record_.NormalUse.PDLMenu != 0}; }

}  // namespace lumetor::link
