#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/util/MainThreadQueue.h"
#include "services/core/ManualServiceScheduler.h"
#include "services/core/WorkerServiceScheduler.h"

namespace services {
namespace {

using namespace std::chrono_literals;

TEST(ManualServiceSchedulerTest, PostsDueTasksInOrderAndRunsNothingItself) {
    engine::MainThreadQueue queue;
    ManualServiceScheduler scheduler(queue);
    std::string order;
    scheduler.After(2, [&] { order += 'c'; });
    scheduler.After(1, [&] { order += 'a'; });
    scheduler.After(1, [&] { order += 'b'; });  // same moment: in the order asked
    scheduler.After(0, [&] { order += '0'; });  // at once
    EXPECT_EQ(queue.pending(), 1u);

    scheduler.Advance(0.5);
    EXPECT_EQ(queue.pending(), 1u);
    scheduler.Advance(0.5);
    EXPECT_TRUE(order.empty());  // posted, not run
    queue.Drain();
    EXPECT_EQ(order, "0ab");
    // Sixty frames of 1/60 s reach a one-second delay despite float steps.
    scheduler.After(1, [&] { order += 'd'; });
    for (int i = 0; i < 60; ++i) scheduler.Advance(1.0f / 60.0f);
    queue.Drain();
    EXPECT_EQ(order, "0abcd");

    scheduler.After(1, [&] { order += 'x'; });
    scheduler.After(0, [&] { order += 'z'; });  // handed to the frame loop, not run yet
    scheduler.Stop();
    scheduler.After(0, [&] { order += 'y'; });
    scheduler.Advance(5);
    queue.Drain();
    EXPECT_EQ(order, "0abcd");
}

// Waits, a millisecond at a time, until the worker has posted `count` tasks.
bool WaitForPosts(const engine::MainThreadQueue& queue, std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (queue.pending() < count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(WorkerServiceSchedulerTest, TheWorkerPostsDueTasksForTheFrameLoopToRun) {
    engine::MainThreadQueue queue;
    WorkerServiceScheduler scheduler(queue);
    const auto caller = std::this_thread::get_id();
    std::vector<std::string> ran;
    const double asked = scheduler.now();
    // Asked for in the reverse order, far enough apart that a busy machine pausing this
    // thread between the two calls cannot let the later one fall due first.
    scheduler.After(0.1, [&] { ran.push_back("later"); });
    scheduler.After(0.002, [&] { ran.push_back(std::this_thread::get_id() == caller ? "sooner" : "wrong thread"); });
    ASSERT_TRUE(WaitForPosts(queue, 2));  // nothing here posted them
    EXPECT_GE(scheduler.now() - asked, 0.1);
    EXPECT_TRUE(ran.empty());
    queue.Drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"sooner", "later"}));
}

TEST(WorkerServiceSchedulerTest, StoppingDropsWaitingTasksAndReturnsAtOnce) {
    engine::MainThreadQueue queue;
    auto token = std::make_shared<int>();
    {
        WorkerServiceScheduler scheduler(queue);
        // An hour away: a Stop that waited for its task to fall due would hold the run
        // far past the test's time limit, so returning at all shows it did not wait.
        scheduler.After(3600, [token] {});
        const std::weak_ptr<int> waiting = std::exchange(token, nullptr);
        scheduler.Stop();
        EXPECT_TRUE(waiting.expired()) << "the waiting task is dropped, not kept for later";
        scheduler.After(0, [] {});
    }
    EXPECT_EQ(queue.pending(), 0u);
}

}  // namespace
}  // namespace services
