#pragma once
// The handler of the printer family this program serves: its model names,
// product picture names, icon table and the composed status picture.

#include "QAV7MUStringHandler.h"

namespace lumetor::strings {

class QAVZStringHandler : public QAV7MUStringHandler {
public:
    explicit QAVZStringHandler(lumetor::platform::Localizer localizer = lumetor::platform::keyLocalizer());
    QAVZStringHandler(std::vector<StatusTableRow> statusTable, std::optional<std::vector<std::string>> paperTypeTable,
                      lumetor::platform::Localizer localizer);

    // "<brand word> <model word>", e.g. "ORVAN LM 530SN"; none for codes
    // outside the lists. The market area plays no part.
    std::optional<std::string> getPrinterModelName(int marketArea, int brandID, int modelType) const override;
    // Scan capability: 1 for "SN" models, 2 for "SF" models, else 3.
    int getPrinterMode(int marketArea, int brandID, int modelType) const override;
    // "qavz_mf" for the multifunction models, "qavz_p" for the printers.
    std::string getProductNameByPrinterID(int modelType) const override;
    // The product's printer picture; the status plays no part.
    std::optional<std::string> baseImageByCode(int statusCode, int modelType) const override;
    // The status icon of the code with its overlays (back, front, tray 1, tray 2);
    // a code outside the table shows the caution icon alone.
    std::optional<StatusPicture> extraImageByCode(int statusCode) const override;
    int getErrorImagesWithStatusCode(int statusCode) const;
    int getStatusCount() const override;

    // The printer picture shown before there is a handler.
    static std::string getDefaultBaseICON();
};

}  // namespace lumetor::strings
