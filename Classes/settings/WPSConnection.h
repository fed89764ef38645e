#pragma once
// Connecting the printer to an access point by WPS, without widgets: the PIN
// request, the WPS record, the waiting sheet with its poll of the printer's
// wireless status and its time-out. The exchanges run on the worker and
// their answers come back on the main thread, so the window keeps painting
// throughout the wait; the first outcome stops the other timer, and the
// window's teardown stops both and drops any answer still on its way.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "MainThread.h"
#include "SettingsLink.h"

namespace lumetor::settings {

inline constexpr char kWPSPinShownKey[] = "IDS_WPS_PINCODECONNECT";
inline constexpr char kWPSPushButtonKey[] = "IDC_WPSCONNECTMSG";
inline constexpr char kWPSSucceededKey[] = "IDS_WPS_SUCCEED";
inline constexpr char kWPSFailedKey[] = "IDS_WPS_FAILED";

// The printer side of WPS. Worker thread.
class WPSLink {
public:
    virtual ~WPSLink() = default;
    // Reads the PIN block into the status model; false at once when the link
    // is busy, or when the read failed.
    virtual bool getPINCode() = 0;
    // Writes the WPS record built from `edited`; false when the write failed.
    virtual bool WPSConnect(const Record& edited) = 0;
    // 1 connected, 0 not yet, -1 the read failed.
    virtual int isWiFiConnected() = 0;
};

struct WPSWaits {
    std::chrono::milliseconds poll{3000};
    std::chrono::milliseconds timeout{120000};
};

// The window as WPS drives it. Main thread.
class WPSView {
public:
    virtual ~WPSView() = default;
    virtual void setConnectEnabled(bool enabled) = 0;
    virtual void showPIN(const std::string& pin) = 0;
    // An informational alert with the key's text and "IDOK" as a sheet on the window.
    virtual void showAlert(const std::string& key) = 0;
    virtual void showWaiting(const std::string& key) = 0;
    virtual void endWaiting() = 0;
};

class WPSConnection {
public:
    struct Services {
        WPSLink* link = nullptr;
        SettingsWorker* worker = nullptr;
        // Its own: stopping them stops no other timer of the window.
        SettingsTimers* timers = nullptr;
        platform::MainThreadExecutor* mainThread = nullptr;
        // The printer's latest record (zeros without a status model).
        std::function<Record()> printerData;
        // The window's isWPSConnecting flag.
        std::function<void(bool)> setConnecting;
    };

    WPSConnection(WPSView& view, Services services, WPSWaits waits = {});
    ~WPSConnection();
    WPSConnection(const WPSConnection&) = delete;
    WPSConnection& operator=(const WPSConnection&) = delete;

    // "wirelessGetPIN:".
    void getPIN();
    // "wirelessConnect:": the selected rows of the connection and WPS methods and the PIN field's text.
    void connect(int configMethod, int wpsMethod, const std::string& pin);
    // Waits for the next run (tests take shorter ones).
    void setWaits(const WPSWaits& waits) { waits_ = waits; }
    // The window was taken down: timers stopped, answers on their way dropped.
    void stop();

    bool isWaiting() const { return waiting_; }

private:
    void started(bool written, int wpsMethod, std::uint64_t run);
    void poll(std::uint64_t run);
    void finish(const char* key);
    // Runs `task` on the main thread later, unless `run` has ended meanwhile.
    void onMainThread(std::uint64_t run, std::function<void()> task);

    WPSView& view_;
    Services services_;
    WPSWaits waits_;
    bool writing_ = false;
    bool waiting_ = false;
    bool polling_ = false;
    // Bumped by every connection, outcome and stop.
    std::uint64_t run_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The PIN as the record holds it: at most 8 bytes, not terminated when full.
std::string pinCodeText(const Record& record);
// The PIN field's text into the record: at most 8 bytes, the rest zero.
void setPinCode(Record& record, const std::string& text);

}  // namespace lumetor::settings
