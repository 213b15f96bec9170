// Frame time of window mode for a small scene at 540x960 under whatever OpenGL the machine has
// (Mesa's software renderer on the build machines): median, 10th and 90th percentile over 300 frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/Material.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Window.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

namespace {

using namespace Engine;

// The renderers are given the address of each material, so the materials have to outlive the
// world, which the caller ensures by declaring them in a wider scope.
void BuildScene(World& world, Material& ground, Material& stone, Material& red) {
    SceneObject* cam = world.CreateObject("camera");
    cam->transform()->position({0, 3, -10});
    cam->transform()->rotation(Quat::Euler(10, 0, 0));
    auto* camera = cam->AddComponent<Camera>();
    camera->isMain(true);
    auto mesh = [&](MeshShape shape, Vec3 pos, Vec3 size, Material& m) {
        SceneObject* o = world.CreateObject("mesh");
        o->transform()->position(pos);
        auto* r = o->AddComponent<MeshRenderer>();
        MeshDescription d;
        d.shape = shape;
        d.size = size;
        // Half of size.x, so a sphere of size {1, 1, 1} gets a radius of 0.5 and, placed at y =
        // 0.5, rests on the ground, whose top is at y = 0.
        d.radius = size.x * 0.5f;
        r->meshDescription(d);
        r->sharedMaterial(&m);
    };
    mesh(MeshShape::Box, {0, -0.5f, 20}, {200, 1, 200}, ground);
    for (int i = 0; i < 10; ++i) mesh(MeshShape::Box, {-9.0f + 2 * i, 1, 12}, {1.5f, 2, 1.5f}, stone);
    for (int i = 0; i < 10; ++i) mesh(MeshShape::Sphere, {-9.0f + 2 * i, 0.5f, 6}, {1, 1, 1}, red);
    world.CreateObject("sparks")->AddComponent<ParticleEffect>();
    SceneObject* canvas = world.CreateObject("canvas");
    canvas->AddComponent<Canvas>();
    auto element = [&](Vec2 pos, Vec2 size) {
        SceneObject* o = world.CreateObject("element", canvas->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchoredPosition(pos);
        rt->sizeDelta(size);
        return o;
    };
    const char* icons[] = {"icons/ice", "icons/fire", "icons/lightning", "icons/earth", "ui/coin", "ui/hand"};
    // Centres run from -375 to 375 in steps of 150; at 140 wide the icons leave gaps of 10.
    for (int i = 0; i < 6; ++i) element({-375.0f + 150 * i, 700}, {140, 140})->AddComponent<Image>()->sprite(icons[i]);
    auto* dial = element({0, -500}, {300, 300})->AddComponent<Image>();
    dial->sprite("ui/circle");
    dial->imageType(ImageType::Filled);
    dial->fillMethod(ImageFillMethod::Radial360);
    dial->fillAmount(0.7f);
    element({0, -800}, {900, 150})->AddComponent<Text>()->text("LEVEL 1  coins 250");
}

void BM_WindowFrame(benchmark::State& state) {
    RegisterFxTypes();
    RegisterUiTypes();
    RegisterRenderTypes();
    Content::SetRoot(SPELLKEEP_CONTENT_DIR);
    const char* display = std::getenv("DISPLAY");
    // With no display, SDL is pointed at its offscreen driver. The final 0 keeps a driver already
    // chosen in the environment, and this must come before Window::Open, since SDL reads the
    // variable when video starts.
    if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Window window;
    std::string error;
    // Returning here also skips the percentiles, which would otherwise index an empty ms.
    if (!window.Open(540, 960, "bench", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Material ground, stone, red;
    ground.color({0.3f, 0.6f, 0.25f, 1});
    stone.color({0.6f, 0.6f, 0.65f, 1});
    red.color({0.8f, 0.2f, 0.2f, 1});
    std::vector<double> ms;
    {
        // The inner scope ends the world while the window and the materials still exist.
        World world;
        world.screenSize(window.drawableSize());
        auto& render = world.System<RenderSystem>();
        BuildScene(world, ground, stone, red);
        for (auto _ : state) {
            // One benchmark iteration is a whole run of 300 frames, so the percentiles come from
            // ms and not from the library's own timing.
            ms.clear();
            for (int i = 0; i < 300; ++i) {
                auto t0 = std::chrono::steady_clock::now();
                window.PollEvents(world);
                // The step is fixed at 1/60 s whatever the frame really took, so slow and fast
                // machines simulate the same span of time.
                world.Frame(1.0 / 60);
                window.SwapBuffers();
                ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            }
        }
        if (const char* shot = std::getenv("RENDER_BENCH_SCREENSHOT")) {
            // Draws one more frame, outside the timing, and reads it before any swap, because the
            // back buffer's content is undefined after one.
            world.Frame(1.0 / 60);
            PixelImage img;
            window.ReadPixels(img);
            Window::WritePng(img, shot, error);
        }
        // The counters are read before Shutdown, and while the world that render was obtained from
        // is still alive.
        state.counters["draw_calls"] = render.stats().drawCalls;
        state.counters["objects"] = render.stats().objects;
        render.Shutdown();
    }
    std::sort(ms.begin(), ms.end());
    // With 300 sorted times these pick entries 150, 30 and 270.
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p10_ms"] = ms[ms.size() / 10];
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
}
BENCHMARK(BM_WindowFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
