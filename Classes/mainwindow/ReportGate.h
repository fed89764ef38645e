#pragma once
// Drops refresh reports that belong to the printer used before a switch. The
// link reports on the main thread in the order its exchanges ran, and a new
// connect's link check runs after every older exchange; so from the start of
// a connect until its link check answers, every refresh report is the old
// printer's.

#include <cstdint>

namespace lumetor::mainwindow {

class ReportGate {
public:
    void beginConnect() { ++connects_; }
    void linkAnswered() { answered_ = connects_; }
    bool accepts() const { return answered_ == connects_; }
    std::uint64_t generation() const { return connects_; }

private:
    std::uint64_t connects_ = 0;
    std::uint64_t answered_ = 0;
};

}  // namespace lumetor::mainwindow
