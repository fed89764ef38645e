/*
 * Listens to the TCP bytes an emulator receives, records them per connection and applies the
 * entries found in them to the served blocks. The peer's listener hands each chunk to the
 * connection's parser, then tries every finished entry as a setting and, failing that, as a
 * printer command. Records live in one process-wide book keyed by emulator, so tests can read them
 * without holding the peer. start has to run first, because the book ignores an emulator it was
 * not told about.
 */
#include "SettingRecordPeer.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "DefaultPrinterState.h"
#include "EmulatorPeer.h"
#include "PrinterCommandApplier.h"
#include "ServicePlay.h"
#include "SettingApplier.h"

namespace lumetor::emulator {

namespace {

constexpr std::uint8_t kGeneralStatusBlock = 127;
constexpr std::size_t kMagicSize = 4;
constexpr char kDefaultMagic[] = "PCLF";

// The records of each running emulator, for the tests to look at.
class RecordBook {
public:
    static RecordBook& shared() {
        static RecordBook book;
        return book;
    }

    void reset(const PrinterEmulator* emulator) {
        std::lock_guard<std::mutex> guard(mutex_);
        // Replaces what an earlier start left, so records do not carry over.
        books_[emulator] = {};
    }

    void forget(const PrinterEmulator* emulator) {
        std::lock_guard<std::mutex> guard(mutex_);
        books_.erase(emulator);
    }

    // Runs `edit` on the connection's record and its parser, under the book's lock.
    template <typename Edit>
    void withConnection(const PrinterEmulator* emulator, std::uint64_t id, Edit edit) {
        // Held while `edit` runs. The mutex is not recursive, so `edit` must not call back into
        // the book.
        std::lock_guard<std::mutex> guard(mutex_);
        auto book = books_.find(emulator);
        if (book == books_.end()) {
            return;
        }
        auto& connections = book->second;
        // The first bytes of a connection create its record and parser here.
        auto& entry = connections[id];
        entry.record.connectionId = id;
        edit(entry.record, entry.parser);
    }

    // Returns copies in order of connection id, so the caller can look at them without the lock.
    // An emulator not in the book gives an empty list.
    std::vector<ReceivedSettingRecord> records(const PrinterEmulator* emulator) {
        std::lock_guard<std::mutex> guard(mutex_);
        std::vector<ReceivedSettingRecord> records;
        auto book = books_.find(emulator);
        if (book != books_.end()) {
            for (const auto& [id, connection] : book->second) {
                records.push_back(connection.record);
            }
        }
        return records;
    }

private:
    struct Connection {
        ReceivedSettingRecord record;
        // One parser per connection, because an entry may be split over chunks and two connections
        // must not mix their bytes.
        SettingRecordParser parser;
    };
    std::mutex mutex_;
    std::map<const PrinterEmulator*, std::map<std::uint64_t, Connection>> books_;
};

// Takes the magic from the general status block, so that blocks made later carry the same header
// as those already served.
std::string servedMagic(const BlockTable& blocks) {
    const auto general = blocks.find(kGeneralStatusBlock);
    if (general == blocks.end()) {
        return kDefaultMagic;
    }
    return std::string(reinterpret_cast<const char*>(general->second.data()), kMagicSize);
}

class SettingRecordPeer final : public EmulatorPeer {
public:
    explicit SettingRecordPeer(PrinterEmulator& emulator)
        : emulator_(emulator), active_(std::make_shared<std::atomic<bool>>(false)) {}
    ~SettingRecordPeer() override { stop(); }

    const char* name() const override { return "setting records"; }

    bool start() override {
        RecordBook::shared().reset(&emulator_);
        *active_ = true;
        // The listener captures this pointer and not the peer itself, as it can outlive the peer.
        PrinterEmulator* emulator = &emulator_;
        // What a factory reset goes back to: the printer the emulator serves by default.
        auto factory = std::make_shared<const BlockTable>(defaultPrinterState(emulator_.address()).blocks());
        // Held weakly, so the flag dies with the peer and lock() then gives null.
        std::weak_ptr<std::atomic<bool>> active = active_;
        // The emulator keeps its listeners; this one goes quiet once the peer stops.
        emulator_.addTcpDataListener(
            [emulator, active, factory](std::uint64_t id, const std::uint8_t* data, std::size_t size) {
                const auto alive = active.lock();
                if (!alive || !*alive) {
                    return;
                }
                // Taken and applied under one lock, so a reader never sees a record
                // whose entries are not yet in the served blocks.
                RecordBook::shared().withConnection(
                    emulator, id, [&](ReceivedSettingRecord& record, SettingRecordParser& parser) {
                        // The raw bytes are kept even after the stream is broken, when the parser
                        // returns no more entries.
                        record.raw.append(reinterpret_cast<const char*>(data), size);
                        const std::vector<SettingEntry> taken = parser.feed(data, size);
                        record.entries.insert(record.entries.end(), taken.begin(), taken.end());
                        record.broken = parser.broken();
                        emulator->editBlocks([&](BlockTable& blocks) {
                            // Read once before the loop, so the whole chunk uses one magic.
                            const std::string magic = servedMagic(blocks);
                            for (const SettingEntry& entry : taken) {
                                // The command is tried only when the setting was not applied,
                                // which includes a known setting with a refused value.
                                if (applySettingEntry(entry, blocks, magic) ||
                                    applyPrinterCommand(entry, blocks, *factory)) {
                                    record.applied.push_back(entry.name);
                                }
                            }
                        });
                        // Runs after the block edit and gets every entry taken, applied or not.
                        playSettingEntries(*emulator, taken);
                    });
            });
        return true;
    }

    // Only clears the flag, so it can be called again, as the destructor does. The records stay
    // readable.
    void stop() override { *active_ = false; }

private:
    PrinterEmulator& emulator_;
    std::shared_ptr<std::atomic<bool>> active_;
};

}  // namespace

// The address alone is the key, so it must be the same emulator object the peer was made with.
std::vector<ReceivedSettingRecord> receivedSettingRecords(const PrinterEmulator& emulator) {
    return RecordBook::shared().records(&emulator);
}

std::unique_ptr<EmulatorPeer> makeSettingRecordPeer(PrinterEmulator& emulator) {
    return std::make_unique<SettingRecordPeer>(emulator);
}

}  // namespace lumetor::emulator
