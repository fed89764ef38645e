/*
 * Converts Info.plist values into the status rows and paper-type keys that StringHandler takes in
 * its constructor; unreadable fields become defaults, and no list item is dropped.
 */
#include "StatusTables.h"

namespace lumetor::strings {

namespace {

std::int64_t integerOr0(const lumetor::platform::PropertyList& value) { return value.integer().value_or(0); }

}  // namespace

std::vector<StatusTableRow> statusTableFromPropertyList(const lumetor::platform::PropertyList& value) {
    std::vector<StatusTableRow> rows;
    const auto* items = value.array();
    // No list at all gives an empty table, with which statusString finds no row and reports
    // power-off for every status.
    if (!items) return rows;
    rows.reserve(items->size());
    for (const auto& item : *items) {
        StatusTableRow row;
        row.mainStatus = integerOr0(item["MainStatus"]);
        row.subStatus = integerOr0(item["SubStatus"]);
        row.scCode = integerOr0(item["SCCode"]);
        if (const auto* text = item["StringID"].string()) row.stringID = *text;
        row.statusCode = integerOr0(item["StatusCode"]);
        row.setPrintingStatus = item["SetPrintingStatus"].boolean().value_or(false);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<std::vector<std::string>> paperTypeTableFromPropertyList(const lumetor::platform::PropertyList& value) {
    const auto* items = value.array();
    if (!items) return std::nullopt;
    std::vector<std::string> keys;
    keys.reserve(items->size());
    // An item that is not text still takes its place as an empty key, because the position is the
    // media code.
    for (const auto& item : *items) keys.push_back(item.string() ? *item.string() : std::string());
    return keys;
}

}  // namespace lumetor::strings
