#pragma once
// Whether an alert's texts have room: each one shows on a single line, or
// wraps no narrower than a comfortable line. Call it once the alert is shown.
#include <QMessageBox>

namespace lumetor::testing {

// The least line length, in average characters, that a wrapped text may have.
inline constexpr int kAlertLeastLineCharacters = 40;

// Checks every text label of `alert` (a gtest failure per cramped one).
void expectTextHasRoom(const QMessageBox& alert);

}  // namespace lumetor::testing
