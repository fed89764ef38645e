/*
 * Plays the state changes that follow WPS and remote-function entries. playSettingEntries writes
 * the first state into the block table at once and queues the second with later() on the
 * emulator's ServicePlayPeer, whose thread sleeps until the earliest edit is due and then applies
 * it. Registry, under its own mutex, leads from an emulator to its running peer and its script, so
 * callers need to pass only the emulator. Without a running peer only the immediate changes
 * happen.
 */
#include "ServicePlay.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "EmulatorPeer.h"
#include "PrinterEmulator.h"

namespace lumetor::emulator {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint8_t kGeneralStatusBlock = 127;
constexpr std::size_t kMagicSize = 4;
constexpr char kDefaultMagic[] = "PCLF";

constexpr std::uint8_t kWifiStateBlock = 86;
constexpr std::size_t kWifiStatusOffset = 46;
constexpr std::uint8_t kWifiConnecting = 1;
constexpr std::uint8_t kWifiConnected = 2;

constexpr std::uint8_t kRemoteBlock = 103;
constexpr std::size_t kFunctionStateOffset = 57;  // then 58, 59 for commands 11, 12
constexpr std::size_t kResultOffset = 60;         // then 61, 62
constexpr std::uint8_t kFunctionBusy = 1;
constexpr std::uint8_t kFunctionIdle = 0;
constexpr std::uint8_t kNoResult = 0;

struct RemoteCommand {
    std::string_view entry;
    std::size_t index;  // 0 reference, 1 registration, 2 communication test
};
constexpr RemoteCommand kRemoteCommands[] = {{"EXECUTEREFERENCE", 0}, {"EXECUTEREGISTRATION", 1}, {"COMMUTEST", 2}};

// Lookup, creation and write share one editBlocks call, so no request sees a half-made block. The
// offset is not checked and must be below kStatusBlockSize.
void setByte(PrinterEmulator& emulator, std::uint8_t code, std::size_t offset, std::uint8_t value) {
    emulator.editBlocks([&](BlockTable& blocks) {
        auto found = blocks.find(code);
        if (found == blocks.end()) {
            StatusBlock block{};
            const auto general = blocks.find(kGeneralStatusBlock);
            // A new block takes its first four bytes from block 127 if there is one, otherwise
            // from the default; kMagicSize leaves out that string's terminating zero.
            std::memcpy(
                block.data(),
                general != blocks.end() ? general->second.data() : reinterpret_cast<const std::uint8_t*>(kDefaultMagic),
                kMagicSize);
            block[kBlockCodeOffset] = code;
            found = blocks.emplace(code, block).first;
        }
        found->second[offset] = value;
    });
}

// Edits due later, applied on the peer's own thread.
class ServicePlayPeer final : public EmulatorPeer {
public:
    explicit ServicePlayPeer(PrinterEmulator& emulator) : emulator_(emulator) {}
    ~ServicePlayPeer() override;

    const char* name() const override { return "service play"; }
    bool start() override;
    void stop() override;

    void later(std::chrono::milliseconds delay, std::function<void(PrinterEmulator&)> edit) {
        std::lock_guard guard(mutex_);
        // The multimap keeps edits in order of due time, and those due at the same instant in the
        // order they were added.
        due_.emplace(Clock::now() + delay, std::move(edit));
        // The new edit may be due before the one loop() is sleeping for, so the thread must look
        // again.
        changed_.notify_all();
    }

private:
    void loop();

    PrinterEmulator& emulator_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::multimap<Clock::time_point, std::function<void(PrinterEmulator&)>> due_;
    bool stopping_ = false;
    std::thread thread_;
};

// The running peers and the scripts, by emulator.
struct Registry {
    std::mutex mutex;
    // The pointers do not own the peers; stop() takes a peer's entry out.
    std::map<const PrinterEmulator*, ServicePlayPeer*> peers;
    std::map<const PrinterEmulator*, ServiceScript> scripts;

