#pragma once
// The settings window's worker on platform's serial queue: tasks run one
// after another on the queue's own thread; going away lets the running task
// end, drops the rest and joins.

#include <string>
#include <utility>

#include "SerialQueue.h"
#include "SettingsLink.h"

namespace lumetor::settings {

class QueueWorker final : public SettingsWorker {
public:
    explicit QueueWorker(std::string name) : queue_(std::move(name)) {}

    void run(Task task) override { queue_.async(std::move(task)); }

private:
    platform::SerialQueue queue_;
};

}  // namespace lumetor::settings
