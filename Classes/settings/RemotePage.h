#pragma once
// The remote tab's widgets (ui/RemotePage.ui) bound to its logic and to the
// remote-service commands: the executing sheet, the three command buttons.
// The commands' exchanges run on the page's own worker, its timers are the
// page's own, and the window's teardown stops them.

#include <QPointer>
#include <QWidget>

#include <memory>

#include "QtSettingsTimers.h"
#include "RemoteCommands.h"
#include "RemoteTab.h"
#include "QueueWorker.h"
#include "ButtonRows.h"
#include "NetworkQtControls.h"

class QCheckBox;
class QDialog;

namespace Ui {
class RemotePage;
}  // namespace Ui

namespace lumetor::settings {

class FrameView;
class SettingsFrame;

class RemotePage final : public QWidget, private RemoteCommandsView {
    Q_OBJECT
public:
    // No commands without `remote`: their buttons then do nothing.
    RemotePage(SettingsFrame& frame, FrameView& view, RemoteCommandsLink* remote,
               platform::MainThreadExecutor& mainThread, QWidget* parent = nullptr);
    ~RemotePage() override;

    RemoteTab& tab() { return *tab_; }
    QDialog* executingWindow() const { return executing_; }
    RemoteCommands* commands() { return commands_.get(); }

private:
    // RemoteCommandsView
    void showExecuting() override;
    void endExecuting() override;
    void showAlert(const std::string& key, std::function<void()> done) override;

    FrameView& view_;
    std::unique_ptr<Ui::RemotePage> ui_;
    ControlStore adapters_;
    std::unique_ptr<RemoteTab> tab_;
    QPointer<QDialog> executing_;
    QtSettingsTimers timers_;
    std::unique_ptr<RemoteCommands> commands_;
    // Gone first: its last task still runs against the commands.
    QueueWorker worker_{"settings-remote"};
};

}  // namespace lumetor::settings
