/*
 * Answers reads from a table of 64-byte blocks and lets a test script failures, wrong echoes and a
 * pause. One mutex guards all state, and open, close, read and write each log themselves under it
 * before they settle their result. The mutex is given up only while read() waits on a hold, so
 * that is the one moment when a second link call can enter and be counted as an overlap. The order
 * for a hold is holdNextRead(), the read on another thread, waitUntilHeld(), then release().
 */
#include "FakePrinterLink.h"

#include <cstring>

FakePrinterLink::FakePrinterLink() = default;

FakePrinterLink::Inside::Inside(FakePrinterLink& l) : link(l) {
    // Inside is built after the lock and destroyed before it, so the counters need no atomics. The
    // old count decides: the first call sees 0, a call made during a held read sees 1 and counts
    // as an overlap.
    if (link.inside_++ > 0) {
        ++link.overlaps_;
    }
}

FakePrinterLink::Inside::~Inside() { --link.inside_; }

int FakePrinterLink::open(const char* deviceURI) {
    std::lock_guard<std::mutex> guard(mutex_);
    Inside inside(*this);
    calls_.push_back(std::string("open ") + deviceURI);
    // A failed open also clears open_, so an earlier successful open does not survive it.
    open_ = opens_ && deviceURI[0] != '\0';
    return open_ ? 1 : 0;
}

int FakePrinterLink::close() {
    std::lock_guard<std::mutex> guard(mutex_);
    Inside inside(*this);
    calls_.push_back("close");
    open_ = false;
    return 1;
}

FakePrinterLink::Block FakePrinterLink::blockFor(std::uint8_t code) {
    // Returns a copy, so a test's change to one block reaches the table only when the setter
    // stores it back.
    auto it = blocks_.find(code);
    if (it != blocks_.end()) {
        return it->second;
    }
    Block block{};
    std::memcpy(block.data(), "PCLF", 4);
    block[4] = code;
    return block;
}

bool FakePrinterLink::read(std::uint8_t* block, std::int64_t length, std::int64_t* gotLength) {
    std::unique_lock<std::mutex> lock(mutex_);
    Inside inside(*this);
    // The request's code arrives in byte 4 of the caller's buffer, which the answer later
    // overwrites.
    const std::uint8_t code = block[4];
    calls_.push_back("read " + std::to_string(code));
    readCodes_.push_back(code);
    if (holdCode_ == code) {
        // One hold serves one read. -1 equals no 8-bit code, so it means that none is set.
        holdCode_ = -1;
        held_ = true;
        changed_.notify_all();
        // The wait frees mutex_, so close() can run meanwhile; open_ is tested afterwards and such
        // a read fails. A release() made early is remembered and ends this wait at once.
        changed_.wait_for(lock, kHoldPatience, [this] { return released_; });
        held_ = false;
        released_ = false;
    }
    *gotLength = 0;
    if (!open_ || silent_ || length != 64) {
        return false;
    }
    if (failures_[code] > 0) {
        --failures_[code];
        return false;
    }
    Block answer = blockFor(code);
    if (auto wrong = wrongEchoes_.find(code); wrong != wrongEchoes_.end()) {
        answer[4] = wrong->second;
    }
    // The read that triggers the silence is still answered; the ones after it fail.
    if (silentAfter_ == code) {
        silent_ = true;
    }
    std::memcpy(block, answer.data(), answer.size());
    *gotLength = 64;
    return true;
}

bool FakePrinterLink::write(const std::uint8_t* record, std::int64_t length, std::int64_t* outLength) {
    std::lock_guard<std::mutex> guard(mutex_);
    Inside inside(*this);
    calls_.push_back("write");
    // Kept with its length, so zero bytes inside a record survive. Writes to a closed link are
    // recorded too.
    writes_.emplace_back(reinterpret_cast<const char*>(record), static_cast<std::size_t>(length));
    *outLength = open_ ? length : 0;
    return open_ && length > 0;
}

void FakePrinterLink::setBlock(std::uint8_t code, const Block& block) {
    std::lock_guard<std::mutex> guard(mutex_);
    blocks_[code] = block;
}

void FakePrinterLink::setByte(std::uint8_t code, std::size_t offset, std::uint8_t value) {
    std::lock_guard<std::mutex> guard(mutex_);
    // Starting from the current block lets several setByte() and setText() calls build up one
    // answer.
    Block block = blockFor(code);
    block[offset] = value;
    blocks_[code] = block;
}

void FakePrinterLink::setText(std::uint8_t code, std::size_t offset, const std::string& text) {
    std::lock_guard<std::mutex> guard(mutex_);
    Block block = blockFor(code);
    // Copies no terminator; offset plus text size must stay within the 64 bytes.
    std::memcpy(block.data() + offset, text.data(), text.size());
    blocks_[code] = block;
}

void FakePrinterLink::setOpens(bool opens) {
    std::lock_guard<std::mutex> guard(mutex_);
    opens_ = opens;
}

void FakePrinterLink::failReads(std::uint8_t code, int count) {
    std::lock_guard<std::mutex> guard(mutex_);
    failures_[code] = count;
}

void FakePrinterLink::echoWrongCode(std::uint8_t code, std::uint8_t echo) {
    std::lock_guard<std::mutex> guard(mutex_);
    wrongEchoes_[code] = echo;
}

void FakePrinterLink::goSilentAfterReading(std::uint8_t code) {
    std::lock_guard<std::mutex> guard(mutex_);
    silentAfter_ = code;
}

void FakePrinterLink::holdNextRead(std::uint8_t code) {
    std::lock_guard<std::mutex> guard(mutex_);
    holdCode_ = code;
}

bool FakePrinterLink::waitUntilHeld() {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, kHoldPatience, [this] { return held_; });
}

void FakePrinterLink::release() {
    std::lock_guard<std::mutex> guard(mutex_);
    released_ = true;
    changed_.notify_all();
}

std::vector<std::string> FakePrinterLink::calls() {
    std::lock_guard<std::mutex> guard(mutex_);
    return calls_;
}

std::vector<std::uint8_t> FakePrinterLink::readCodes() {
    std::lock_guard<std::mutex> guard(mutex_);
    return readCodes_;
}

std::vector<std::string> FakePrinterLink::writes() {
    std::lock_guard<std::mutex> guard(mutex_);
    return writes_;
}

bool FakePrinterLink::isOpen() {
    std::lock_guard<std::mutex> guard(mutex_);
    return open_;
}

int FakePrinterLink::overlappingCalls() {
    std::lock_guard<std::mutex> guard(mutex_);
    return overlaps_;
}
