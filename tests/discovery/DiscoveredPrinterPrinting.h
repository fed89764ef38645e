#pragma once
// Readable test failures for search results.
#include <ostream>

#include "DiscoveryProtocol.h"

namespace lumetor::discovery {
inline void PrintTo(const discovery::DiscoveredPrinter& p, std::ostream* os) {
    *os << "{" << p.address << ", " << p.modelName << "}";
}
}  // namespace lumetor::discovery
