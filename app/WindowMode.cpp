/*
 * Runs the world in a window, one world frame per buffer swap, and prints the median frame time at
 * the end. Each pass polls events, steps the world, takes the screenshot if this is the last
 * frame, swaps and measures. Without a fixed step, the measured time becomes the next frame's
 * step.
 */
#include "app/WindowMode.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/render/FrameStatsOverlay.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Window.h"

namespace Spellkeep {

int RunWindowMode(const AppOptions& options, Engine::World& world, const Engine::InputScript* script) {
    Engine::RegisterRenderTypes();
    // The portrait reference is shown at half size unless a screen size was asked for.
    const bool reference = options.screenWidth == 1080 && options.screenHeight == 1920;
    const int width = reference ? 540 : options.screenWidth, height = reference ? 960 : options.screenHeight;

    Engine::Window window;
    std::string error;
    if (!window.Open(width, height, "Spellkeep", error)) {
        std::fprintf(stderr, "spellkeep: %s\n", error.c_str());
        return 6;
    }
    // The world gets the drawable's size in pixels, which can differ from the window's size on
    // high-density displays.
    world.screenSize(window.drawableSize());

    Engine::RenderSystem& render = world.System<Engine::RenderSystem>();
    Engine::SceneObject* stats = world.CreateObject("frame-stats");
    // Keeps the overlay alive when the game loads another scene.
    world.DontDestroyOnLoad(stats);
    stats->AddComponent<Engine::FrameStatsOverlay>();

    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    // No frame has been measured yet, so the first step is assumed to be 1/60 s.
    double dt = options.fixedDt ? options.dt : 1.0 / 60.0;
    std::vector<float> frameMs;
    frameMs.reserve(options.frames > 0 ? static_cast<std::size_t>(options.frames) : 4096);
    bool closing = false;
    int exitCode = 0;
    for (int frames = 0; options.frames < 0 || frames < options.frames;) {
        window.PollEvents(world);
        // Closing gets one more frame after the focus loss so that progress is saved.
        if (window.closeRequested() && !closing) {
            closing = true;
            world.NotifyFocus(false);
        }
        world.Frame(dt);
        ++frames;
        // Tested only after a frame has run; the break skips the swap but still reaches the
        // shutdown below.
        if (!render.ready()) {
            std::fprintf(stderr, "spellkeep: the renderer cannot start on this OpenGL (see the error above)\n");
            exitCode = 6;
            break;
        }
        // A finished script ends the run only when no frame count was given.
        const bool end = closing || world.quitRequested() || (options.frames >= 0 && frames >= options.frames) ||
                         (options.frames < 0 && script && script->finished());
        // Read before the swap, because the back buffer's content is undefined afterwards.
        if (end && !options.screenshotFile.empty()) {
            Engine::PixelImage image;
            window.ReadPixels(image);
            if (!Engine::Window::WritePng(image, options.screenshotFile, error)) {
                std::fprintf(stderr, "spellkeep: %s\n", error.c_str());
                exitCode = 5;
            }
        }
        window.SwapBuffers();
        Clock::time_point now = Clock::now();
        double measured = std::chrono::duration<double>(now - last).count();
        last = now;
        render.frameMilliseconds(static_cast<float>(measured * 1000));
        frameMs.push_back(static_cast<float>(measured * 1000));
        // Bounds the step after a stall: a 2 s pause advances the game by only 1/3 s.
        if (!options.fixedDt) dt = std::clamp(measured, 1e-4, 1.0 / 3.0);
        if (end) break;
    }
    if (!frameMs.empty()) {
        // Puts only the middle element in place, without a full sort; for an even count it is the
        // upper of the two middle values.
        std::nth_element(frameMs.begin(), frameMs.begin() + static_cast<std::ptrdiff_t>(frameMs.size() / 2), frameMs.end());
        std::printf("spellkeep: window ran %zu frames (%.3f s of game time) in scene \"%s\", median frame %.2f ms\n",
                    frameMs.size(), world.time(), world.sceneName().c_str(), frameMs[frameMs.size() / 2]);
    }
    render.Shutdown();
    window.Close();
    return exitCode;
}

}  // namespace Spellkeep
