/*
 * Builds the list of printable pages from a PDL menu value and combines preference and model for
 * the scan button, using the arguments alone.
 */
#include "UserTool.h"

namespace lumetor::mainwindow {

std::vector<PrintListItem> printListItems(int pdlMenu) {
    std::vector<PrintListItem> items = {{"IDS_COMBO_CONFIGPAGE", kPrintConfigurationPage},
                                        {"IDS_COMBO_TESTPAGE", kPrintTestPage}};
    // Menu value 0 leaves two items, 2 gives four, and other values give three.
    if (pdlMenu != kNoPDLMenu) items.push_back({"IDS_COMBO_PCLCONFIGPAGE", kPrintPCLConfigurationPage});
    if (pdlMenu == kPostScriptPDLMenu) items.push_back({"IDS_COMBO_PSCONFIGPAGE", kPrintPSConfigurationPage});
    return items;
}

bool isScanButtonShown(bool showScanButtonPreference, int printerModel) {
    return showScanButtonPreference && printerModel != kPrinterOnlyModel;
}

}  // namespace lumetor::mainwindow
