/*
 * Keeps the word lists as constants and hands them out as spans, which point at the lists without
 * copying them. The lists have static storage, so a span stays valid for the whole run. Paper
 * sizes and media types carry their code in each row, while languages and symbol sets take it from
 * the position. The static_asserts stop the build when a row is lost or added, but they do not
 * notice two swapped rows.
 */
#include "WordTables.h"

#include <array>

namespace lumetor::builders {

namespace {

constexpr CodeWord kPaperSizes[] = {
    {9, "A4"},          {11, "A5"},       {78, "A5L"},       {13, "B5"},
    {88, "B6"},         {70, "A6"},       {43, "POSTCARDS"}, {69, "REPLYPAIDCARD"},
    {73, "JPNENV3"},    {74, "JPNENV4"},  {86, "YOH0ENV"},   {91, "YOH4ENV"},
    {5, "LEGAL"},       {1, "LETTER"},    {14, "FOOLSCAP"},  {124, "GLEGAL"},
    {20, "COM10"},      {37, "MONARCH"},  {28, "C5"},        {31, "C6"},
    {27, "DL"},         {93, "K16"},      {126, "FS"},       {6, "HALFLETTER"},
    {127, "AFOOLSCAP"}, {7, "EXECUTIVE"}, {15, "FOLIO"},     {82, "REPLYPAIDCARDR"},
    {254, "ANYSIZE"},   {255, "CUSTOM"},
};
static_assert(std::size(kPaperSizes) == 30);

// The codes have gaps: 16 and 17 have no row, so wordFor gives an empty word for them.
constexpr CodeWord kMediaTypes[] = {
    {1, "PLAIN"},       {2, "RECYCLED"},  {3, "COLOR"},     {4, "LETTERHEAD"}, {5, "PREPRINTED"}, {6, "PREPUNCHED"},
    {7, "LABELS"},      {8, "BOND"},      {9, "CARDSTOCK"}, {10, "POSTCARD"},  {11, "OHP"},       {12, "THICK"},
    {13, "THICKPAPER"}, {14, "ENVELOPE"}, {15, "THIN"},     {18, "SPECIAL"},   {254, "ANYTYPE"},
};
static_assert(std::size(kMediaTypes) == 17);

// Position is meaning here: code 1 reads index 0, "ENGLISH", and code 15 reads index 14,
// "JAPANESE". A word inserted in the middle would shift all later languages.
constexpr std::string_view kLanguages[] = {
    "ENGLISH",
    "FRENCH",
    "GERMAN",
    "ITALIAN",
    "SPANISH",
    "DUTCH",
    "DANISH",
    "SWEDISH",
    "NORWEGIAN",
    "PORTUGUESE",
    "POLISH",
    "CZECH",
    "HUNGARIAN",
    "FINNISH",
    "JAPANESE",
    "SIMPLIFIEDCHINESE",
    "TRADITIONALCHINESE",
    "RUSSIAN",
    "TURKISH",
    "BRAZIL",
    "ARABIC",
    "KAZAKH",
};
static_assert(std::size(kLanguages) == 22);

// Counts from 0, unlike the languages: code 5 is "PC8", and 41, "ITCZD", is the last valid code.
constexpr std::string_view kSymbolSets[] = {
    "ROMAN8", "ROMAN9", "ISOL1", "ISOL2",   "ISOL5",  "PC8",     "PC8DN",  "PC850",  "PC852", "PC858",  "PC8TK",
    "WINL1",  "WINL2",  "WINL5", "DESKTOP", "PSTEXT", "VNINTL",  "VNUS",   "MSPUBL", "MATH8", "PSMATH", "VNMATH",
    "PIFONT", "LEGAL",  "ISO4",  "ISO6",    "ISO11",  "ISO15",   "ISO17",  "ISO21",  "ISO60", "ISO69",  "WIN30",
    "MCTEXT", "ISOL6",  "ISOL9", "PC775",   "PC1004", "WINBALT", "SYMBOL", "WDINGS", "ITCZD",
};
static_assert(std::size(kSymbolSets) == 42);

}  // namespace

std::span<const CodeWord> PaperSizeNameTable() { return kPaperSizes; }
std::span<const CodeWord> MediaTypeNameTable() { return kMediaTypes; }
std::span<const std::string_view> LanguageNameTable() { return kLanguages; }
std::span<const std::string_view> SymbolSetNameTable() { return kSymbolSets; }

}  // namespace lumetor::builders
