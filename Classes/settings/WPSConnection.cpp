/*
 * Runs the WPS exchange as a chain that hops between threads: connect writes on the worker,
 * started opens the waiting sheet and sets two timers, poll asks for the status, and finish
 * reports the outcome. The state flags change on the main thread only. Each step carries the run
 * number it began with, and a mismatch with run_ makes a late answer or timer do nothing.
 */
#include "WPSConnection.h"

#include <algorithm>
#include <cstring>

#include "RecordText.h"

namespace lumetor::settings {

std::string pinCodeText(const Record& record) { return record::recordText(record.prnNet44.PINCode); }

void setPinCode(Record& record, const std::string& text) {
    auto& pin = record.prnNet44.PINCode;
    // Zeroing first keeps the tail of a longer earlier PIN from surviving behind a shorter one.
    std::memset(pin, 0, sizeof pin);
    std::memcpy(pin, text.data(), std::min(text.size(), sizeof pin));
}

WPSConnection::WPSConnection(WPSView& view, Services services, WPSWaits waits)
    : view_(view), services_(std::move(services)), waits_(waits) {}

WPSConnection::~WPSConnection() {
    alive_.reset();
    services_.timers->stopAll();
}

// The weak pointer is tested before run_, since run_ is itself a member and must not be read once
// the object is gone.
void WPSConnection::onMainThread(std::uint64_t run, std::function<void()> task) {
    services_.mainThread->post([this, alive = std::weak_ptr<int>(alive_), run, task = std::move(task)] {
        if (!alive.expired() && run == run_) {
            task();
        }
    });
}

void WPSConnection::getPIN() {
    // The current run is used without starting a new one, so a connection begun before the PIN
    // arrives makes this answer stale, and it is dropped.
    const std::uint64_t run = run_;
    services_.worker->run([this, alive = std::weak_ptr<int>(alive_), run] {
        if (alive.expired()) return;
        const bool read = services_.link->getPINCode();
        onMainThread(run, [this, read] {
            view_.setConnectEnabled(read);
            // After a failed read: the PIN of the last good reading, or none.
            view_.showPIN(pinCodeText(services_.printerData()));
            view_.showAlert(kWPSPinShownKey);
        });
    });
}

void WPSConnection::connect(int configMethod, int wpsMethod, const std::string& pin) {
    // One connection at a time, from the write to its outcome.
    if (writing_ || waiting_) return;
    writing_ = true;
    const std::uint64_t run = ++run_;
    services_.setConnecting(true);
    // The choices go into a copy that the worker task keeps for itself.
    Record edited = services_.printerData();
    edited.prnNet41.ConfigMethod = static_cast<std::uint8_t>(configMethod);
    edited.prnNet42.WPSMethod = static_cast<std::uint8_t>(wpsMethod);
    setPinCode(edited, pin);
    services_.worker->run([this, alive = std::weak_ptr<int>(alive_), edited, wpsMethod, run] {
        if (alive.expired()) return;
        const bool written = services_.link->WPSConnect(edited);
        onMainThread(run, [this, written, wpsMethod, run] { started(written, wpsMethod, run); });
    });
}

void WPSConnection::started(bool written, int wpsMethod, std::uint64_t run) {
    writing_ = false;
    if (!written) {
        services_.setConnecting(false);
        return;
    }
    waiting_ = true;
    view_.showWaiting(wpsMethod == 0 ? kWPSPushButtonKey : kWPSPinShownKey);
    services_.timers->stopAll();
    // With the default waits this fires after 120 s, while poll ticks every 3 s, so the printer is
    // asked about 40 times at most.
    services_.timers->after(waits_.timeout, [this, run] {
        if (run == run_) finish(kWPSFailedKey);
    });
    services_.timers->after(waits_.poll, [this, run] { poll(run); });
}

void WPSConnection::poll(std::uint64_t run) {
    if (run != run_) return;
    // The next tick is set before the polling_ test, so a slow read skips a turn without ending
    // the chain.
    services_.timers->after(waits_.poll, [this, run] { poll(run); });
    // One read at a time: a tick while the last read is still out waits for the next.
    if (polling_) return;
    polling_ = true;
    services_.worker->run([this, alive = std::weak_ptr<int>(alive_), run] {
        if (alive.expired()) return;
        const int connected = services_.link->isWiFiConnected();
        onMainThread(run, [this, connected] {
            polling_ = false;
            // Both 0 and -1 leave the wait running; a failed read is simply tried again at a later
            // tick.
            if (connected == 1) finish(kWPSSucceededKey);
        });
    });
}

void WPSConnection::finish(const char* key) {
    // Ending the run first makes a read still on its way stale, so only one outcome is reported.
    ++run_;
    services_.timers->stopAll();
    waiting_ = false;
    polling_ = false;
    view_.endWaiting();
    view_.showAlert(key);
    services_.setConnecting(false);
}

void WPSConnection::stop() {
    ++run_;
    services_.timers->stopAll();
    if (waiting_) view_.endWaiting();
    writing_ = false;
    waiting_ = false;
    polling_ = false;
}

}  // namespace lumetor::settings
