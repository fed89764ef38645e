#pragma once
// The application's one gateway to the printer link: it opens and closes the
// link around every exchange, reads passes of status blocks, serves the single
// reads and the settings tabs' reads, writes setting records built from its
// copy of the printer-data record, and reports to its delegate on the main
// thread.
//
// Threads: one exchange (open to close) runs at a time, whichever thread asks.
// A timer refresh finds the link busy and is dropped; every other request waits
// for the running exchange. The refresh, link-check and job-log work runs on
// worker threads that are joined when the controller goes away. The status
// model the windows read lives on the main thread: the blocks of an exchange
// are handed to it there after the link has been released, so nothing that
// holds the link ever waits for the main thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "BlockLists.h"
#include "DeviceControllerDelegate.h"
#include "ExchangeLock.h"
#include "LinkRecord.h"
#include "MainThread.h"
#include "PrintSettingInfo.h"
#include "PrinterLink.h"
#include "QAVPJLData.h"
#include "SerialQueue.h"
#include "TabId.h"
#include "WorkerThreads.h"

namespace lumetor::link {

// The suffix of the notification posted after a settings read; the full name
// starts with the application's reverse-domain identifier.
inline constexpr char kUpdateConfigureTabsSuffix[] = ".updateConfigureTabs";

// How a pass of reads ended.
inline constexpr int kPassAnswered = 1;
inline constexpr int kPassFailed = -1;

// The connection kinds of setupDeviceURI.
inline constexpr std::uint32_t kConnectionUSB = 0;
inline constexpr std::uint32_t kConnectionNetwork = 1;

class DeviceController {
public:
    // Posts a named notification with a text object (delivered on the main thread).
    using NotificationPoster = std::function<void(const std::string& name, const std::string& object)>;

    struct Services {
        platform::MainThreadExecutor* mainThread = nullptr;
        std::unique_ptr<status::QAVPJLData> statusModel;  // a model without a bundle when not given
        std::unique_ptr<PrinterLink> link;                // the library's link calls when not given
        NotificationPoster postNotification;
        std::string applicationId;  // reverse-domain, e.g. "org.example.App"
        std::vector<std::string> supportedModels;
    };

    explicit DeviceController(Services services);
    ~DeviceController();
    DeviceController(const DeviceController&) = delete;
    DeviceController& operator=(const DeviceController&) = delete;

    // Main thread. The delegate must outlive the controller or be cleared.
    void setDelegate(DeviceControllerDelegate* delegate);
    void setAppController(DeviceControllerDelegate* appController);

    void setupDeviceURI(const std::string& uri, std::uint32_t connectionType);
    std::string getCurrentURI() const;

    // Link check on a worker thread; reports linkDeviceSuccessed or linkDeviceFailed.
    void linkDevice(bool isLastUsedPrinter);
    bool isOpenLastUsedPrinter() const { return isOpenLastUsedPrinter_.load(); }

    // Refresh of list `list` (kTimerRefresh for the timer) on a worker thread;
    // reports updateMainData or updateMainDataError("Main").
    void receiveMainData(std::int32_t list);
    // Job log on a worker thread; reports updateJobLog.
    void receiveJobLog();
    // Reads the tab's blocks on the caller's thread, then posts updateConfigureTabs.
    void receiveDataFor(record::TabId tab);

    // Single reads, on the caller's thread.
    bool getAccessCode();
    // The same read; true when it answered with `admin` as the administrator code.
    bool getAccessCodeShowing(const std::uint8_t (&admin)[8]);
    int checkPCLMenu();
    int MachineType();
    std::optional<std::string> getModelName();
    int getNet57();
    int checkProxyFuncState(int function);
    int checkProxCommandResult(int command);
    void checkProxyButtonState();
    // Answers NO at once while another exchange runs.
    bool getPINCode();
    int isWiFiConnected();

    // The single reads and the print command of the main window, off the
    // main thread: they run on one worker thread in the order they were
    // asked, and an answer runs on the main thread (never after the
    // controller has gone).
    void receivePCLMenu(std::function<void(int pdlMenu)> answer);
    void receiveAccessCode(std::function<void(bool read)> answer);
    void postCommand(int command);

