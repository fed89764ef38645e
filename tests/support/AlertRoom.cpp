/*
 * Measures the visible labels of an alert and fails the running test for each one that is too
 * narrow.
 */
#include "AlertRoom.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace lumetor::testing {

void expectTextHasRoom(const QMessageBox& alert) {
    int checked = 0;
    for (const QLabel* label : alert.findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->isVisible()) continue;
        const QFontMetrics metrics(label->font());
        const int oneLine = metrics.horizontalAdvance(label->text());
        const int comfortable = metrics.averageCharWidth() * kAlertLeastLineCharacters;
        // The smaller bound counts: a short text needs just its one-line width, while a long one
        // may wrap at 40 average characters.
        EXPECT_GE(label->contentsRect().width(), std::min(oneLine, comfortable))
            << "\"" << label->text().toStdString() << "\" is squeezed into " << label->contentsRect().width()
            << " pixels, alert " << alert.width() << " wide";
        ++checked;
    }
    // Without this, an alert not yet shown would pass, its labels all skipped.
    EXPECT_GT(checked, 0) << "the alert shows no text";
}

}  // namespace lumetor::testing
