#pragma once
// The refresh timer's interval: the user's choice, never under two seconds
// and never over what the timer can count.

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>

namespace lumetor::mainwindow {

inline constexpr double kMinimumRefreshSeconds = 2.0;
// The timer counts int milliseconds; a settings file may hold any number.
inline constexpr double kMaximumRefreshSeconds = INT_MAX / 1000;
// How often stopMainTimer asks whether the link's pass has ended.
inline constexpr std::chrono::milliseconds kLinkIdlePoll{2};

// A choice that is no number counts as the shortest interval.
inline std::chrono::milliseconds refreshInterval(double chosenSeconds) {
    const double seconds = std::isnan(chosenSeconds)
                               ? kMinimumRefreshSeconds
                               : std::clamp(chosenSeconds, kMinimumRefreshSeconds, kMaximumRefreshSeconds);
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0));
}

}  // namespace lumetor::mainwindow
