#pragma once
// One tab of the device-settings window as the frame sees it: prepared once
// per opening, filled from the printer's record, collected into a copy of
// that record, checked before sending. Each tab is its own class over small
// control interfaces and is registered with the frame by its number.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "PrintSettingInfo.h"
#include "TabId.h"

namespace lumetor::settings {

using Record = record::PrintSettingInfo;

using record::kTabCount;
using record::tabFromIdentifier;
using record::TabId;
using record::tabIdentifier;
using record::tabNumber;

// Two records byte for byte, the bytes after a text's end included.
inline bool sameRecord(const Record& a, const Record& b) { return std::memcmp(&a, &b, sizeof(Record)) == 0; }

// What a check before sending decided.
enum class CheckResult {
    Send,
    FormatError,  // the frame shows "IDS_FORMATERROR"
    Refused,      // the tab showed its own warning
};

class SettingsTab {
public:
    virtual ~SettingsTab() = default;
    // Fills menus, ranges and formats once per opening.
    virtual void prepare() = 0;
    // Record to controls. A fill never counts as an edit.
    virtual void fill(const Record& printer) = 0;
    // Controls to the record: overwrites only this tab's fields of `copy`,
    // which starts as the printer's record. With no edit the copy stays
    // byte for byte as it was.
    virtual void collect(Record& copy) = 0;
    virtual CheckResult check() { return CheckResult::Send; }
    // True when Apply must do nothing at all now (the wireless tab's WPS row).
    virtual bool holdsApply() const { return false; }
    // The collected record in the form the tab's setting record is built
    // from, where that differs from how the printer reports it.
    virtual Record recordToSend(const Record& collected) const { return collected; }
    // A tab's own rule for a text edit of `control`; none: the frame's rule.
    virtual std::optional<bool> applyStateForTextEdit(std::string_view /*control*/, const Record& /*printer*/) {
        return std::nullopt;
    }

    // Whether the controls say something other than `printer`: its copy
    // collected from them differs from it in any byte.
    bool edited(const Record& printer) {
        Record copy = printer;
        collect(copy);
        return !sameRecord(copy, printer);
    }
};

}  // namespace lumetor::settings
