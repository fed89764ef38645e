/*
 * Carries a command through a chain of callbacks: send() checks and writes on the worker,
 * started() shows the sheet and arms the poll and the time-out, look() reads, and answered()
 * passes a result to finish() or a missing one to timedOut(). The flags and run_ change on the
 * main thread. Because finish(), timedOut() and stop() raise run_, callbacks that carry an older
 * number do nothing.
 */
#include "RemoteCommands.h"

namespace lumetor::settings {

namespace {

constexpr int kCanRun = 0;
constexpr int kResultOK = 2;
constexpr int kResultNG = 1;

bool isResult(int result) { return result == kResultOK || result == kResultNG; }

}  // namespace

RemoteCommands::RemoteCommands(RemoteCommandsView& view, Services services, RemoteCommandWaits waits)
    : view_(view), services_(std::move(services)), waits_(waits) {}

RemoteCommands::~RemoteCommands() {
    alive_.reset();
    services_.timers->stopAll();
}

// Command 11 with result 1 gives "IDS_REMOTE_REGISTRATIONTESTNG"; a command other than 11 and 12
// takes the REFERENCE text.
std::string RemoteCommands::resultKey(int command, int result) {
    const char* name = command == kRemoteRegistration        ? "REGISTRATION"
                       : command == kRemoteCommunicationTest ? "COMMUNICATE"
                                                             : "REFERENCE";
    return std::string("IDS_REMOTE_") + name + (result == kResultOK ? "TESTOK" : "TESTNG");
}

void RemoteCommands::onMainThread(std::uint64_t run, std::function<void()> task) {
    // The number is compared when the task runs, not when it is posted, so a stop() in between
    // still drops it.
    services_.mainThread->post([this, alive = std::weak_ptr<int>(alive_), run, task = std::move(task)] {
        if (!alive.expired() && run == run_) task();
    });
}

std::function<void()> RemoteCommands::afterAlert(std::uint64_t run, std::function<void()> task) {
    return [this, alive = std::weak_ptr<int>(alive_), run, task = std::move(task)] {
        if (!alive.expired() && run == run_) task();
    };
}

void RemoteCommands::send(int command) {
    // running_ stays set through the alert, the confirmation and the reload wait, so further
    // clicks in that time are ignored.
    if (running_) return;
    running_ = true;
    const std::uint64_t run = ++run_;
    services_.setAlertSheet(true);
    services_.worker->run([this, alive = std::weak_ptr<int>(alive_), command, run] {
        if (alive.expired()) return;
        const bool accepted = services_.link->checkProxyFuncState(command) == kCanRun;
        if (accepted) services_.link->sendCommand(command);
        onMainThread(run, [this, command, accepted, run] { started(command, accepted, run); });
    });
}

void RemoteCommands::started(int command, bool accepted, std::uint64_t run) {
    if (!accepted) {
        // A refusal arms no timers and reloads nothing; ending the alert frees the commands again.
        view_.showAlert(kRemoteExecuteFailureKey, afterAlert(run, [this] {
                            running_ = false;
                            services_.setAlertSheet(false);
                        }));
        return;
    }
    view_.showExecuting();
    services_.timers->after(waits_.poll, [this, command, run] { look(command, false, run); });
    services_.timers->after(waits_.timeout, [this, command, run] { look(command, true, run); });
}

// One read of the result: from the repeating poll, or the time-out's last look.
void RemoteCommands::look(int command, bool last, std::uint64_t run) {
    if (run != run_) return;
    if (last) {
        // The last look is queued even while a poll is still out; if that poll brings a result
        // first, finish() raises run_ and this look's answer is dropped.
        services_.timers->stopAll();
    } else {
        // Armed before the polling_ check, or a slow read would end the polling: with waits of
        // 2000 ms and a read of 5 seconds, the ticks in between only re-arm.
        services_.timers->after(waits_.poll, [this, command, run] { look(command, false, run); });
        // One read at a time: a tick while the last read is still out waits for the next.
        if (polling_) return;
        polling_ = true;
    }
    services_.worker->run([this, alive = std::weak_ptr<int>(alive_), command, last, run] {
        if (alive.expired()) return;
        const int result = services_.link->checkProxCommandResult(command & 0xFF);
        onMainThread(run, [this, command, result, last] { answered(command, result, last); });
    });
}

void RemoteCommands::answered(int command, int result, bool last) {
    if (!last) polling_ = false;
    if (isResult(result)) {
        finish(command, result);
    } else if (last) {
        timedOut();
    }
}

void RemoteCommands::finish(int command, int result) {
    // The new number shuts out late answers of the poll, while the alert, the confirmation and the
    // reload go on under it.
    const std::uint64_t run = ++run_;
    services_.timers->stopAll();
    polling_ = false;
    view_.endExecuting();
    view_.showAlert(resultKey(command, result), afterAlert(run, [this, command, run] {
                        services_.worker->run([this, alive = std::weak_ptr<int>(alive_), command, run] {
                            if (alive.expired()) return;
                            services_.link->sendProxyConfirm(command);
                            onMainThread(run, [this, run] {
                                services_.timers->after(waits_.reload, [this, run] {
                                    if (run != run_) return;
                                    running_ = false;
                                    services_.setAlertSheet(false);
                                    services_.reloadRemoteTab();
                                });
                            });
                        });
                    }));
}

void RemoteCommands::timedOut() {
    const std::uint64_t run = ++run_;
    services_.timers->stopAll();
    polling_ = false;
    view_.endExecuting();
    view_.showAlert(kRemoteExecuteFailureKey, afterAlert(run, [this] {
                        running_ = false;
                        services_.setAlertSheet(false);
                        services_.reloadRemoteTab();
                    }));
}

void RemoteCommands::stop() {
    // Also cuts off a pending alert callback, so the alert-sheet flag is not cleared here; the
    // frame's teardown does that itself.
    ++run_;
    services_.timers->stopAll();
    if (running_) view_.endExecuting();
    running_ = false;
    polling_ = false;
}

}  // namespace lumetor::settings
