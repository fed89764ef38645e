#pragma once
// The access-code gate in front of the settings window. It is a convenience,
// not a lock: the printer hands its codes to anyone who asks. Still, the codes
// are kept only in this snapshot (wiped when it goes), never logged or shown,
// and compared in constant time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "PrintSettingInfo.h"

namespace lumetor::mainwindow {

inline constexpr std::size_t kAccessCodeLength = 8;

// The codes as the printer reported them when the prompt opened, so that a
// later pass (a no-answer pass clears the record) cannot change the decision.
class AccessCodeSnapshot {
public:
    // No record: no code in use.
    AccessCodeSnapshot() = default;
    explicit AccessCodeSnapshot(const record::PrintSettingInfo& record);
    AccessCodeSnapshot(const AccessCodeSnapshot&) = default;
    AccessCodeSnapshot& operator=(const AccessCodeSnapshot&) = default;
    ~AccessCodeSnapshot();
    void wipe();

    bool codeInUse() const { return inUse_; }
    // Equal, as text, to the administrator or the service code.
    bool matches(std::string_view entry) const;

private:
    using Code = std::array<std::uint8_t, kAccessCodeLength>;
    bool inUse_ = false;
    Code admin_{};
    Code service_{};
};

enum class GateDecision {
    OpenAllTabs,
    OpenPaperInputOnly,  // an empty entry while a code is in use
    WrongCode,           // the prompt stays open
};

GateDecision decideAccessCode(const AccessCodeSnapshot& codes, std::string_view entry);

}  // namespace lumetor::mainwindow
