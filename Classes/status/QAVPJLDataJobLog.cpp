// QAVPJLData, its job-log table: the printer's job entries, newest first.
#include "QAVPJLData.h"

#include "Utf8Text.h"
#include "StatusColumnKeys.h"

#include <ctime>

using lumetor::record::kJobHistoryEntries;
using lumetor::record::recordText;

namespace lumetor::status {

namespace {

constexpr const char* kNoValue = "---";

std::string orNoValue(const std::optional<std::string>& text) {
    return text && !text->empty() ? *text : std::string(kNoValue);
}

std::string startDate(std::uint32_t jobTime) {
    if (jobTime == 0) return kNoValue;
    const std::time_t seconds = static_cast<std::time_t>(jobTime);
    std::tm utc{};
    if (!gmtime_r(&seconds, &utc)) return kNoValue;
    return std::to_string(utc.tm_year + 1900) + "/" + std::to_string(utc.tm_mon + 1) + "/" +
           std::to_string(utc.tm_mday) + " " + std::to_string(utc.tm_hour) + ":" + std::to_string(utc.tm_min) + ":" +
           std::to_string(utc.tm_sec);
}

const char* jobStatusKey(unsigned status) {
    switch (status) {
    case 1: return "IDS_CANCELLED";
    case 2:
    case 3: return "IDS_COMPLETED";
    case 4: return "IDS_PROCESSING";
    case 5: return "IDS_PRINTERROR";
    default: return nullptr;  // no text for it: the cell stays empty
    }
}

}  // namespace

void QAVPJLData::prepareJobLogUIData() {
    StatusTable rows;
    for (std::size_t i = 0; i < kJobHistoryEntries; ++i) {
        const auto& job = printerData_.JobHistory[i];
        if (job.Status == 0) break;
        StatusTableRowValues row;
        row[kColumnUserName] = orNoValue(platform::validUtf8(recordText(job.UserName)));
        row[kColumnFileName] =
            orNoValue(platform::validUtf8(recordText(job.FileName) + recordText(printerData_.JobHistory2[i].JobName)));
        row[kColumnStartDate] = startDate(job.JobTime);
        row[kColumnPageNumber] = std::to_string(job.Pages);
        if (const char* key = jobStatusKey(job.Status)) row[kColumnJobStatus] = localized(key);
        rows.push_back(std::move(row));
    }
    jobLogTableArray_.assign(rows.rbegin(), rows.rend());
}

}  // namespace lumetor::status
