#include "SettingsFrame.h"

#include <utility>

namespace lumetor::settings {

namespace {

// The tabs prepared at a showing with the access code, in this order; the
// paper-input tab comes first of all and the printer tab after the PCL check.
constexpr TabId kPreparedWithCode[] = {TabId::System,   TabId::Maintenance, TabId::IPv6,   TabId::Network1,
                                       TabId::Network2, TabId::Network3,    TabId::Remote, TabId::Wireless};

// Tabs whose Apply asks the printer to restart.
bool asksRestart(TabId id) { return id == TabId::IPv6 || id == TabId::Network1; }

// The machine type of printers with the remote-service tab.
constexpr int kRemoteMachineType = 1;

}  // namespace

SettingsFrame::SettingsFrame(FrameView& view, Services services) : view_(view), services_(std::move(services)) {
    view_.setApplyEnabled(false);
}

// Queued tasks hold only a weak pointer to alive_, so they find it expired and return.
SettingsFrame::~SettingsFrame() { alive_.reset(); }

void SettingsFrame::registerTab(TabId id, SettingsTab& tab) { registeredTabs_[tabNumber(id) - 1] = &tab; }

// Steps stay registered and run in this order at each teardown, so a step must bear being run
// again.
void SettingsFrame::addTeardownStep(std::function<void()> step) { teardownSteps_.push_back(std::move(step)); }

SettingsTab* SettingsFrame::tab(TabId id) const { return registeredTabs_[tabNumber(id) - 1]; }

void SettingsFrame::log(const std::string& line) const {
    if (services_.log) {
        services_.log(line);
    }
}

// Guards only against a destroyed frame; callers compare showing_ or read_ themselves.
void SettingsFrame::onMainThread(std::function<void()> task) {
    services_.mainThread->post([alive = std::weak_ptr<int>(alive_), task = std::move(task)] {
        if (!alive.expired()) {
            task();
        }
    });
}

// ---- tab set ----

void SettingsFrame::setVerified(bool verified) {
    tabs_.setVerified(
        verified, [this](int index, TabId id) { view_.insertTab(index, id); },
        [this](TabId id) { view_.removeTab(id); });
}

void SettingsFrame::setShown(TabId id, bool shown) {
    if (shown) {
        const int index = tabs_.insert(id);
        if (index >= 0) {
            view_.insertTab(index, id);
        }
    } else if (tabs_.remove(id)) {
        view_.removeTab(id);
    }
}

void SettingsFrame::adjustOptionalTabs(int pclMenu, int machineType) {
    // With pclMenu 0 and machineType 1 the printer tab goes and the remote tab appears.
    setShown(TabId::Printer, pclMenu != 0);
    if (pclMenu != 0) {
        prepare(TabId::Printer);
    }
    setShown(TabId::Remote, machineType == kRemoteMachineType);
}

void SettingsFrame::prepare(TabId id) {
    if (SettingsTab* page = tab(id)) {
        page->prepare();
    }
}

// ---- showing and reading ----

void SettingsFrame::windowDidBecomeKey() {
    // The window also becomes key when focus returns to it; only the first time after a teardown
    // starts a new showing.
    if (!windowClosed_) {
        return;
    }
    windowClosed_ = false;
    const std::uint64_t showing = ++showing_;
    prepare(TabId::PaperInput);
    if (tabs_.shown().size() <= 1) {
        if (auto selected = view_.selectedTab()) {
            startRead(*selected);
        }
        return;
    }
    for (TabId id : kPreparedWithCode) {
        prepare(id);
    }
    // The PCL menu and the machine type are link exchanges too: asked on the
    // worker, behind the progress sheet, before the first read.
    beginProgress();
    // Set before the first read starts, so apply() and ok() do nothing while the tab set is still
    // undecided.
    reading_ = true;
    services_.worker->run([this, alive = std::weak_ptr<int>(alive_), showing] {
        if (alive.expired()) {
            return;
        }
        const int pclMenu = services_.link->checkPCLMenu();
        const int machineType = services_.link->MachineType();
        onMainThread([this, showing, pclMenu, machineType] {
            if (showing != showing_) {
                return;
            }
            adjustOptionalTabs(pclMenu, machineType);
            if (auto selected = view_.selectedTab()) {
                // startRead() finds progressShown_ set and keeps the same sheet up until the read
                // ends.
                startRead(*selected);
            } else {
                // With no tab selected, no read follows that would end the sheet.
                reading_ = false;
                progressShown_ = false;
                view_.endProgress();
            }
        });
    });
}

void SettingsFrame::tabSelected(TabId id) {
    if (windowClosed_) {
        return;
    }
    updateTab(id);
}

void SettingsFrame::updateTab(TabId id) { startRead(id); }

void SettingsFrame::beginProgress() {
    if (!progressShown_) {
        progressShown_ = true;
        view_.showProgress();
    }
}

void SettingsFrame::startRead(TabId id) {
    beginProgress();
    reading_ = true;
    const std::uint64_t read = ++read_;
    const std::uint64_t showing = showing_;
    services_.worker->run([this, alive = std::weak_ptr<int>(alive_), id, read, showing] {
        if (alive.expired()) {
            return;
        }
        services_.link->receiveDataFor(id);
        // Queued after the link's notification, so the tab is filled before the sheet ends.
        onMainThread([this, read, showing] {
            if (read != read_ || showing != showing_) {
                return;
            }
            reading_ = false;
            progressShown_ = false;
            view_.endProgress();
            setApplyEnabled(false);
        });
    });
}

void SettingsFrame::updateTabData(const std::string& object) {
    const std::optional<TabId> id = tabFromIdentifier(object);
    if (!id) {
        log("Settings read announced for an unknown tab \"" + object + "\"\n");
        return;
    }
    // Fills the announced tab even when another one is selected by now.
    if (SettingsTab* page = tab(*id)) {
        page->fill(services_.link->printerData());
    }
}

// ---- apply, OK, cancel ----

SettingsFrame::ApplyStep SettingsFrame::applySetting2FW(AfterSend after) {
    const std::optional<TabId> id = view_.selectedTab();
    SettingsTab* page = id ? tab(*id) : nullptr;
    if (page == nullptr || page->holdsApply()) {
        return ApplyStep::Nothing;
    }
    const CheckResult check = page->check();
    if (check != CheckResult::Send) {
        if (check == CheckResult::FormatError) {
            // The check put the focus in the field it refused, and the alert
            // took it; asked again once the alert is gone, the check puts it back.
            view_.showAlert(kFormatErrorKey, [this, alive = std::weak_ptr<int>(alive_), page, showing = showing_] {
                if (!alive.expired() && showing == showing_) page->check();
            });
        }
        setApplyEnabled(false);
        return ApplyStep::CheckFailed;
    }
    Record copy = services_.link->printerData();
    page->collect(copy);
    const Record record = page->recordToSend(copy);
    collectedForSend_ = copy;
    sending_ = true;
    setApplyEnabled(false);
    const std::uint64_t showing = showing_;
    services_.worker->run([this, alive = std::weak_ptr<int>(alive_), tabId = *id, record, after, showing] {
        if (alive.expired()) {
            return;
        }
        const bool written = services_.link->sendDataOf(tabId, record);
        onMainThread([this, tabId, written, after, showing] {
            if (showing != showing_) {
                return;
            }
            sendFinished(tabId, written, after);
        });
    });
    return ApplyStep::Sending;
}

void SettingsFrame::sendFinished(TabId id, bool written, AfterSend after) {
    sending_ = false;
    const bool okWaited = okDuringSend_;
    if (okWaited) after = AfterSend::Close;
    okDuringSend_ = false;
    if (!written) {
        view_.showAlert(kSendFailedKey, {});
        return;
    }
    if (asksRestart(id)) {
        showRestartPrompt();
        return;
    }
    if (after == AfterSend::Close) {
        // What was typed while the send ran is the waiting OK's to send.
        if (SettingsTab* page = tab(id); okWaited && page != nullptr && page->edited(collectedForSend_)) {
            ok();
            return;
        }
        close();
    } else if (after == AfterSend::ReloadRemote && id == TabId::Remote) {
        services_.timers->after(kRemoteReloadWait, [this, showing = showing_] {
            if (showing == showing_ && view_.selectedTab() == TabId::Remote) {
                startRead(TabId::Remote);
            }
        });
    }
}

void SettingsFrame::showRestartPrompt() {
    isThereAlertSheet_ = true;
    view_.showAlert(kPrinterRestartKey, [this, alive = std::weak_ptr<int>(alive_), showing = showing_] {
        if (!alive.expired() && showing == showing_) {
            restartAlertDidEnd();
        }
    });
}

// done runs on the main thread, and not at all if the window was closed meanwhile, so no cleanup
// may depend on it being called. The reading and sending flags are left alone, so Apply and OK are
// not held back.
void SettingsFrame::runExchange(std::function<bool(SettingsLink&)> exchange, std::function<void(bool)> done) {
    const std::uint64_t showing = showing_;
    services_.worker->run(
        [this, alive = std::weak_ptr<int>(alive_), exchange = std::move(exchange), done = std::move(done), showing] {
            if (alive.expired()) {
                return;
            }
            const bool answer = exchange(*services_.link);
            onMainThread([this, answer, done, showing] {
                if (showing == showing_ && done) {
                    done(answer);
                }
            });
        });
}

void SettingsFrame::restartAlertDidEnd() {
    // Cleared first, or close() would return without closing.
    isThereAlertSheet_ = false;
    log("In Alert close selector\n");
    close();
}

void SettingsFrame::apply() {
    if (sending_ || reading_) {
        return;
    }
    applySetting2FW(AfterSend::ReloadRemote);
}

void SettingsFrame::ok() {
    if (isWPSConnecting_ || reading_) {
        return;
    }
    // An OK during Apply's send is carried out when the send ends: the window
    // closes once the printer has the record (and what was typed meanwhile),
    // and stays with the error when not.
    if (sending_) {
        okDuringSend_ = true;
        return;
    }
    // A failed check keeps the window open with its error showing; a send
    // closes it once the printer has taken the record.
    if (applySetting2FW(AfterSend::Close) == ApplyStep::Nothing) {
        close();
    }
}

void SettingsFrame::cancel() {
    if (isWPSConnecting_) {
        return;
    }
    // Does not wait for a running read or send; teardown() makes their answers outdated.
    close();
}

void SettingsFrame::help() { view_.openHelp(); }

void SettingsFrame::close() {
    // While an alert sheet is flagged, as during a remote command, Cancel leaves the window open;
    // endSheets() skips this test.
    if (isThereAlertSheet_) {
        return;
    }
    teardown();
}

void SettingsFrame::endSheets() { teardown(); }

void SettingsFrame::teardown() {
    log("close configure window\n");
    ++showing_;
    ++read_;
    services_.timers->stopAll();
    for (const auto& step : teardownSteps_) {
        step();
    }
    isThereAlertSheet_ = false;
    isWPSConnecting_ = false;
    isApplyHighlighted_ = false;
    reading_ = false;
    sending_ = false;
    okDuringSend_ = false;
    progressShown_ = false;
    view_.endWindowSheets();
    setApplyEnabled(false);
    windowClosed_ = true;
}

// ---- Apply state ----

void SettingsFrame::setApplyEnabled(bool enabled) {
    applyEnabled_ = enabled;
    view_.setApplyEnabled(enabled);
}

void SettingsFrame::popUpChanged() { setApplyEnabled(true); }

void SettingsFrame::checkBoxChanged() { setApplyEnabled(true); }

void SettingsFrame::textEdited(std::string_view control, bool inStepper) {
    if (!view_.isKeyWindow()) {
        return;
    }
    const std::optional<TabId> id = view_.selectedTab();
    SettingsTab* page = id ? tab(*id) : nullptr;
    const Record printer = services_.link->printerData();
    if (page != nullptr) {
        if (const std::optional<bool> own = page->applyStateForTextEdit(control, printer)) {
            setApplyEnabled(*own);
            return;
        }
    }
    if (inStepper) {
        setApplyEnabled(true);
        return;
    }
    if (page == nullptr) {
        return;
    }
    setApplyEnabled(page->edited(printer));
}

}  // namespace lumetor::settings
