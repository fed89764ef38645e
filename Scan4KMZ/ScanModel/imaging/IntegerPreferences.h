#pragma once

#include <optional>
#include <string>

namespace lumetor::imaging {

// The user defaults as the page-file writer needs them: one integer by key.
class IntegerPreferences {
public:
    virtual ~IntegerPreferences() = default;
    virtual std::optional<int> integerForKey(const std::string& key) const = 0;
    virtual void setIntegerForKey(const std::string& key, int value) = 0;
};

}  // namespace lumetor::imaging
