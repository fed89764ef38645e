#pragma once
// Stand-ins the engine's tests and its benchmark share: an in-memory
// preference store and a main thread that runs each task where it is posted.

#include "IntegerPreferences.h"
#include "MainThread.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace lumetor::testing {

class MemoryPreferences : public imaging::IntegerPreferences {
public:
    std::optional<int> integerForKey(const std::string& key) const override {
        std::lock_guard lock(mutex_);
        const auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    void setIntegerForKey(const std::string& key, int value) override {
        std::lock_guard lock(mutex_);
        values_[key] = value;
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, int> values_;
};

// Runs every task at once on the thread that posts it, so the window hears a
// status at the moment the engine raises it (and a test may react right there).
class InlineMainThread final : public lumetor::platform::MainThreadExecutor {
public:
    void post(Task task) override { task(); }
    void runSync(Task task) override { task(); }
    bool isMainThread() const override { return true; }
};

}  // namespace lumetor::testing
