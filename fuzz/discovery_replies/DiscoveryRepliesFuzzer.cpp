// Search replies come from anyone on the network: read arbitrary bytes as one
// and check that a model, when found, keeps within what the list shows.
#include "DiscoveryProtocol.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lumetor::discovery;
    const auto model = modelFromReply(data, size);
    if (model) {
        if (size < kMinReplySize || model->size() > kMaxModelLength) std::abort();
        if (model->find('\0') != std::string::npos) std::abort();
    }
    return 0;
}
