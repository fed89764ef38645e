// The queue that carries a job's reports from the engine's threads to the
// main thread: order kept, the reports of a job no longer followed dropped,
// one hand-over posted for many reports, and none run once the queue is gone.
#include "ScanJobEventQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace lumetor::scan {
namespace {

class ScanJobEventQueueTest : public ::testing::Test {
protected:
    platform::ManualMainThread mainThread_;
    std::vector<ScanJobEvent> handed_;
    std::unique_ptr<ScanJobEventQueue> queue_ = std::make_unique<ScanJobEventQueue>(
        mainThread_, [this](const ScanJobEvent& event) { handed_.push_back(event); });
};

TEST_F(ScanJobEventQueueTest, ReportsOfTheFollowedJobArriveInOrderWithOneHandOver) {
    const auto generation = queue_->follow();
    const uint8_t row[] = {1, 2, 3};
    std::thread worker([&] {
        queue_->pushPageStarted();
        queue_->pushProgress(40);
        queue_->pushPreviewRow(row, sizeof row);
    });
    worker.join();
    EXPECT_TRUE(handed_.empty()) << "handed on the main thread only";
    EXPECT_EQ(mainThread_.runPending(), 1);
    ASSERT_EQ(handed_.size(), 3u);
    EXPECT_EQ(handed_[0].kind, ScanJobEvent::Kind::PageStarted);
    EXPECT_EQ(handed_[1].kind, ScanJobEvent::Kind::Progress);
    EXPECT_EQ(handed_[1].percentage, 40u);
    EXPECT_EQ(handed_[2].kind, ScanJobEvent::Kind::PreviewRow);
    EXPECT_EQ(handed_[2].row, (std::vector<uint8_t>{1, 2, 3}));
    for (const auto& event : handed_) EXPECT_EQ(event.generation, generation);
}

TEST_F(ScanJobEventQueueTest, ReportsOfAJobNoLongerFollowedAreDropped) {
    const struct {
        const char* name;
        bool followNext;  // a new job begins; otherwise the window just stops following
    } cases[] = {{"stopped following", false}, {"next job", true}};
    for (const auto& c : cases) {
        handed_.clear();
        queue_->follow();
        queue_->pushProgress(10);  // queued before the job was left: dropped at the hand-over
        if (c.followNext)
            queue_->follow();
        else
            queue_->stopFollowing();
        queue_->pushProgress(20);  // reported after: kept only for a followed job
        mainThread_.runPending();
        const std::vector<uint64_t> expected = c.followNext ? std::vector<uint64_t>{20} : std::vector<uint64_t>{};
        std::vector<uint64_t> got;
        for (const auto& event : handed_) got.push_back(event.percentage);
        EXPECT_EQ(got, expected) << c.name;
        queue_->stopFollowing();
    }
}

TEST_F(ScanJobEventQueueTest, AHandlerThatStopsFollowingDropsTheRestAtOnce) {
    queue_ = std::make_unique<ScanJobEventQueue>(mainThread_, [this](const ScanJobEvent& event) {
        handed_.push_back(event);
        queue_->stopFollowing();
    });
    queue_->follow();
    queue_->pushProgress(1);
    queue_->pushProgress(2);
    mainThread_.runPending();
    ASSERT_EQ(handed_.size(), 1u);
    EXPECT_EQ(handed_[0].percentage, 1u);
}

TEST_F(ScanJobEventQueueTest, AHandOverPostedBeforeTheQueueWentDoesNothing) {
    queue_->follow();
    queue_->pushProgress(5);
    queue_.reset();
    EXPECT_EQ(mainThread_.runPending(), 1);
    EXPECT_TRUE(handed_.empty());
}

TEST_F(ScanJobEventQueueTest, TheStatusPathHandsOverWhatCameBeforeIt) {
    queue_->follow();
    queue_->pushProgress(100);
    queue_->handOver();
    ASSERT_EQ(handed_.size(), 1u);
    // The posted hand-over then finds nothing more.
    mainThread_.runPending();
    EXPECT_EQ(handed_.size(), 1u);
}

}  // namespace
}  // namespace lumetor::scan
