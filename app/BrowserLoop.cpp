#ifdef __EMSCRIPTEN__
#include "app/BrowserLoop.h"

#include <emscripten.h>
#include <emscripten/stack.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/StateDump.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/IScreenElement.h"

#include <nlohmann/json.hpp>

namespace Spellkeep {

namespace {

Engine::World* g_world = nullptr;
std::function<bool()> g_frame;
std::function<int()> g_frameCap;
bool g_running = false;
double g_lastFrameMs = 0;

void RunFrame() {
    if (!g_running) return;
    g_lastFrameMs = emscripten_get_now();
    if (!g_frame()) {
        g_running = false;
        emscripten_cancel_main_loop();
    }
}

// An animation frame. The browser calls at the display's rate; a frame cap below it skips some. Two
// milliseconds of slack keep a cap at that rate from skipping any (animation frames come a little
// early or late).
void Step(void*) {
    const int cap = g_frameCap ? g_frameCap() : 0;
    if (cap > 0 && g_lastFrameMs > 0 && emscripten_get_now() - g_lastFrameMs < 1000.0 / cap - 2.0) return;
    RunFrame();
}

char* CopyOut(const std::string& text) {
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (out) std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

}  // namespace

void RunBrowserLoop(Engine::World& world, std::function<bool()> frame, std::function<int()> frameCap) {
    g_world = &world;
    g_frame = std::move(frame);
    g_frameCap = std::move(frameCap);
    g_running = true;
    // Simulating an endless loop leaves main by a JavaScript exception that runs no destructors, so
    // the world and the rest of main's callers stay in their stack frames; but the exception
    // wrappers on the way out hand that stack space back. The page therefore moves the stack
    // pointer below these frames once main has returned (postRun in tools/web/pre.js), and every
    // later call (frames, input events, the page's queries) runs beneath them.
    EM_ASM({ Module['spellkeepLoopStack'] = $0; }, (emscripten_stack_get_current() - 4096) & ~std::uintptr_t{15});
    // 0 frames per second: the browser's animation frame paces the loop.
    emscripten_set_main_loop_arg(Step, nullptr, 0, 1);
    std::abort();  // not reached
}

}  // namespace Spellkeep

extern "C" {

// The state dump as a string the caller frees (null before the game runs).
EMSCRIPTEN_KEEPALIVE char* spellkeep_state_json() {
    if (!Spellkeep::g_world) return nullptr;
    return Spellkeep::CopyOut(Spellkeep::StateDumpJson(*Spellkeep::g_world));
}

// One scene object by path ("a/b/c"; empty for the scene's roots) as JSON: whether it is active,
// its position and facing, the names of its children, and for an interface element its centre on
// the screen in pixels from the bottom-left. The caller frees the string.
EMSCRIPTEN_KEEPALIVE char* spellkeep_object_json(const char* path) {
    if (!Spellkeep::g_world) return nullptr;
    const Engine::World& world = *Spellkeep::g_world;
    nlohmann::json j;
    nlohmann::json children = nlohmann::json::array();
    const std::string wanted = path ? path : "";
    if (wanted.empty()) {
        for (auto& r : world.roots()) children.push_back(r->name());
        j["found"] = true;
    } else if (Engine::SceneObject* o = world.Find(wanted)) {
        j["found"] = true;
        j["active"] = o->activeInHierarchy();
        Engine::Vec3 p = o->transform()->position(), f = o->transform()->forward();
        j["position"] = {p.x, p.y, p.z};
        j["forward"] = {f.x, f.y, f.z};
        for (auto& c : o->children()) children.push_back(c->name());
        j["screen"] = nullptr;
        for (auto& c : o->components()) {
            Engine::Vec2 center;
            if (auto* e = dynamic_cast<Engine::IScreenElement*>(c.get()); e && e->ScreenCenter(center)) {
                j["screen"] = {center.x, center.y};
                break;
            }
        }
    } else {
        j["found"] = false;
    }
    j["children"] = children;
    return Spellkeep::CopyOut(j.dump());
}

// The page went to the background: the focus loss is handled in one frame right away, which saves.
EMSCRIPTEN_KEEPALIVE void spellkeep_page_hidden() {
    if (!Spellkeep::g_world) return;
    Spellkeep::g_world->NotifyFocus(false);
    Spellkeep::RunFrame();
}

}  // extern "C"
#endif
