#include <gtest/gtest.h>

#include <thread>

#include "platform/base/SerialQueue.h"
#include "support/AppHarness.h"

namespace mulan::platform {
namespace {

TEST(SerialQueueTest, RunsInOrderOffTheMainThreadAndAnswersOnTheMainLoop) {
    test::AppHarness harness;
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> order;  // written by the worker, read after the main loop saw the last answer
    std::vector<int> answers;
    bool workerOnMain = false;
    {
        auto queue = SerialQueue::create("test.serial");
        for (int i = 0; i < 5; ++i) {
            queue->async<int>(
                [&, i] {
                    workerOnMain = workerOnMain || std::this_thread::get_id() == mainThread;
                    order.push_back(i);
                    return i * 10;
                },
                [&](int value) {
                    EXPECT_EQ(std::this_thread::get_id(), mainThread);
                    answers.push_back(value);
                });
        }
        // The queue goes now; its work does not.
    }
    EXPECT_TRUE(answers.empty());  // never inside the call that gave the work
    ASSERT_TRUE(harness.waitFor([&] { return answers.size() == 5; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(answers, (std::vector<int>{0, 10, 20, 30, 40}));
    EXPECT_FALSE(workerOnMain);
}

TEST(SerialQueueTest, ServicesGoingAwayFinishTheRunningTaskAndDropTheRest) {
    std::atomic<bool> started{false};
    std::atomic<bool> leaving{false};
    std::atomic<int> ran{0};
    {
        test::AppHarness harness;
        auto queue = SerialQueue::create("test.shutdown");
        queue->async([&] {
            started = true;
            // Still running well after the services began to go, however slowly a loaded machine tears them down.
            while (!leaving) std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ++ran;
        });
        queue->async([&ran] { ++ran; });
        queue->async([&ran] { ++ran; });
        while (!started) std::this_thread::yield();
        leaving = true;
    }
    // The worker was joined when the services went: the running task finished, the two waiting ones never ran.
    EXPECT_EQ(ran.load(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ran.load(), 1);
}

}  // namespace
}  // namespace mulan::platform
