#pragma once
// The remote-service commands (reference, registration, communication test)
// without widgets: the check that the printer can run one, the command
// record, the executing sheet, the result poll with its time-out and last
// look, the result alert, the confirmation and the reload of the remote tab.
// The exchanges run on the worker and their answers come back on the main
// thread, so the window keeps painting throughout the wait; the first outcome
// stops both timers, and the window's teardown stops them and drops any
// answer still on its way.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "MainThread.h"
#include "RemoteCommandsLink.h"
#include "SettingsLink.h"

namespace lumetor::settings {

inline constexpr int kRemoteReference = 10;
inline constexpr int kRemoteRegistration = 11;
inline constexpr int kRemoteCommunicationTest = 12;

inline constexpr char kRemoteExecuteFailureKey[] = "IDS_REMOTE_EXECUTEFAILURE";
inline constexpr char kRemoteExecutingKey[] = "IDC_STATIC_EXECUTING";

struct RemoteCommandWaits {
    std::chrono::milliseconds poll{2000};
    std::chrono::milliseconds timeout{420000};
    // After the confirmation, before the remote tab is read again.
    std::chrono::milliseconds reload{1000};
};

// The window as the commands drive it. Main thread.
class RemoteCommandsView {
public:
    virtual ~RemoteCommandsView() = default;
    virtual void showExecuting() = 0;
    virtual void endExecuting() = 0;
    // An informational alert with the key's text and "IDOK" as a sheet on the window; `done` when it ends.
    virtual void showAlert(const std::string& key, std::function<void()> done) = 0;
};

class RemoteCommands {
public:
    struct Services {
        RemoteCommandsLink* link = nullptr;
        SettingsWorker* worker = nullptr;
        // Its own: stopping them stops no other timer of the window.
        SettingsTimers* timers = nullptr;
        platform::MainThreadExecutor* mainThread = nullptr;
        // The window's isThereAlertSheet flag.
        std::function<void(bool)> setAlertSheet;
        // Reads the remote tab again.
        std::function<void()> reloadRemoteTab;
    };

    RemoteCommands(RemoteCommandsView& view, Services services, RemoteCommandWaits waits = {});
    ~RemoteCommands();
    RemoteCommands(const RemoteCommands&) = delete;
    RemoteCommands& operator=(const RemoteCommands&) = delete;

    // "sendProxyCommand:" with the command's number.
    void send(int command);
    // Waits for the next run (tests take shorter ones).
    void setWaits(const RemoteCommandWaits& waits) { waits_ = waits; }
    // The window was taken down.
    void stop();

    bool isRunning() const { return running_; }

    // The result texts of a command: 2 its OK text, 1 its NG text.
    static std::string resultKey(int command, int result);

private:
    void started(int command, bool accepted, std::uint64_t run);
    void look(int command, bool last, std::uint64_t run);
    void answered(int command, int result, bool last);
    void finish(int command, int result);
    void timedOut();
    void onMainThread(std::uint64_t run, std::function<void()> task);
    // Runs `task` when the alert of `run` ends, unless the window was taken down meanwhile.
    std::function<void()> afterAlert(std::uint64_t run, std::function<void()> task);

    RemoteCommandsView& view_;
    Services services_;
    RemoteCommandWaits waits_;
    bool running_ = false;
    bool polling_ = false;
    std::uint64_t run_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace lumetor::settings
