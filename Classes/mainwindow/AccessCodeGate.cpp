#include "AccessCodeGate.h"

#include <cstring>

using lumetor::record::PrintSettingInfo;

namespace lumetor::mainwindow {
namespace {

// A code is text up to its first zero byte; the bytes after it are cleared so
// that a padded comparison sees the text alone.
template <std::size_t N>
std::array<std::uint8_t, N> codeText(const std::uint8_t (&field)[N]) {
    std::array<std::uint8_t, N> code{};
    for (std::size_t i = 0; i < N && field[i] != 0; ++i) code[i] = field[i];
    return code;
}

// Takes the same time whatever the entry's bytes; only its length (which the
// user typed) shapes the loop.
template <std::size_t N>
bool sameCode(const std::array<std::uint8_t, N>& code, std::string_view entry) {
    unsigned difference = entry.size() > N ? 1u : 0u;
    for (std::size_t i = 0; i < N; ++i) {
        const auto typed = i < entry.size() ? static_cast<std::uint8_t>(entry[i]) : std::uint8_t{0};
        // A typed zero byte is not part of any code text.
        difference |= unsigned(code[i] ^ typed) | unsigned(i < entry.size() && typed == 0);
    }
    return difference == 0;
}

void wipeBytes(void* bytes, std::size_t size) {
    auto* volatile target = static_cast<volatile std::uint8_t*>(bytes);
    for (std::size_t i = 0; i < size; ++i) target[i] = 0;
}

}  // namespace

AccessCodeSnapshot::AccessCodeSnapshot(const PrintSettingInfo& record)
    : inUse_(record.prnSystem.bAccessCode != 0),
      admin_(codeText(record.prnNet2.AdminAccessCode)),
      service_(codeText(record.prnNet6.ServiceAccessCode)) {}

AccessCodeSnapshot::~AccessCodeSnapshot() { wipe(); }

void AccessCodeSnapshot::wipe() {
    wipeBytes(admin_.data(), admin_.size());
    wipeBytes(service_.data(), service_.size());
    inUse_ = false;
}

bool AccessCodeSnapshot::matches(std::string_view entry) const {
    if (entry.empty()) return false;
    // Both compared, so the time does not tell which one matched.
    const bool admin = sameCode(admin_, entry);
    const bool service = sameCode(service_, entry);
    return admin | service;
}

GateDecision decideAccessCode(const AccessCodeSnapshot& codes, std::string_view entry) {
    if (entry.empty()) return codes.codeInUse() ? GateDecision::OpenPaperInputOnly : GateDecision::OpenAllTabs;
    return codes.matches(entry) ? GateDecision::OpenAllTabs : GateDecision::WrongCode;
}

}  // namespace lumetor::mainwindow