    static Registry& shared() {
        static Registry registry;
        return registry;
    }
};

ServicePlayPeer::~ServicePlayPeer() {
    // Must come before the guard below, since stop() locks the registry mutex itself. It also ends
    // the thread before the members it uses are destroyed.
    stop();
    // A later emulator at the same place starts with the default script.
    std::lock_guard guard(Registry::shared().mutex);
    Registry::shared().scripts.erase(&emulator_);
}

bool ServicePlayPeer::start() {
    // Ends any thread of an earlier start: assigning to a std::thread that is still joinable
    // terminates the program.
    stop();
    stopping_ = false;
    thread_ = std::thread([this] { loop(); });
    std::lock_guard guard(Registry::shared().mutex);
    Registry::shared().peers[&emulator_] = this;
    return true;
}

void ServicePlayPeer::stop() {
    {
        std::lock_guard guard(Registry::shared().mutex);
        auto& peers = Registry::shared().peers;
        // Removes only this peer's own entry, as another peer of the same emulator may have
        // registered since.
        if (auto found = peers.find(&emulator_); found != peers.end() && found->second == this) peers.erase(found);
    }
    {
        std::lock_guard guard(mutex_);
        stopping_ = true;
        // Edits not yet due are dropped, so they do not turn up after a restart.
        due_.clear();
        changed_.notify_all();
    }
    // Joined without holding mutex_, which loop() needs in order to see stopping_ and return.
    if (thread_.joinable()) thread_.join();
}

void ServicePlayPeer::loop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (due_.empty()) {
            // No predicate is needed: after any wake, even a spurious one, the outer loop checks
            // stopping_ and the queue again.
            changed_.wait(lock);
            continue;
        }
        const auto next = due_.begin();
        // A copy: stop() may drop the entry while this waits.
        if (const Clock::time_point when = next->first; when > Clock::now()) {
            changed_.wait_until(lock, when);
            continue;
        }
        // Taken out of the queue before unlocking, because stop() may clear due_ while the edit
        // runs. Running it unlocked keeps later() from waiting on the emulator's mutex.
        auto edit = std::move(next->second);
        due_.erase(next);
        lock.unlock();
        edit(emulator_);
        lock.lock();
    }
}

}  // namespace

void setServiceScript(const PrinterEmulator& emulator, const ServiceScript& script) {
    std::lock_guard guard(Registry::shared().mutex);
    Registry::shared().scripts[&emulator] = script;
}

void playSettingEntries(PrinterEmulator& emulator, const std::vector<SettingEntry>& entries) {
    ServiceScript script;
    ServicePlayPeer* peer = nullptr;
    {
        std::lock_guard guard(Registry::shared().mutex);
        auto& registry = Registry::shared();
        // A copy, so a script set during this call takes effect from the next record on.
        if (auto found = registry.scripts.find(&emulator); found != registry.scripts.end()) script = found->second;
        if (auto found = registry.peers.find(&emulator); found != registry.peers.end()) peer = found->second;
    }
    // The WPS record carries the method without the wireless settings, which
    // a wireless tab's record of a printer set to WPS carries along with it.
    const bool wpsRecord =
        std::none_of(entries.begin(), entries.end(), [](const SettingEntry& entry) { return entry.name == "SSIDSET"; });
    for (const SettingEntry& entry : entries) {
        if (entry.name == "WPSMETHOD" && wpsRecord) {
            setByte(emulator, kWifiStateBlock, kWifiStatusOffset, kWifiConnecting);
            // With wpsConnects false no second edit is queued and the state stays at connecting.
            if (peer && script.wpsConnects) {
                peer->later(script.delay,
                            [](PrinterEmulator& e) { setByte(e, kWifiStateBlock, kWifiStatusOffset, kWifiConnected); });
            }
            continue;
        }
        // Accepts exactly one digit from 0 to 2, the command's index: "1" clears byte 60 + 1 = 61.
        if (entry.name == "REMOTECONFIRM" && entry.value.size() == 1 && entry.value[0] >= '0' &&
            entry.value[0] <= '2') {
            setByte(emulator, kRemoteBlock, kResultOffset + static_cast<std::size_t>(entry.value[0] - '0'), kNoResult);
            continue;
        }
        for (const RemoteCommand& command : kRemoteCommands) {
            if (entry.name != command.entry || entry.value != "ON") continue;
            // EXECUTEREGISTRATION has index 1, so byte 58 turns busy and byte 61 is cleared; an
            // earlier result cannot pass for this command's.
            setByte(emulator, kRemoteBlock, kFunctionStateOffset + command.index, kFunctionBusy);
            setByte(emulator, kRemoteBlock, kResultOffset + command.index, kNoResult);
            // A scripted result of 0 leaves the function busy, with no later edit.
            if (peer == nullptr || script.remoteResult == kNoResult) continue;
            const auto result = static_cast<std::uint8_t>(script.remoteResult);
            // Index and result are captured by value because the edit runs after this call has
            // returned.
            peer->later(script.delay, [index = command.index, result](PrinterEmulator& e) {
                setByte(e, kRemoteBlock, kFunctionStateOffset + index, kFunctionIdle);
                setByte(e, kRemoteBlock, kResultOffset + index, result);
            });
        }
    }
}

std::unique_ptr<EmulatorPeer> makeServicePlayPeer(PrinterEmulator& emulator) {
    return std::make_unique<ServicePlayPeer>(emulator);
}

}  // namespace lumetor::emulator
