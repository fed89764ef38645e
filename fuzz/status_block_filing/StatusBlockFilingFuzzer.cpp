// Files arbitrary status blocks into a record and reads every field back.
// Each 64-byte chunk is one block; a short last chunk is padded with zeros as a
// short datagram is. The first byte of a chunk may swap in one of the known magics
// so that the fuzzer reaches the filing paths without having to guess them.
#include "JoinedText.h"
#include "RecordDump.h"
#include "StatusBlockFiling.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace lumetor::record {
namespace {

constexpr std::array<const char*, 6> kMagics = {nullptr, "PCLF", "GDIZ", "GDIF", "PCLR", "\xFF\xFF\xFF\xFF"};

void check(bool condition) {
    if (!condition) __builtin_trap();
}

bool allZero(const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

void fileAndReadBack(const uint8_t* data, size_t size) {
    PrintSettingInfo rec{};
    int deviceType = kDeviceTypeUnknown;
    int changes = 0;
    const DeviceTypeChangedHook hook = [&](int type) {
        check(type == kDeviceTypePCL || type == kDeviceTypeGDI);
        ++changes;
    };

    std::vector<uint16_t> filedSlots;
    for (size_t at = 0; at < size; at += kStatusBlockSize) {
        std::array<uint8_t, kStatusBlockSize> block{};
        std::memcpy(block.data(), data + at, std::min(kStatusBlockSize, size - at));
        if (const char* magic = kMagics[block[0] % kMagics.size()]) std::memcpy(block.data(), magic, 4);
        const int typeBefore = deviceType;
        const bool answer = fileStatusBlock(rec, deviceType, block.data(), hook);
        if (blockMagic(block.data()) == BlockMagic::PCLR)
            filedSlots.push_back(0);
        else if (const auto slot = blockSlotForCode(blockCode(block.data())))
            filedSlots.push_back(slot->recordOffset);
        if (answer) check(blockMagic(block.data()) == BlockMagic::PCLR || blockSlotForCode(blockCode(block.data())));
        check(deviceType == typeBefore || blockMagic(block.data()) != BlockMagic::PCLR);
    }
    check(deviceType >= kDeviceTypeUnknown && deviceType <= kDeviceTypeGDI);
    check(changes <= static_cast<int>((size + kStatusBlockSize - 1) / kStatusBlockSize));

    // Never filled by a block.
    check(allZero(reinterpret_cast<const uint8_t*>(&rec.prnCfg1), sizeof rec.prnCfg1));
    check(allZero(reinterpret_cast<const uint8_t*>(&rec.ErrLog), sizeof rec.ErrLog));
    check(allZero(rec.prnNet50.Reserved + 1, 2));

    // Every field reads within its width.
    // Every field of every member a block went into reads within its width (the
    // sanitizers see any read beyond it).
    const auto fields = recordFields();
    for (uint16_t slot : filedSlots) {
        auto it = std::lower_bound(fields.begin(), fields.end(), slot,
                                   [](const RecordField& f, uint16_t offset) { return f.recordOffset < offset; });
        for (; it != fields.end() && it->recordOffset < slot + kStatusBlockSize; ++it)
            check(formatRecordField(rec, *it).size() <= 4 * kStatusBlockSize + 2);
    }
    for (size_t i = 0; i < kJobHistoryEntries; ++i)
        check(jobLogFileName(rec, i).size() <= sizeof rec.JobHistory[i].FileName + sizeof rec.JobHistory2[i].JobName);

    // Writing the input as a split text and reading it back gives a prefix of it.
    const std::string_view text(reinterpret_cast<const char*>(data), std::min<size_t>(size, 200));
    for (int g = 0; g <= static_cast<int>(JoinedText::CertGatewayURL); ++g) {
        const auto group = static_cast<JoinedText>(g);
        check(joinedText(rec, group).size() <= joinedTextWidth(group));
        const size_t stored = setJoinedText(rec, group, text);
        const std::string back = joinedText(rec, group, JoinRead::AsOneField);
        check(stored <= joinedTextWidth(group));
        check(back.size() <= stored && text.substr(0, back.size()) == back);
        if (text.substr(0, stored).find('\0') == std::string_view::npos) check(back.size() == stored);
    }
}

}  // namespace
}  // namespace lumetor::record

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lumetor::record::fileAndReadBack(data, size);
    return 0;
}
