/*
 * Holds the fixed category table and answers lookups by row or refresh code. A row number is an
 * index into the table, so the order of the entries is part of the contract.
 */
#include "StatusCategories.h"

namespace lumetor::mainwindow {

const std::array<StatusCategory, kCategoryCount>& statusCategories() {
    static const std::array<StatusCategory, kCategoryCount> categories = {{
        {"IDS_TV_TONER", "1", StatusTableId::Toner, 0},
        {"IDS_TV_INPUTTRAY", "2", StatusTableId::InputTray, 1},
        {"IDS_TV_SUPPLY", "3", StatusTableId::Supplies, 2},
        {"IDS_TV_SYSTEM", "4", StatusTableId::System, 3},
        {"IDS_TV_COUNTER", "5", StatusTableId::Counter, 4},
        {"IDS_TV_NETWORK", "6", StatusTableId::Network, 5},
    }};
    return categories;
}

namespace {

// Entries 0 and 1 are taken by position; moving them changes which codes count as general.
bool readsGeneralBlockOnly(std::int32_t code) {
    return code == kTimerRefreshCode || code == statusCategories()[0].refreshCode ||
           code == statusCategories()[1].refreshCode;
}

}  // namespace

// A timer pass (-1) serves codes 0 and 1, but code 2 is served only by a pass asked with 2.
bool passServesCategory(std::int32_t passCode, std::int32_t categoryCode) {
    return passCode == categoryCode || (readsGeneralBlockOnly(passCode) && readsGeneralBlockOnly(categoryCode));
}

bool isCategoryRow(int row) { return row >= 0 && row < kCategoryCount; }

std::string pageIdentifierForRow(int row) {
    // Row 0 can share the fallback because its own page is the first one.
    if (row < 1 || row >= kCategoryCount) return statusCategories()[0].pageIdentifier;
    return statusCategories()[std::size_t(row)].pageIdentifier;
}

StatusTableId tableForRow(int row) { return statusCategories()[std::size_t(isCategoryRow(row) ? row : 0)].table; }

}  // namespace lumetor::mainwindow
