#pragma once
// The status tab's category list: six fixed rows, each naming its inner page
// and the block list the printer link reads for it.

#include <array>
#include <cstdint>
#include <string>

namespace lumetor::mainwindow {

enum class StatusTableId { Categories, Toner, InputTray, Supplies, System, Counter, Network, JobLog };

struct StatusCategory {
    const char* nameKey;
    const char* pageIdentifier;  // the inner tab page's "identifier"
    StatusTableId table;
    std::int32_t refreshCode;  // the link's block-list code
};

inline constexpr int kCategoryCount = 6;
// The timer's refresh: the general status block only (all bits set).
inline constexpr std::int32_t kTimerRefreshCode = -1;

const std::array<StatusCategory, kCategoryCount>& statusCategories();

// Whether a pass asked with `passCode` read the blocks of the category asked
// with `categoryCode`: the same code, or two codes that both read the general
// status block alone (the timer's, toner's and input tray's).
bool passServesCategory(std::int32_t passCode, std::int32_t categoryCode);

// The inner page of a row; a row outside 1 to 5 shows the first page.
std::string pageIdentifierForRow(int row);
// The table a row shows; row 0 (toner) for a row outside the list.
StatusTableId tableForRow(int row);
bool isCategoryRow(int row);

}  // namespace lumetor::mainwindow
