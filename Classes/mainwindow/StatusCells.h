#pragma once
// The drawn columns of the toner, input-tray and supplies tables: image and
// text cells and level bars, set up for each row by the display hook.

#include <functional>
#include <optional>
#include <string>

#include "DisplayHook.h"

class QTableView;

namespace lumetor::mainwindow {

class StatusPictures;

struct StatusCellSources {
    std::function<SupplyLevels()> levels;
    // The unlocalized empty / not-empty key of an input-tray row.
    std::function<std::optional<std::string>(int row)> trayStatus;
};

// The views must already have their StatusTableModel. The cells are owned by
// the views; `pictures` must outlive them.
void installStatusCells(QTableView* toner, QTableView* inputTray, QTableView* supplies, const StatusPictures& pictures,
                        StatusCellSources sources);

}  // namespace lumetor::mainwindow
