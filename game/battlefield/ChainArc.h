#pragma once
// The flash of a lightning chain between two enemies: its direct children are thin segments (unit
// length along their z) laid end to end on a jagged line from one point to the other, jagged anew
// every kJitterSeconds; the arc goes after kLifetime.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Client::Game {

class ChainArc : public Engine::Component {
public:
    static constexpr float kLifetime = 0.3f;
    static constexpr double kJitterSeconds = 0.05;
    // Sideways reach of a bend, as a share of the arc's length, at most kMaxBend metres.
    static constexpr float kBendShare = 0.12f;
    static constexpr float kMaxBend = 0.5f;

    void Between(Engine::Vec3 from, Engine::Vec3 to);
    Engine::Vec3 from() const { return _from; }
    Engine::Vec3 to() const { return _to; }

protected:
    void OnUpdate() override;

private:
    void Lay();

    Engine::Vec3 _from, _to;
    double _laidAt = 0;
};

}  // namespace Client::Game
