#pragma once
// Rounds x half away from zero to `decimals` places (none for 0 or fewer).

namespace lumetor::platform {

double RoundToDecimals(int decimals, double x);

}  // namespace lumetor::platform
