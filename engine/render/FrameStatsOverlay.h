#pragma once
// The debug interface's frame-time window (frame milliseconds, draw calls, objects drawn), shown
// through `visible` and, when a toggle key is set, toggled by it (none by default: the game shows it
// from its settings and keeps its keys for itself). Window mode puts one on a persistent object.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace Engine {

class FrameStatsOverlay : public Component {
public:
    bool visible() const { return _visible; }
    void visible(bool v) { _visible = v; }
    const std::string& toggleKey() const { return _toggleKey; }
    void toggleKey(std::string key) { _toggleKey = std::move(key); }

    void Reflect(Reflector& r) override;

protected:
    void OnActivate() override;
    void OnUpdate() override;

private:
    void DrawWindow();

    bool _visible = false;
    std::string _toggleKey;  // empty: no key
    std::uint64_t _window = 0;
    float _averageMs = 0;
};

}  // namespace Engine
