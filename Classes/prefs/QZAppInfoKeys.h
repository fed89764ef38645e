#pragma once
// The preference keys and the values the printer choice stores under them.

namespace lumetor::prefs {

// Preference keys.
inline constexpr char kPrefLastUsedPrinter[] = "LastUsedPrinter";
inline constexpr char kPrefLastUsedPrinterType[] = "LastUsedPrinterType";
inline constexpr char kPrefFavoriteIPAddress[] = "FavoriteIPAddress";
inline constexpr char kPrefTimerInterval[] = "TimerInterval";
inline constexpr char kPrefNetOrvanURL[] = "QZNetORVANURL";
inline constexpr char kPrefShowScanButton[] = "ShowScanButton";
inline constexpr char kPrefFileNumber[] = "FILENUMBER";

// Values of "LastUsedPrinter" and "LastUsedPrinterType".
inline constexpr char kNetworkPrinterMarker[] = "__IPPrinter__VELMOR__";
inline constexpr char kPrinterTypeNetwork[] = "NETWORK";
inline constexpr char kPrinterTypeUSB[] = "USB";

}  // namespace lumetor::prefs
