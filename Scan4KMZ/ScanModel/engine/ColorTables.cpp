#include "ColorTables.h"

#include "Bundle.h"
#include "ReadWholeFile.h"

#include <vector>

namespace lumetor::scan {

namespace {

// Far above the 107,865 bytes of a lattice and the few KB of a tone table.
constexpr std::size_t kMaxResourceBytes = 4 << 20;

std::vector<uint8_t> resourceBytes(const lumetor::platform::Bundle& bundle, const char* name, const char* type) {
    std::vector<uint8_t> bytes;
    const auto path = bundle.pathForResource(name, type);
    if (!path || path->empty() || !imaging::readWholeFile(path->c_str(), kMaxResourceBytes, bytes)) bytes.clear();
    return bytes;
}

void loadLattice(imaging::COLORMATCH_LUT& record, const lumetor::platform::Bundle& bundle, const char* name) {
    imaging::ColorMatchInit(&record);
    const auto bytes = resourceBytes(bundle, name, kLatticeResourceType);
    if (!bytes.empty()) imaging::ColorMatchLoadData(&record, bytes.data(), bytes.size());
}

}  // namespace

ColorTables::ColorTables(const lumetor::platform::Bundle& bundle) {
    loadLattice(flatbed_, bundle, kFlatbedLatticeResource);
    loadLattice(feeder_, bundle, kFeederLatticeResource);
    // A short table leaves the grey values it does not name unchanged, not black.
    for (int i = 0; i < imaging::kToneTableEntries; ++i) toneTable_[i] = static_cast<uint8_t>(i);
    const auto text = resourceBytes(bundle, kToneTableResource, kToneTableResourceType);
    if (!text.empty()) imaging::ToneTableLoadData(toneTable_, reinterpret_cast<const char*>(text.data()), text.size());
}

ColorTables::~ColorTables() {
    imaging::ColorMatchFree(&flatbed_);
    imaging::ColorMatchFree(&feeder_);
}

}  // namespace lumetor::scan
