#pragma once
// The handler layer that adds the warning rule and localized texts; the
// family handler below it inherits both.

#include "StringHandler.h"

namespace lumetor::strings {

class QAV7MUStringHandler : public StringHandler {
public:
    using StringHandler::StringHandler;

    // The first warning of the record's general status block, in a fixed order
    // of importance; empty (and statusCode() untouched) when none holds.
    std::string warningString(const record::PrintSettingInfo& record) override;
    std::string getLocalizedString(const std::string& key, const std::string& comment = {}) const override;
};

}  // namespace lumetor::strings
