#pragma once
// The wireless tab's widgets (ui/WirelessPage.ui) bound to its logic and to
// WPS: the waiting sheet, the PIN and connect buttons. WPS exchanges run on
// the page's own worker, its timers are the page's own, and the window's
// teardown stops them.

#include <QPointer>
#include <QWidget>

#include <memory>

#include "QtSettingsTimers.h"
#include "QueueWorker.h"
#include "WPSConnection.h"
#include "ButtonRows.h"
#include "NetworkQtControls.h"
#include "WirelessTab.h"

class QButtonGroup;
class QDialog;
class QLabel;

namespace Ui {
class WirelessPage;
}  // namespace Ui

namespace lumetor::settings {

class SettingsFrame;

class WirelessPage final : public QWidget, private WPSView {
    Q_OBJECT
public:
    // No WPS without `wps`: its buttons then do nothing.
    WirelessPage(SettingsFrame& frame, WPSLink* wps, platform::MainThreadExecutor& mainThread,
                 QWidget* parent = nullptr);
    ~WirelessPage() override;

    WirelessTab& tab() { return *tab_; }
    WPSConnection* wps() { return wps_.get(); }
    QDialog* waitingDialog() const { return waiting_; }

private:
    // WPSView
    void setConnectEnabled(bool enabled) override;
    void showPIN(const std::string& pin) override;
    void showAlert(const std::string& key) override;
    void showWaiting(const std::string& key) override;
    void endWaiting() override;

    SettingsFrame& frame_;
    std::unique_ptr<Ui::WirelessPage> ui_;
    QButtonGroup* connectMethod_ = nullptr;
    QButtonGroup* wpsMethod_ = nullptr;
    ControlStore adapters_;
    std::unique_ptr<WirelessTab> tab_;
    QPointer<QDialog> waiting_;
    QLabel* waitingInfo_ = nullptr;
    QtSettingsTimers timers_;
    std::unique_ptr<WPSConnection> wps_;
    // Gone first: its last task still runs against the connection.
    QueueWorker worker_{"settings-wps"};
};

}  // namespace lumetor::settings
