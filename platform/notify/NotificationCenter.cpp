/*
 * Passes named notifications to registered observers on the main thread. post() delivers at once
 * when already there and otherwise queues the delivery; postAndWait() returns after the observers
 * have run. The mutex guards the list of registrations but is not held while an observer runs.
 */
#include "NotificationCenter.h"

#include <algorithm>

namespace lumetor::platform {

NotificationCenter::NotificationCenter(MainThreadExecutor& mainThread) : mainThread_(mainThread) {}

NotificationCenter::Token NotificationCenter::addObserver(std::string name, Observer observer, const void* sender) {
    std::lock_guard<std::mutex> guard(mutex_);
    const Token token = nextToken_++;
    // The observer is shared so that a delivery can hold on to it even if it removes itself while
    // running.
    registrations_.push_back({token, std::move(name), sender, std::make_shared<Observer>(std::move(observer))});
    return token;
}

void NotificationCenter::removeObserver(Token token) {
    std::lock_guard<std::mutex> guard(mutex_);
    std::erase_if(registrations_, [token](const Registration& r) { return r.token == token; });
}

bool NotificationCenter::isRegistered(Token token) const {
    std::lock_guard<std::mutex> guard(mutex_);
    return std::any_of(registrations_.begin(), registrations_.end(),
                       [token](const Registration& r) { return r.token == token; });
}

void NotificationCenter::deliver(const Notification& notification) {
    std::vector<std::pair<Token, std::shared_ptr<Observer>>> targets;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        for (const auto& r : registrations_) {
            // A registration without a sender matches notifications from any sender.
            if (r.name == notification.name && (!r.sender || r.sender == notification.sender))
                targets.emplace_back(r.token, r.observer);
        }
    }
    // Observers run without the lock, so they may add or remove observers;
    // one removed by an earlier observer of this delivery is skipped.
    for (const auto& [token, observer] : targets) {
        // Observers added during this delivery are not among the targets and first hear the next
        // notification.
        if (isRegistered(token)) (*observer)(notification);
    }
}

void NotificationCenter::post(Notification notification) {
    if (mainThread_.isMainThread()) {
        deliver(notification);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    mainThread_.post([this, alive, notification = std::move(notification)] {
        // The task may run after the center is gone, so it touches `this` only while alive_ still
        // exists.
        if (alive.lock()) deliver(notification);
    });
}

void NotificationCenter::postAndWait(Notification notification) {
    mainThread_.runSync([this, &notification] { deliver(notification); });
}

}  // namespace lumetor::platform
