#pragma once
// Named notifications delivered on the main thread. Observers register for a
// name, optionally from one sender only; posting from a worker thread queues
// the delivery on the main thread, posting on the main thread delivers at once.

#include "MainThread.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lumetor::platform {

struct Notification {
    Notification(std::string name, std::string object = {}, const void* sender = nullptr)
        : name(std::move(name)), object(std::move(object)), sender(sender) {}
    std::string name;
    std::string object;  // text payload, e.g. a settings tab id
    const void* sender;  // who posted it; nullptr for nobody in particular
};

class NotificationCenter {
public:
    using Observer = std::function<void(const Notification&)>;
    using Token = std::uint64_t;

    explicit NotificationCenter(MainThreadExecutor& mainThread);
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // Observes `name`; from `sender` only, or from any sender when nullptr.
    Token addObserver(std::string name, Observer observer, const void* sender = nullptr);
    // After this returns, the observer is never called again, also not for
    // deliveries that were queued before.
    void removeObserver(Token token);

    // Delivers on the main thread: at once when called there, else queued.
    void post(Notification notification);
    // Delivers on the main thread and returns when every observer has run.
    void postAndWait(Notification notification);

    MainThreadExecutor& mainThread() const { return mainThread_; }

private:
    struct Registration {
        Token token;
        std::string name;
        const void* sender;
        std::shared_ptr<Observer> observer;
    };
    void deliver(const Notification& notification);
    bool isRegistered(Token token) const;

    MainThreadExecutor& mainThread_;
    mutable std::mutex mutex_;
    std::vector<Registration> registrations_;
    Token nextToken_ = 1;
    // Shared with queued deliveries so that a late delivery after the centre
    // is gone does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace lumetor::platform
