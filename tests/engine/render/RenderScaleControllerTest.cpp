// The automatic render scale: a step down after a window of long frames, undone when it does not
// make the frames faster, a step up only after several windows with room to spare at the higher
// scale, never outside 50-100%, and no swinging under a steady load.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "engine/render/RenderScaleController.h"

namespace Engine {
namespace {

constexpr float kBudget = 1000.0f / 60;
constexpr int kWindow = RenderScaleController::kWindowFrames;

// Feeds `windows` whole windows of frames whose time is the cost at the current scale.
void Feed(RenderScaleController& c, int windows, const std::function<float(float)>& cost) {
    for (int i = 0; i < windows * kWindow; ++i) c.Frame(cost(c.scale()));
}
// Frames bound by the pixels drawn, and too slow even at half scale.
float FillBound(float scale) { return 80 * scale * scale; }

TEST(RenderScaleControllerTest, LongFramesLowerTheScaleAStepAWindowDownToHalf) {
    RenderScaleController c(kBudget);
    EXPECT_EQ(c.percent(), 100);
    for (int i = 0; i < kWindow - 1; ++i) c.Frame(FillBound(c.scale()));
    EXPECT_EQ(c.percent(), 100) << "judged only once a window is full";
    c.Frame(FillBound(c.scale()));
    EXPECT_EQ(c.percent(), 90);
    for (int want : {80, 70, 60, 50, 50, 50}) {
        Feed(c, 1, FillBound);
        EXPECT_EQ(c.percent(), want);
    }
}

TEST(RenderScaleControllerTest, AFewSpikesInAWindowAreForgiven) {
    RenderScaleController c(kBudget);
    // Two long frames in twenty (a tenth): kept; three: dropped.
    for (int i = 0; i < kWindow; ++i) c.Frame(i < 2 ? 40.0f : 8.0f);
    EXPECT_EQ(c.percent(), 100);
    for (int i = 0; i < kWindow; ++i) c.Frame(i < 3 ? 40.0f : 8.0f);
    EXPECT_EQ(c.percent(), 90);
    Feed(c, 1, [](float) { return 8.0f; });
    EXPECT_EQ(c.percent(), 90) << "the drop paid: the next window was faster";
    // Frames of no length or of a broken clock are not counted at all.
    RenderScaleController d(kBudget);
    for (int i = 0; i < 5 * kWindow; ++i) d.Frame(i % 2 ? -1.0f : std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(d.percent(), 100);
}

TEST(RenderScaleControllerTest, ShortFramesRaiseItBackSlowlyAndNoHigherThanFull) {
    RenderScaleController c(kBudget);
    Feed(c, 5, FillBound);
    ASSERT_EQ(c.percent(), 50);
    // Cheap frames: each step up waits for kRaiseWindows roomy windows.
    Feed(c, RenderScaleController::kRaiseWindows - 1, [](float) { return 4.0f; });
    EXPECT_EQ(c.percent(), 50);
    Feed(c, 1, [](float) { return 4.0f; });
    EXPECT_EQ(c.percent(), 60);
    Feed(c, 4 * RenderScaleController::kRaiseWindows, [](float) { return 4.0f; });
    EXPECT_EQ(c.percent(), 100);
    Feed(c, 5, [](float) { return 4.0f; });
    EXPECT_EQ(c.percent(), 100);
    // A long window between roomy ones starts the count again.
    Feed(c, 1, [](float) { return 30.0f; });
    ASSERT_EQ(c.percent(), 90);
    Feed(c, 2, [](float) { return 4.0f; });
    Feed(c, 1, [](float) { return 14.0f; });  // fits, but not with room at 100%
    Feed(c, 2, [](float) { return 4.0f; });
    EXPECT_EQ(c.percent(), 90);
    Feed(c, 1, [](float) { return 4.0f; });
    EXPECT_EQ(c.percent(), 100);
}

TEST(RenderScaleControllerTest, ASteadyFillBoundLoadSettlesOnTheHighestScaleThatFitsAndStays) {
    struct Case {
        float fixedMs, fullScreenFillMs;  // a frame costs fixed + fill * scale^2
        int settled;
    };
    const Case cases[] = {{3, 10, 100}, {3, 20, 80}, {3, 40, 50}, {2, 28, 70}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.fixedMs) + " + " + std::to_string(k.fullScreenFillMs) + " ms");
        RenderScaleController c(kBudget);
        auto cost = [&](float s) { return k.fixedMs + k.fullScreenFillMs * s * s; };
        Feed(c, 40, cost);
        EXPECT_EQ(c.percent(), k.settled);
        // Once settled, it never moves again.
        for (int i = 0; i < 100 * kWindow; ++i) ASSERT_EQ(c.Frame(cost(c.scale())), k.settled / 100.0f);
    }
}

TEST(RenderScaleControllerTest, ADropThatDoesNotMakeTheFramesFasterIsUndoneAndHeldOff) {
    struct Case {
        const char* what;
        std::function<float(float)> cost;
    };
    const Case cases[] = {
        {"not bound by the pixels", [](float) { return 30.0f; }},
        {"a lower scale costs as much as it saves", [](float s) { return s < 1 ? 21.0f : 20.0f; }},
        {"mostly fixed cost", [](float s) { return 16 + 4 * s * s; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        RenderScaleController c(kBudget);
        Feed(c, 1, k.cost);
        ASSERT_EQ(c.percent(), 90) << "long frames: a step down is tried";
        Feed(c, 1, k.cost);
        EXPECT_EQ(c.percent(), 100) << "no faster: undone";
        for (int w = 0; w < RenderScaleController::kHoldWindows; ++w) {
            Feed(c, 1, k.cost);
            ASSERT_EQ(c.percent(), 100) << "held after " << w << " windows";
        }
        Feed(c, 1, k.cost);
        EXPECT_EQ(c.percent(), 90) << "tried again once the hold is over";
    }
}

TEST(RenderScaleControllerTest, ResetStartsOverAtTheGivenScaleSnappedToAStepWithinBounds) {
    struct Case {
        int given, percent;
    };
    for (const Case& k : {Case{70, 70}, Case{74, 70}, Case{76, 80}, Case{20, 50}, Case{130, 100}}) {
        RenderScaleController c(kBudget);
        for (int i = 0; i < kWindow - 1; ++i) c.Frame(FillBound(c.scale()));
        c.Reset(k.given);
        EXPECT_EQ(c.percent(), k.percent) << k.given;
        c.Frame(FillBound(c.scale()));  // the frames before the reset are forgotten: this one does not complete a window
        EXPECT_EQ(c.percent(), k.percent) << k.given;
    }
}

}  // namespace
}  // namespace Engine
