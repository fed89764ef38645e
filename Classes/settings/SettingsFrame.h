#pragma once
// The device-settings window's logic, without widgets: the tab set, when a
// tab is prepared, read and filled, Apply, OK and Cancel with the restart
// prompt, the rule that turns Apply on and off, and the window's flags. It
// runs on the main thread; every link exchange goes to the worker, and the
// answers come back through the main-thread executor.
//
// Taking the window down (close, or the main window ending its sheets when
// the printer stops answering) goes through one teardown: every flag back to
// its first value, every timer stopped, answers of exchanges still running
// dropped, so that the next showing starts afresh.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MainThread.h"
#include "SettingsLink.h"
#include "SettingsTab.h"
#include "TabContext.h"
#include "TabSet.h"

namespace lumetor::settings {

// Alert keys of the frame.
inline constexpr char kFormatErrorKey[] = "IDS_FORMATERROR";
inline constexpr char kPrinterRestartKey[] = "IDS_PRINTERRESTART";
inline constexpr char kSendFailedKey[] = "IDS_ERR_SETTINGSEND";

// The wait after an Apply of the remote tab before it is read again.
inline constexpr std::chrono::milliseconds kRemoteReloadWait{1000};

// The window as the frame drives it.
class FrameView {
public:
    virtual ~FrameView() = default;
    virtual void insertTab(int index, TabId id) = 0;
    virtual void removeTab(TabId id) = 0;
    virtual std::optional<TabId> selectedTab() const = 0;
    virtual void setApplyEnabled(bool enabled) = 0;
    virtual void showProgress() = 0;
    virtual void endProgress() = 0;
    // An informational sheet with the key's text and "IDOK"; `done` runs when it ends.
    virtual void showAlert(const std::string& key, std::function<void()> done) = 0;
    // Ends any sheet on the settings window, then the window's own sheet.
    virtual void endWindowSheets() = 0;
    virtual bool isKeyWindow() const = 0;
    virtual void openHelp() = 0;
};

class SettingsFrame final : public TabContext {
public:
    using Log = std::function<void(const std::string& line)>;

    struct Services {
        SettingsLink* link = nullptr;
        SettingsWorker* worker = nullptr;
        SettingsTimers* timers = nullptr;
        platform::MainThreadExecutor* mainThread = nullptr;
        Log log;
    };

    SettingsFrame(FrameView& view, Services services);
    ~SettingsFrame() override;
    SettingsFrame(const SettingsFrame&) = delete;
    SettingsFrame& operator=(const SettingsFrame&) = delete;

    // The tab class behind a tab number; tabs with none are shown empty and send nothing.
    void registerTab(TabId id, SettingsTab& tab);
    // Run at teardown, for timers and sheets a tab keeps of its own.
    void addTeardownStep(std::function<void()> step);

    // The main window's calls.
    void setVerified(bool verified);
    const std::vector<TabId>& shownTabs() const { return tabs_.shown(); }

    // The window became key: prepares and reads its tabs when armed.
    void windowDidBecomeKey();
    // The user chose another tab.
    void tabSelected(TabId id);
    // Reads and fills one tab behind the progress sheet.
    void updateTab(TabId id);
    // The "updateConfigureTabs" notification's object, on the main thread.
    void updateTabData(const std::string& object);

    void apply();
    void ok();
    void cancel();
    void help();
    // Runs `exchange` on the worker, then `done` with its answer on the main
    // thread, unless the window was taken down meanwhile.
    void runExchange(std::function<bool(SettingsLink&)> exchange, std::function<void(bool)> done);
    // The restart prompt; its button takes the window down.
    void showRestartPrompt();
    // TabContext: an informational alert on the window.
    void showAlert(const std::string& key) override { view_.showAlert(key, {}); }
    Record printerData() const override { return services_.link->printerData(); }

    // Takes the window down unless a prompt is pending.
    void close();
    // The main window ends the window's sheets: taken down whatever is pending.
    void endSheets();

    // Apply-state events.
    void popUpChanged();
    void checkBoxChanged();
    // A text edit (typing or end of editing) in `control`; `inStepper` when
    // the control is the field of a stepper field.
    void textEdited(std::string_view control, bool inStepper);
    void setApplyEnabled(bool enabled) override;
    bool isApplyEnabled() const override { return applyEnabled_; }

    // Flags.
    bool windowClosed() const { return windowClosed_; }
    bool isThereAlertSheet() const { return isThereAlertSheet_; }
    void setIsThereAlertSheet(bool value) { isThereAlertSheet_ = value; }
    bool isWPSConnecting() const { return isWPSConnecting_; }
    void setIsWPSConnecting(bool value) { isWPSConnecting_ = value; }
    bool isApplyHighlighted() const override { return isApplyHighlighted_; }
    void setIsApplyHighlighted(bool value) override { isApplyHighlighted_ = value; }
    bool isReading() const { return reading_; }
    bool isSending() const { return sending_; }

private:
    enum class AfterSend { Stay, ReloadRemote, Close };
    enum class ApplyStep { Sending, Nothing, CheckFailed };

    SettingsTab* tab(TabId id) const;
    void prepare(TabId id);
    void adjustOptionalTabs(int pclMenu, int machineType);
    void setShown(TabId id, bool shown);
    void beginProgress();
    void startRead(TabId id);
    ApplyStep applySetting2FW(AfterSend after);
    void sendFinished(TabId id, bool written, AfterSend after);
    void restartAlertDidEnd();
    void teardown();
    void log(const std::string& line) const;
    // Runs `task` on the main thread later, unless the window was taken down meanwhile.
    void onMainThread(std::function<void()> task);

    FrameView& view_;
    Services services_;
    // The tab models by number; the widgets are the window's.
    std::array<SettingsTab*, kTabCount> registeredTabs_{};
    std::vector<std::function<void()>> teardownSteps_;
    TabSet tabs_;

    bool windowClosed_ = true;
    bool isThereAlertSheet_ = false;
    bool isWPSConnecting_ = false;
    bool isApplyHighlighted_ = false;
    bool applyEnabled_ = false;
    bool progressShown_ = false;
    bool reading_ = false;
    bool sending_ = false;
    bool okDuringSend_ = false;
    // The tab's controls as collected for the send that runs.
    Record collectedForSend_{};
    // Bumped by each showing and teardown, and by each read: late answers of
    // an older one are dropped.
    std::uint64_t showing_ = 0;
    std::uint64_t read_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace lumetor::settings
