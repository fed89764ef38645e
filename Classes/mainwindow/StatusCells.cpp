/*
 * Puts drawing delegates on the icon, status and percent columns of three status tables. Each
 * helper finds its column through the view's model, creates a cell owned by the view and gives it
 * a row setup. That setup asks the sources for the row's look and turns picture names into images
 * through the shared StatusPictures.
 */
#include "StatusCells.h"

#include <QTableView>

#include "QZImageTextCell.h"
#include "QZLevelIndicatorCell.h"
#include "StatusPictures.h"
#include "StatusTableModel.h"
#include "StatusColumnKeys.h"

using lumetor::ui::QZImageTextCell;
using lumetor::ui::QZLevelIndicatorCell;

namespace lumetor::mainwindow {
namespace {

// Gives -1 for a view without a StatusTableModel, and the helpers then install nothing. The
// section is looked up once, at installation, so the model must be set before.
int columnOf(QTableView* view, const char* identifier) {
    auto* model = dynamic_cast<StatusTableModel*>(view->model());
    return model ? model->columnOf(QString::fromLatin1(identifier)) : -1;
}

using ImageForRow = std::function<std::optional<std::string>(int row)>;
using BarForRow = std::function<LevelBarLook(int row)>;

void addImageCell(QTableView* view, const char* column, const StatusPictures& pictures, ImageForRow imageFor) {
    const int section = columnOf(view, column);
    if (section < 0) return;
    auto* cell = new QZImageTextCell(view);
    // The picture store is captured by reference and used whenever a row is set up, long after
    // this call returns.
    cell->setRowSetup([&pictures, imageFor = std::move(imageFor)](QZImageTextCell& c, const QModelIndex& index) {
        const auto name = imageFor(index.row());
        // One cell serves all rows of its column, so a row without a picture sets a null image;
        // otherwise the last row's picture would stay.
        c.setImage(name ? pictures.image(*name) : QImage());
    });
    // The view does not take ownership of a delegate set here; the parent given at construction is
    // what frees it.
    view->setItemDelegateForColumn(section, cell);
}

void addBarCell(QTableView* view, const char* column, const StatusPictures& pictures, BarForRow barFor) {
    const int section = columnOf(view, column);
    if (section < 0) return;
    auto* cell = new QZLevelIndicatorCell(QImage(), view);
    cell->setRowSetup([&pictures, barFor = std::move(barFor)](QZLevelIndicatorCell& c, const QModelIndex& index) {
        const LevelBarLook look = barFor(index.row());
        c.setImage(pictures.image(look.image));
        c.setLabel(look.label);
        c.setLevelValue(look.level);
        c.setIndicatorWidth(look.indicatorWidth);
        c.setGapWidth(look.gapWidth);
    });
    view->setItemDelegateForColumn(section, cell);
}

}  // namespace

void installStatusCells(QTableView* toner, QTableView* inputTray, QTableView* supplies, const StatusPictures& pictures,
                        StatusCellSources sources) {
    // The lambdas keep the function, not its result, so levels are fetched anew for each row
    // setup.
    auto levels = sources.levels;
    addImageCell(toner, status::kColumnIcon, pictures, [levels](int row) { return tonerIconImage(row, levels()); });
    addBarCell(toner, status::kColumnStatus, pictures, [levels](int row) { return tonerStatusBar(row, levels()); });
    addImageCell(inputTray, status::kColumnStatus, pictures, [tray = sources.trayStatus](int row) {
        return std::optional<std::string>(inputTrayStatusImage(tray(row)));
    });
    addImageCell(supplies, status::kColumnIcon, pictures,
                 [levels](int row) { return suppliesIconImage(row, levels()); });
    addBarCell(supplies, status::kColumnPercent, pictures,
               [levels](int row) { return suppliesPercentBar(row, levels()); });
}

}  // namespace lumetor::mainwindow
