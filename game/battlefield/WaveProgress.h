#pragma once
// The battle's waves as the player counts them, across every spawn point of the level.
//
// A level may have several spawn points, each with its own list of waves. A wave of the level is one
// distinct release time: the sum of a point's delays up to that wave, counted from the start of the
// battle. Waves of two points due at the same moment are one wave of the level; a wave with no
// enemies is none. "WAVE n/m": m is the number of those times, n the latest one whose enemies have
// started to come out (0 before the first). Enemies left are those still to come plus those alive.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/battlefield/EnemyWavePoint.h"

namespace Client::Game {

class WaveProgress {
public:
    struct Figures {
        int wave = 0;
        int waves = 0;
        int enemiesLeft = 0;
        float secondsToNext = -1;  // until the next wave is due; negative when no wave waits
        bool operator==(const Figures&) const = default;
    };

    // Reads the schedules of the level's spawn points (the scene roots carrying one).
    void Track(const Engine::World& world);
    void Track(const std::vector<EnemyWavePoint*>& points);
    int waves() const { return _waves; }
    // Allocates nothing: the HUD measures every frame.
    Figures Measure(const Engine::World& world, double now) const;

    // Enemies on the field that are not dying.
    static int EnemiesAlive(const Engine::World& world);

private:
    struct Point {
        Engine::Ref<EnemyWavePoint> point;
        std::vector<int> waveOfRelease;  // per authored wave: its index among the level's waves, or -1
        int enemies = 0;                 // all its waves bring
    };
    std::vector<Point> _points;
    int _waves = 0;
};

}  // namespace Client::Game
