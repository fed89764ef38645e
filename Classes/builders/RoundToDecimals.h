#pragma once
// Rounds x half away from zero to `decimals` places (none for 0 or fewer).

namespace lumetor::builders {

double RoundToDecimals(int decimals, double x);

}  // namespace lumetor::builders