    // Writes, on the caller's thread (the settings window's worker).
    // False when the link did not open or the write failed.
    bool sendCommand(int command);
    void sendDataOf(record::TabId tab);
    // The tab's record built from `edited` instead of the controller's copy,
    // on any thread (the settings window's worker); false when nothing was
    // built or the write failed.
    bool sendDataOf(record::TabId tab, const record::PrintSettingInfo& edited);
    void sendProxyConfirm(int command);
    bool WPSConnect();
    // The WPS record built from `edited`, on any thread (the settings window's worker).
    bool WPSConnect(const record::PrintSettingInfo& edited);

    // Main thread only.
    status::QAVPJLData& mQAVPJLData() { return *statusModel_; }
    record::PrintSettingInfo* fresshPrintSettingData();
    record::PrintSettingInfo printSettingData() const { return printSettingInfo_; }

    // True while an exchange runs.
    bool isRunning();
    // Close, open `uri`, close; the open's answer. No URI answers NO.
    bool isPrinterOnline(const std::optional<std::string>& uri);

    std::string updateConfigureTabsName() const;

private:
    using PassBlocks = std::vector<StatusBlock>;
    using Report = std::function<void(DeviceControllerDelegate&)>;
    using ModelStep = std::function<void(status::QAVPJLData&)>;

    // Steps of one exchange; the caller holds an Exchange.
    bool openDevice();
    void closeDevice();
    bool connectDevice();
    void disconnectDevice();
    bool read(StatusBlock& block);
    bool write(const std::uint8_t* record, std::int64_t length);
    int getReverseData(const BlockCodes& codes, PassBlocks& blocks);
    int getMainUIData(std::int32_t list, PassBlocks& blocks);

    // A single read: one pass of `codes` in its own exchange; `answer` reads the
    // result and the record before the link is released. Nothing when the link
    // was busy and `mode` gives up.
    template <typename Answer>
    auto singlePass(const BlockCodes& codes, Exchange::Mode mode, Answer answer);
    int singlePass(const BlockCodes& codes, Exchange::Mode mode);
    // Block 103's function state or command result for remote command 10, 11 or 12.
    enum class RemoteField { State, Result };
    int readRemoteField(int command, RemoteField field);

    void recieveMainDataThread(std::int32_t list);
    void linkDeviceThread(bool isLastUsedPrinter);
    void recieveJobLogThread();

    // Files `blocks` into the status model on the main thread, then runs `then`
    // there; inline when already on the main thread.
    void handOverToModel(PassBlocks blocks, ModelStep then = {});
    void performDelegateSelector(Report report);
    // Runs `read` on windowRequests_ and hands its result to `answer` on the main thread.
    template <typename Result>
    void readForWindow(std::function<Result()> read, std::function<void(Result)> answer);
    // False when the link did not open or the write failed.
    bool writeRecord(const std::vector<std::uint8_t>& record, std::int64_t length);

    platform::MainThreadExecutor& mainThread_;
    std::unique_ptr<status::QAVPJLData> statusModel_;
    std::unique_ptr<PrinterLink> link_;
    NotificationPoster postNotification_;
    std::string applicationId_;
    std::vector<std::string> supportedModels_;

    DeviceControllerDelegate* delegate_ = nullptr;
    mutable std::mutex uriMutex_;
    std::string mURIString_;
    std::atomic<bool> isOpenLastUsedPrinter_{false};
    record::PrintSettingInfo printSettingInfo_{};

    ExchangeLock exchangeLock_;
    LinkRecord linkRecord_;  // touched only inside an exchange
    // Tasks posted to the main thread hold aliveToken_ and run only while alive_
    // lives; the token itself never changes, so workers may copy it freely.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    const std::weak_ptr<int> aliveToken_ = alive_;
    WorkerThreads workers_;
    platform::SerialQueue windowRequests_{"DeviceController window requests"};
};

}  // namespace lumetor::link
