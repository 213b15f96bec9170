#pragma once
// The browser build's frame loop: the page calls the frame once per animation frame
// (emscripten_set_main_loop) instead of a loop that would never give control back to the browser.
// It also gives the page two calls: the game state as JSON (the state dump, for the page and its
// tests to read) and "the page was hidden", which saves progress at once, as a focus loss does,
// because a hidden page gets no more animation frames.
#include <functional>

namespace Engine {
class World;
}

namespace Spellkeep {

// Runs `frame` once per animation frame until it returns false, skipping animation frames that come
// sooner than `frameCap()` frames a second allow (0: none skipped). Never returns: the page keeps the
// world (on this call's stack) alive while it runs.
[[noreturn]] void RunBrowserLoop(Engine::World& world, std::function<bool()> frame, std::function<int()> frameCap);

}  // namespace Spellkeep
