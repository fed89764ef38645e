#pragma once
// The user-tool tab's decisions: which pages can be printed, and whether the
// scan button shows.

#include <vector>

namespace lumetor::mainwindow {

// The link's print commands (the tags of the print list).
inline constexpr int kPrintConfigurationPage = 0;
inline constexpr int kPrintTestPage = 1;
inline constexpr int kPrintPCLConfigurationPage = 2;
inline constexpr int kPrintPSConfigurationPage = 3;

// The printer's PDL menu values.
inline constexpr int kNoPDLMenu = 0;
inline constexpr int kPostScriptPDLMenu = 2;

// A printer-only model; 1 and 2 scan.
inline constexpr int kPrinterOnlyModel = 3;

struct PrintListItem {
    const char* key;
    int command;
};

std::vector<PrintListItem> printListItems(int pdlMenu);
bool isScanButtonShown(bool showScanButtonPreference, int printerModel);

}  // namespace lumetor::mainwindow
