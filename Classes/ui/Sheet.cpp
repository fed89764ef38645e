/*
 * Runs dialogs as window-modal sheets and records which window each is shown on. begin attaches a
 * SheetLink child to the dialog, and its presence is what marks the sheet as running.
 * attachedSheet and sheetParent read that link, and end follows it to inner sheets. The finished
 * signal removes the link before the caller's completion runs.
 */
#include "Sheet.h"

namespace lumetor::ui::Sheet {
namespace {

constexpr const char* kLinkName = "lumetor-sheet-link";

// Marks a running sheet; lives as a child of the sheet and goes when it ends.
class SheetLink : public QObject {
public:
    SheetLink(QDialog* sheet, QWidget* parent) : QObject(sheet), parent_(parent) { setObjectName(kLinkName); }
    // Hides QObject::parent(): this is the window the sheet is shown on, while the QObject parent
    // is the sheet itself. Null once that window is destroyed.
    QWidget* parent() const { return parent_; }

private:
    QPointer<QWidget> parent_;
};

SheetLink* linkOf(QDialog* sheet) {
    return sheet ? sheet->findChild<SheetLink*>(kLinkName, Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace

void begin(QDialog* sheet, QWidget* parent, QObject* delegate, DidEnd didEnd) {
    if (!sheet || !parent) return;
    // setParent replaces the window flags, so the old ones are passed along with Qt::Dialog to
    // keep the sheet a window of its own.
    if (sheet->parentWidget() != parent) sheet->setParent(parent, sheet->windowFlags() | Qt::Dialog);
    sheet->setWindowModality(Qt::WindowModal);
    // Removing a leftover link also drops the connection made with it, so an earlier didEnd does
    // not run as well.
    delete linkOf(sheet);
    auto* link = new SheetLink(sheet, parent);
    // A null weakDelegate alone could not tell "none given" from "destroyed since".
    const bool hasDelegate = delegate != nullptr;
    QPointer<QObject> weakDelegate(delegate);
    QPointer<SheetLink> weakLink(link);
    QObject::connect(sheet, &QDialog::finished, link,
                     [sheet, weakLink, weakDelegate, hasDelegate, didEnd = std::move(didEnd)](int code) {
                         delete weakLink.data();  // no longer attached, also while didEnd runs
                         if (hasDelegate && !weakDelegate) return;
                         if (didEnd) didEnd(sheet, code);
                     });
    sheet->open();
}

void end(QDialog* sheet) { end(sheet, kResponseStop); }

void end(QDialog* sheet, int returnCode) {
    // Recursion ends the innermost first: with C on B on A, end(A) finishes C, then B, then A.
    if (!sheet) return;
    // The sheet on this sheet ends first, with the same code.
    if (QDialog* inner = attachedSheet(sheet)) end(inner, returnCode);
    sheet->done(returnCode);
}

QDialog* attachedSheet(QWidget* window) {
    if (!window) return nullptr;
    for (auto* child : window->findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        // Child dialogs without a link, or linked to another window, are not sheets of this one.
        const auto* link = linkOf(child);
        if (link && link->parent() == window) return child;
    }
    return nullptr;
}

QWidget* sheetParent(QDialog* sheet) {
    const auto* link = linkOf(sheet);
    return link ? link->parent() : nullptr;
}

}  // namespace lumetor::ui::Sheet
