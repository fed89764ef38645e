/*
 * Turns a record's status block into at most one warning: a table of rules is tried in turn, and
 * the winner supplies both the returned text and the code left in the inherited statusCode_. Texts
 * go through the base class's localized().
 */
#include "QAV7MUStringHandler.h"

#include <array>

using lumetor::record::NormalUseBlock;
using lumetor::record::PrintSettingInfo;

namespace lumetor::strings {

namespace {

struct WarningRule {
    bool (*holds)(const NormalUseBlock&);
    const char* key;
    // Not unique per rule: 10697 belongs to two of them, so only the key tells those apart.
    std::int32_t statusCode;
};

// Tried in this order; the first that holds wins.
constexpr std::array<WarningRule, 8> kWarningRules{{
    {[](const NormalUseBlock& s) { return s.USB_warn() != 0; }, "IDS_WARNING_USBDEV", 10607},
    {[](const NormalUseBlock& s) { return s.NW_warn() != 0; }, "IDS_WARNING_NETDEV", 10608},
    {[](const NormalUseBlock& s) { return s.K_Irregular() != 0; }, "IDS_WARNING_IRRETONER", 10609},
    {[](const NormalUseBlock& s) { return s.K_TonerEnd() != 0 || s.OPCEnd() != 0; }, "IDS_WARNING_TONEREND", 10701},
    {[](const NormalUseBlock& s) { return s.FuserEnd() != 0; }, "IDS_WARNING_FUSEREND", 10696},
    {[](const NormalUseBlock& s) { return s.Transfer_warn() != 0; }, "IDS_WARNING_TRANSFEREND", 10697},
    {[](const NormalUseBlock& s) { return s.C_Irregular() != 0; }, "IDS_WARNING_PAPERFEEDEND", 10697},
    {[](const NormalUseBlock& s) { return s.K_NearEnd() != 0 || s.OPCNearEnd() != 0 || s.M_Irregular() != 0; },
     "IDS_WARNING_TONERNEAREND", 10687},
}};

}  // namespace

// A block with both USB_warn and K_TonerEnd set gives the text for IDS_WARNING_USBDEV and 10607;
// the toner rule is not reached. statusString also writes statusCode_, so a warning code lasts
// only until that method's next call.
std::string QAV7MUStringHandler::warningString(const PrintSettingInfo& record) {
    for (const auto& rule : kWarningRules) {
        if (!rule.holds(record.NormalUse)) continue;
        statusCode_ = rule.statusCode;
        return localized(rule.key);
    }
    return {};
}

std::string QAV7MUStringHandler::getLocalizedString(const std::string& key, const std::string&) const {
    return localized(key);
}

}  // namespace lumetor::strings
