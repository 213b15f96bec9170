// Interface per-frame costs on a screen the size of the game's busiest: layout of every canvas,
// hit tests, a frame that routes a drag, and the debug interface pass.
#include <benchmark/benchmark.h>

#include <imgui.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/debugui/DebugUi.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
using namespace Engine;

// Gives the drag benchmark a handler to reach. Summing the deltas leaves a result that can be read
// after the loop, and the debug benchmark reuses the class merely as a component to own its
// window.
class DragSink : public Component, public IDragHandler {
public:
    Vec2 sum;
    void OnDrag(const PointerEventData& d) override { sum += d.delta; }
};

// 20 panels of 15 elements (an image and a label each): 320 elements under one screen canvas.
struct Screen {
    World world;
    DragSink* sink = nullptr;
    Screen() {
        world.screenSize({1080, 1920});
        SceneObject* root = world.CreateObject("Screen");
        root->AddComponent<Canvas>();
        SceneObject* area = world.CreateObject("Area", root->transform());
        auto* art = area->AddComponent<RectTransform>();
        art->anchorMin({0, 0});
        art->anchorMax({1, 1});
        art->sizeDelta({0, 0});
        area->AddComponent<Image>();
        sink = area->AddComponent<DragSink>();
        for (int p = 0; p < 20; ++p) {
            SceneObject* panel = world.CreateObject("Panel", area->transform());
            auto* prt = panel->AddComponent<RectTransform>();
            prt->sizeDelta({500, 180});
            // Two columns of ten rows: panel 0 sits at (-260, -900) and panel 19 at (260, 720).
            // Centres 520 apart leave 20 between the 500 wide columns, while rows 180 apart touch
            // without overlapping.
            prt->anchoredPosition({p % 2 ? 260.0f : -260.0f, -900.0f + 180 * static_cast<float>(p / 2)});
            for (int e = 0; e < 15; ++e) {
                SceneObject* item = world.CreateObject("Item", panel->transform());
                auto* irt = item->AddComponent<RectTransform>();
                irt->sizeDelta({30, 30});
                // Steps of 32 leave a gap of 2 between items 30 wide, running from -230 for the
                // first to 218 for the fifteenth.
                irt->anchoredPosition({-230.0f + 32 * static_cast<float>(e), 0});
                // Items 0, 3, 6, 9 and 12 take hits: five per panel, 100 on the whole screen.
                item->AddComponent<Image>()->raycastTarget(e % 3 == 0);
                item->AddComponent<Text>()->text("12");
            }
        }
        // One frame here keeps first-frame work out of the timed loops.
        world.Frame(1.0f / 60);
    }
};

void BM_LayoutAllCanvases(benchmark::State& state) {
    Screen s;
    // Nothing changes between iterations, so this is the cost of a layout call on a screen at
    // rest.
    for (auto _ : state) CanvasSystem::Get().Layout();
}
BENCHMARK(BM_LayoutAllCanvases);

void BM_Raycast(benchmark::State& state) {
    Screen s;
    for (auto _ : state) benchmark::DoNotOptimize(PointerEventRouter::Get().Raycast({300, 700}));
}
BENCHMARK(BM_Raycast);

// A whole frame in the middle of a drag: input, layout, routing, the end-of-frame layout.
void BM_FrameWhileDragging(benchmark::State& state) {
    Screen s;
    // The press gets a frame of its own before timing starts, so the loop only holds moves of a
    // pointer that is already down.
    InputFeed::PointerDown({540, 960});
    s.world.Frame(1.0f / 60);
    float x = 540;
    for (auto _ : state) {
        // Moves 7 each frame so that no iteration repeats the last position: 540, 547 and so on up
        // to 1002, then back to 100. The pointer stays within the screen's width of 1080.
        x = x > 1000 ? 100 : x + 7;
        InputFeed::PointerMove({x, 960});
        s.world.Frame(1.0f / 60);
    }
    benchmark::DoNotOptimize(s.sink->sum);
}
BENCHMARK(BM_FrameWhileDragging);

void BM_DebugPassWithOneWindow(benchmark::State& state) {
    World world;
    SceneObject* o = world.CreateObject("Debug");
    auto* owner = o->AddComponent<DragSink>();
    int coins = 0;
    // The callback holds `coins` by reference, so it may only be drawn while this function runs.
    // ImGui needs the End call whatever Begin returns.
    DebugUi::Get().AddWindow(owner, [&] {
        ImGui::Begin("Cheats");
        ImGui::Text("coins %d", coins);
        if (ImGui::Button("Add")) coins += 10;
        ImGui::End();
    });
    for (auto _ : state) DebugUi::Get().Draw(world);
}
BENCHMARK(BM_DebugPassWithOneWindow);
}  // namespace
