#pragma once
// A SettingsWorker with one thread of its own: tasks run in the order given;
// the destructor lets the running task end, drops the rest and joins.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "SettingsLink.h"

namespace lumetor::settings {

class SerialWorker final : public SettingsWorker {
public:
    SerialWorker();
    ~SerialWorker() override;
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    void run(Task task) override;

private:
    void loop();

    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<Task> tasks_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace lumetor::settings
