#pragma once
// The column identifiers of the main window's status tables: the keys of the
// status model's rows and the identifiers of the table views' columns. Every
// user names them through these constants, so that a mistyped key does not
// compile instead of leaving a column empty.

namespace lumetor::status {

// Columns the model fills.
inline constexpr char kColumnItem[] = "item";
inline constexpr char kColumnStatus[] = "status";
inline constexpr char kColumnStatusString[] = "statusString";
inline constexpr char kColumnSize[] = "size";
inline constexpr char kColumnMediaType[] = "mediaType";
inline constexpr char kColumnInformation[] = "information";

// Columns the window draws from the levels (pictures and bars).
inline constexpr char kColumnIcon[] = "icon";
inline constexpr char kColumnPercent[] = "PERCENT";

// The job log's columns.
inline constexpr char kColumnUserName[] = "UserName";
inline constexpr char kColumnFileName[] = "FileName";
inline constexpr char kColumnStartDate[] = "StartDate";
inline constexpr char kColumnPageNumber[] = "PageNumber";
inline constexpr char kColumnJobStatus[] = "JobStatus";

}  // namespace lumetor::status
