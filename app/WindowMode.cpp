#include "app/WindowMode.h"

#ifdef __EMSCRIPTEN__
#include "app/BrowserLoop.h"
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "game/services/GameSettings.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/render/FrameStatsOverlay.h"
#include "engine/render/RenderScaleController.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Window.h"

namespace Spellkeep {

namespace {
struct Distribution {
    float median = 0, p95 = 0, p99 = 0, max = 0;
    static Distribution Of(std::vector<float> ms) {
        std::sort(ms.begin(), ms.end());
        auto rank = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()))]; };
        return {rank(0.5), rank(0.95), rank(0.99), ms.back()};
    }
};

// A frame of a running battle: the battle's screen shows and game time runs (no pause, no card).
bool InBattle(const Engine::World& world) {
    const Engine::SceneObject* screen = world.Find("game-screen");
    return screen && screen->activeInHierarchy() && world.timeScale() > 0;
}
}  // namespace

int RunWindowMode(const AppOptions& options, Engine::World& world, const Engine::InputScript* script) {
    Engine::RegisterRenderTypes();
    // The portrait reference is shown at half size unless a screen size was asked for.
    const bool reference = !options.screenGiven;
    const int width = reference ? 540 : options.screenWidth, height = reference ? 960 : options.screenHeight;

    Engine::Window window;
    std::string error;
    if (!window.Open(width, height, "Spellkeep", error)) {
        std::fprintf(stderr, "spellkeep: %s\n", error.c_str());
        return 6;
    }
    world.screenSize(window.drawableSize());

    Engine::RenderSystem& render = world.System<Engine::RenderSystem>();
    Engine::SceneObject* stats = world.CreateObject("frame-stats");
    world.DontDestroyOnLoad(stats);
    auto* overlay = stats->AddComponent<Engine::FrameStatsOverlay>();
    int shownFrameTime = -1;  // the setting last applied to the overlay
    Engine::RenderScaleController autoScale;

    // No sound device is no error: the game then plays silently.
    auto& audio = world.System<Engine::AudioSystem>();
    if (!audio.capturing()) {
        std::string soundError;
        if (!audio.OpenDevice(soundError)) Engine::Log::Info("spellkeep: " + soundError + "; playing without sound");
    }

    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    double dt = options.fixedDt ? options.dt : 1.0 / 60.0;
    // The frame times of the last frames only, so a run of days does not grow without end; the
    // median printed at the end covers about nine minutes at 60 frames a second.
    constexpr std::size_t kFrameSamples = std::size_t{1} << 15;
    std::vector<float> frameMs, battleMs;
    std::size_t battleFrames = 0;
    double battleScaleSum = 0;  // of the render scale the battle frames were drawn at
    frameMs.reserve(options.frames > 0 ? std::min(static_cast<std::size_t>(options.frames), kFrameSamples) : 4096);
    bool closing = false;
    int exitCode = 0;
    int frames = 0;
    // One frame; false when the run ends. The desktop calls it in a loop, the browser once per
    // animation frame (BrowserLoop.h).
    auto frame = [&]() -> bool {
        window.PollEvents(world);
        // Closing gets one more frame after the focus loss so that progress is saved.
        if (window.closeRequested() && !closing) {
            closing = true;
            world.NotifyFocus(false);
        }
        world.Frame(dt);
        ++frames;
        const bool battleFrame = InBattle(world);
        if (!render.ready()) {
            std::fprintf(stderr, "spellkeep: the renderer cannot start on this OpenGL (see the error above)\n");
            exitCode = 6;
            return false;
        }
        auto* settings = Client::GameSettings::Current();
        if (settings && settings->showFrameTime() != shownFrameTime) {
            shownFrameTime = settings->showFrameTime();
            overlay->visible(shownFrameTime);
        }
        const bool timeUp = options.seconds >= 0 && world.time() >= options.seconds - 1e-9;
        const bool end = closing || world.quitRequested() || timeUp || (options.frames >= 0 && frames >= options.frames) ||
                         (options.frames < 0 && options.seconds < 0 && script && script->finished());
        if (end && !options.screenshotFile.empty()) {
            Engine::PixelImage image;
            window.ReadPixels(image);
            if (!Engine::Window::WritePng(image, options.screenshotFile, error)) {
                std::fprintf(stderr, "spellkeep: %s\n", error.c_str());
                exitCode = 5;
            }
        }
        window.SwapBuffers();
        // The frame's own time, before any wait for the frame cap, sets the automatic render scale.
        // A run at a fixed frame time (screenshots, recordings) draws at full scale: what it shows
        // must not depend on how busy the machine is.
        const float workMs = std::chrono::duration<float, std::milli>(Clock::now() - last).count();
        const int scaleSetting = settings ? settings->renderScale() : Client::GameSettings::kAutoRenderScale;
        if (scaleSetting == Client::GameSettings::kAutoRenderScale && options.fixedDt) {
            render.renderScale(1);
        } else if (scaleSetting == Client::GameSettings::kAutoRenderScale) {
            render.renderScale(autoScale.Frame(workMs));
        } else {
            autoScale.Reset(scaleSetting);
            render.renderScale(static_cast<float>(scaleSetting) / 100.0f);
        }
#ifndef __EMSCRIPTEN__  // the browser paces the frames; a sleep there would only stall its one thread
        // Without vsync (or beyond it) the loop would spin as fast as it can: hold it to the cap.
        const int cap = Client::GameSettings::Current() ? Client::GameSettings::Current()->frameCap() : 60;
        if (cap > 0) std::this_thread::sleep_until(last + std::chrono::duration_cast<Clock::duration>(
                                                              std::chrono::duration<double>(1.0 / cap)));
#endif
        Clock::time_point now = Clock::now();
        double measured = std::chrono::duration<double>(now - last).count();
        last = now;
        render.frameMilliseconds(static_cast<float>(measured * 1000));
        if (frameMs.size() < kFrameSamples) frameMs.push_back(static_cast<float>(measured * 1000));
        else frameMs[static_cast<std::size_t>(frames) % kFrameSamples] = static_cast<float>(measured * 1000);
        if (battleFrame) {
            if (battleMs.size() < kFrameSamples) battleMs.push_back(static_cast<float>(measured * 1000));
            else battleMs[battleFrames % kFrameSamples] = static_cast<float>(measured * 1000);
            ++battleFrames;
            battleScaleSum += render.renderScale();
        }
        if (!options.fixedDt) dt = std::clamp(measured, 1e-4, 1.0 / 3.0);
        return !end;
    };
#ifdef __EMSCRIPTEN__
    RunBrowserLoop(world, frame, [] { return Client::GameSettings::Current() ? Client::GameSettings::Current()->frameCap() : 60; });
#else
    while (frame()) {
    }
#endif
    if (!frameMs.empty()) {
        const Distribution all = Distribution::Of(frameMs);
        std::printf("spellkeep: window ran %zu frames (%.3f s of game time) in scene \"%s\", median frame %.2f ms, "
                    "p95 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                    static_cast<std::size_t>(frames), world.time(), world.sceneName().c_str(), all.median, all.p95, all.p99,
                    all.max);
    }
    if (!battleMs.empty()) {
        const Distribution battle = Distribution::Of(battleMs);
        std::printf("spellkeep: window battle frames: %zu, median %.2f ms, p95 %.2f ms, p99 %.2f ms, max %.2f ms, "
                    "mean render scale %.0f%%\n",
                    battleFrames, battle.median, battle.p95, battle.p99, battle.max, 100 * battleScaleSum / battleFrames);
    }
    render.Shutdown();
    audio.CloseDevice();  // before the window's end shuts the platform layer down
    window.Close();
    return exitCode;
}

}  // namespace Spellkeep
