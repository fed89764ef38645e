#pragma once
// The refresh timer's interval: the user's choice, never under two seconds
// and never over the longest choice of the refresh list.

#include <algorithm>
#include <chrono>

namespace lumetor::mainwindow {

inline constexpr double kMinimumRefreshSeconds = 2.0;
// The longest choice of the refresh list.
inline constexpr double kMaximumRefreshSeconds = 5.0;
// How often stopMainTimer asks whether the link's pass has ended.
inline constexpr std::chrono::milliseconds kLinkIdlePoll{2};

// Bounded in seconds before the conversion, so no chosen value (NaN and the
// infinities included) can overflow into a short timer.
inline std::chrono::milliseconds refreshInterval(double chosenSeconds) {
    const double seconds = chosenSeconds >= kMinimumRefreshSeconds ? std::min(chosenSeconds, kMaximumRefreshSeconds)
                                                                   : kMinimumRefreshSeconds;
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0));
}

}  // namespace lumetor::mainwindow
