/*
 * Turns XML property lists into PropertyList values that own all their data. fromFile() checks the
 * size and reads the text, then fromXml() checks size and nesting, lets libplist parse it and has
 * convert() copy the tree. The typed reads work on that copy, so nothing of libplist is needed
 * after loading. boolean() and integer() also accept related types, since a value may be stored as
 * a number or as text.
 */
#include "PropertyList.h"

#include <plist/plist.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <string_view>

namespace lumetor::platform {
namespace {

// Large enough for any table the bundle carries; a bigger file is not ours.
constexpr std::uintmax_t kMaxPropertyListBytes = 16u * 1024u * 1024u;

// Whether the elements of `xml` nest at most `limit` deep. Declarations,
// processing instructions, comments and CDATA open nothing; a malformed text
// is left to the parser to refuse.
bool nestsAtMost(std::string_view xml, std::size_t limit) {
    // For <a><b/></a> the depth goes to 1 at <a>, stays 1 at <b/>, whose '>' follows a slash, and
    // returns to 0 at </a>.
    std::size_t depth = 0;
    std::size_t at = xml.find('<');
    while (at != std::string_view::npos) {
        const std::string_view rest = xml.substr(at);
        std::string_view end = ">";
        if (rest.starts_with("<!--"))
            end = "-->";
        else if (rest.starts_with("<![CDATA["))
            end = "]]>";
        else if (rest.starts_with("<?"))
            end = "?>";
        const std::size_t close = xml.find(end, at + 1);
        if (close == std::string_view::npos) return true;
        if (rest.starts_with("</")) {
            if (depth > 0) --depth;
        } else if (rest.size() > 1 && rest[1] != '!' && rest[1] != '?' && xml[close - 1] != '/') {
            if (++depth > limit) return false;
        }
        // Goes on behind the whole terminator, so a '<' inside a comment or CDATA section is not
        // counted as a tag.
        at = xml.find('<', close + end.size());
    }
    return true;
}

struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistHandle = std::unique_ptr<void, PlistDeleter>;

// Copies a node and, recursively, all below it. The recursion is bounded because fromXml() has
// refused deeper texts beforehand. Node types without a case here become the null value.
PropertyList convert(plist_t node) {
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return PropertyList(value != 0);
    }
    case PLIST_UINT: {
        // libplist keeps negative integers as their two's-complement bits.
        std::uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // The cast restores the sign: 2^64 - 1 becomes -1.
        return PropertyList(static_cast<std::int64_t>(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return PropertyList(value);
    }
    case PLIST_STRING: {
        std::uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        // The text belongs to the node, so it is copied, by length rather than up to a terminator.
        return PropertyList(std::string(text ? text : "", text ? length : 0));
    }
    case PLIST_ARRAY: {
        PropertyList::Array items;
        const std::uint32_t count = plist_array_get_size(node);
        items.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) items.push_back(convert(plist_array_get_item(node, i)));
        return PropertyList(std::move(items));
    }
    case PLIST_DICT: {
        PropertyList::Dictionary members;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iter, &key, &value);
            // A null value marks the end of the dictionary.
            if (!value) {
                free(key);
                break;
            }
            // emplace() keeps the first entry if a key comes twice. The key is a copy made for the
            // caller, freed on each round; the value stays owned by the tree.
            if (key) members.emplace(key, convert(value));
            free(key);
        }
        free(iter);
        return PropertyList(std::move(members));
    }
    default: return PropertyList();
    }
}

}  // namespace

std::optional<bool> PropertyList::boolean() const {
    if (const bool* value = std::get_if<bool>(&value_)) return *value;
    // Falls back on integer(): the text "1" is true, "0" is false, and "yes" gives nullopt. A real
    // is truncated first, so 0.5 reads as false.
    if (auto number = integer()) return *number != 0;
    return std::nullopt;
}

std::optional<std::int64_t> PropertyList::integer() const {
    if (const auto* value = std::get_if<std::int64_t>(&value_)) return *value;
    if (const auto* value = std::get_if<double>(&value_)) {
        // The largest int64 rounds up to 2^63 as a double, which no longer
        // fits: the upper bound is exclusive.
        constexpr double kLowest = static_cast<double>(std::numeric_limits<std::int64_t>::min());
        constexpr double kPastHighest = -kLowest;
        // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2. NaN fails both comparisons
        // and gives nullopt, as casting it would be undefined.
        if (*value >= kLowest && *value < kPastHighest) return static_cast<std::int64_t>(*value);
        return std::nullopt;
    }
    if (const auto* text = std::get_if<std::string>(&value_)) {
        std::int64_t number = 0;
        const char* begin = text->data();
        const char* end = begin + text->size();
        while (begin < end && *begin == ' ') ++begin;
        while (end > begin && end[-1] == ' ') --end;
        const auto [ptr, ec] = std::from_chars(begin, end, number);
        // The number must fill the trimmed text: " 42 " gives 42, while "42px" stops early and is
        // refused. from_chars takes a minus sign but no plus, and reports an overflow through
        // `ec`.
        if (ec == std::errc() && ptr == end && begin != end) return number;
    }
    return std::nullopt;
}

const PropertyList& PropertyList::operator[](const std::string& key) const {
    // One shared null value, so lookups can be chained: a missing first key yields null, and
    // indexing that yields null again.
    static const PropertyList null;
    const Dictionary* members = dictionary();
    if (!members) return null;
    const auto it = members->find(key);
    return it == members->end() ? null : it->second;
}

std::optional<PropertyList> PropertyList::fromXml(const std::string& xml) {
    if (xml.empty() || xml.size() > kMaxPropertyListBytes) return std::nullopt;
    if (!nestsAtMost(xml, kMaxPropertyListNesting)) return std::nullopt;
    plist_t root = nullptr;
    // The size limit above keeps this narrowing cast exact.
    plist_from_xml(xml.data(), static_cast<std::uint32_t>(xml.size()), &root);
    if (!root) return std::nullopt;
    // Frees the libplist tree on return, and also if convert() throws.
    PlistHandle owner(root);
    return convert(root);
}

std::optional<PropertyList> PropertyList::fromFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // Refuses a large file before loading it; fromXml() checks the length again on what was really
    // read.
    if (error || size > kMaxPropertyListBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return fromXml(xml);
}

}  // namespace lumetor::platform
