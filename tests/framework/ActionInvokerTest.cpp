/*
 * Checks delayed calls by stepping a world in frames of 0.1 and counting how often each action
 * ran.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/ActionInvoker.h"

namespace {

class ActionInvokerTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(0.1f);
    }
    Engine::World world;
    // Members initialise in declaration order, so `world` must stay above `object`, and `object`
    // above `invoker`.
    Engine::SceneObject* object = world.CreateObject("Invoker");
    Tamsel::ActionInvoker* invoker = object->AddComponent<Tamsel::ActionInvoker>();
};

TEST_F(ActionInvokerTest, CallsEachActionOnceAfterItsDelay) {
    int early = 0, late = 0;
    invoker->Run([&] { ++early; }, 0.25f);
    invoker->Run([&] { ++late; }, 0.55f);
    Frames(3);  // times 0, 0.1, 0.2
    EXPECT_EQ(early, 0);
    // 0.3 is the first frame time past 0.25; the 0.55 action falls due at 0.6, within the next 20
    // frames.
    Frames(1);  // 0.3
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 0);
    Frames(20);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
}

TEST_F(ActionInvokerTest, WithoutAnActionItOnlyWaits) {
    Engine::Log::StartCapture();
    invoker->Run(nullptr, 0.1f);
    Frames(5);
    // Calling the empty action would fail inside the routine, which the engine reports as an error.
    EXPECT_FALSE(Engine::Log::Contains("", Engine::LogLevel::Error));
    Engine::Log::StopCapture();
}

TEST_F(ActionInvokerTest, StopsWithoutCallingWhenTheObjectBecomesInactive) {
    int calls = 0;
    invoker->Run([&] { ++calls; }, 0.3f);
    Frames(1);
    object->SetActive(false);
    Frames(5);
    // Reactivating must not resume the wait: the frames after it go past the 0.3 delay and the
    // count stays 0.
    object->SetActive(true);
    Frames(5);
    EXPECT_EQ(calls, 0);
}

}  // namespace
