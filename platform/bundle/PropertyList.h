#pragma once
// A property-list value in plain C++, so that model code can read the bundle's
// tables without Qt. Parsed from XML property lists with libplist.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace lumetor::platform {

// How deep the elements of a property-list file may nest, <plist> included.
// The bundle's tables need five; a deeper file is refused before it is parsed,
// since both the parser and the conversion go down it recursively.
inline constexpr std::size_t kMaxPropertyListNesting = 64;

class PropertyList {
public:
    using Array = std::vector<PropertyList>;
    using Dictionary = std::map<std::string, PropertyList>;

    PropertyList() = default;  // the null value (absent)
    explicit PropertyList(bool value) : value_(value) {}
    explicit PropertyList(std::int64_t value) : value_(value) {}
    explicit PropertyList(double value) : value_(value) {}
    explicit PropertyList(std::string value) : value_(std::move(value)) {}
    explicit PropertyList(Array value) : value_(std::move(value)) {}
    explicit PropertyList(Dictionary value) : value_(std::move(value)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool isBool() const { return std::holds_alternative<bool>(value_); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(value_); }
    bool isReal() const { return std::holds_alternative<double>(value_); }
    bool isString() const { return std::holds_alternative<std::string>(value_); }
    bool isArray() const { return std::holds_alternative<Array>(value_); }
    bool isDictionary() const { return std::holds_alternative<Dictionary>(value_); }

    // Typed reads; a value of another type gives nullptr / nullopt.
    const std::string* string() const { return std::get_if<std::string>(&value_); }
    const Array* array() const { return std::get_if<Array>(&value_); }
    const Dictionary* dictionary() const { return std::get_if<Dictionary>(&value_); }
    std::optional<bool> boolean() const;
    // Numbers, and text that holds a whole decimal number, read as integers;
    // tables written by hand carry either.
    std::optional<std::int64_t> integer() const;

    // Dictionary member by key; the null value when absent or not a dictionary.
    const PropertyList& operator[](const std::string& key) const;

    // Parses an XML property list; nullopt when the text is not one or nests
    // deeper than kMaxPropertyListNesting.
    static std::optional<PropertyList> fromXml(const std::string& xml);
    static std::optional<PropertyList> fromFile(const std::filesystem::path& path);

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Dictionary> value_;
};

}  // namespace lumetor::platform
