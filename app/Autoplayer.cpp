#include "app/Autoplayer.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/IScreenElement.h"
#include "engine/input/InputFeed.h"

namespace Spellkeep {

namespace {
bool CenterOf(Engine::SceneObject* o, Engine::Vec2& out) {
    if (!o || !o->activeInHierarchy()) return false;
    for (auto& c : o->components())
        if (auto* e = dynamic_cast<Engine::IScreenElement*>(c.get()); e && e->ScreenCenter(out)) return true;
    return false;
}
}  // namespace

bool Autoplayer::Visible(Engine::World& world, const char* path) const {
    Engine::SceneObject* o = world.Find(path);
    return o && o->activeInHierarchy();
}

bool Autoplayer::Click(Engine::World& world, const std::string& path) {
    Engine::Vec2 p;
    if (!CenterOf(world.Find(path), p)) return false;
    if (_holding) Engine::InputFeed::PointerUp();
    _holding = false;
    Engine::InputFeed::PointerDown(p);
    _phase = Phase::Release;
    Engine::Log::Info("autoplay: taps " + path);
    return true;
}

void Autoplayer::Poll(Engine::World& world) {
    if (_phase == Phase::Release) {
        Engine::InputFeed::PointerUp();
        _phase = Phase::Idle;
        return;
    }
    const double now = world.time();
    std::string screen = Visible(world, "win-screen")     ? "win-screen"
                         : Visible(world, "fail-screen")  ? "fail-screen"
                         : Visible(world, "lobby-screen") ? "lobby-screen"
                         : Visible(world, "roulette-screen") ? "roulette-screen"
                         : Visible(world, "game-screen")  ? "game-screen"
                                                          : "";
    if (screen != _screen) {
        _screen = screen;
        _screenSince = now;
        if (_holding) {
            Engine::InputFeed::PointerUp();
            _holding = false;
        }
        return;
    }
    const double shown = now - _screenSince;
    if (screen == "lobby-screen" && shown > 0.5) {
        Click(world, "lobby-screen/StartButton");
    } else if (screen == "roulette-screen" && Visible(world, "roulette-screen/StartButton")) {
        Click(world, "roulette-screen/StartButton");  // shown once the roulette has settled
    } else if (screen == "win-screen" && shown > 3.0) {
        Click(world, "win-screen/NextButton");
    } else if (screen == "fail-screen" && shown > 1.5) {
        Click(world, "fail-screen/RetryButton");
    } else if (screen == "game-screen") {
        if (now >= _nextSwitch && shown > 1.0) {
            _nextSwitch = now + 6.0;
            _slot = (_slot + 1) % 3;
            if (Click(world, "game-screen/ChooseWidget/" + std::to_string(_slot))) return;
        }
        // Hold to fire while sweeping the view slowly from side to side.
        Engine::Vec2 size = world.screenSize();
        float phase = static_cast<float>(std::sin(now * 0.7));
        Engine::Vec2 p{size.x * (0.5f + 0.25f * phase), size.y * 0.45f};
        if (!_holding) {
            Engine::InputFeed::PointerDown(p);
            _holding = true;
        } else {
            Engine::InputFeed::PointerMove(p);
        }
    }
}

}  // namespace Spellkeep
