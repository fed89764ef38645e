#pragma once
// The refresh timer's interval: the user's choice, never under two seconds.

#include <algorithm>
#include <chrono>

namespace lumetor::mainwindow {

inline constexpr double kMinimumRefreshSeconds = 2.0;
// How often stopMainTimer asks whether the link's pass has ended.
inline constexpr std::chrono::milliseconds kLinkIdlePoll{2};

inline std::chrono::milliseconds refreshInterval(double chosenSeconds) {
    return std::chrono::milliseconds(static_cast<long long>(std::max(kMinimumRefreshSeconds, chosenSeconds) * 1000.0));
}

}  // namespace lumetor::mainwindow
