#pragma once
// The built-in player (--autoplay). It plays as a person would, through the pointer only: it taps
// through the lobby, the upgrade slots, the roulette, victory, defeat and pause screens by their
// element paths; in battle it picks a target it can see, leads it, takes a weapon whose element
// hurts it, drags to aim and holds to fire. Skill 1 is a good player, 0 an idle one who never
// fights; in between, aim error and reaction time grow as skill falls. Its choices are drawn from
// its own seeded generator, so a run with the same seed plays the same.
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/PlayReport.h"
#include "app/PlayerPerception.h"
#include "engine/core/Math.h"
#include "engine/input/InputDriver.h"

namespace Engine {
class SceneObject;
}

namespace Spellkeep {

class Autoplayer : public Engine::InputDriver {
public:
    // How far behind an enemy's feet (seen from the eye) a shot is sent so that its arc comes down
    // through the body (found by trying: nearer, the shots land in front of it).
    static constexpr float kBehindFeet = 1.5f;
    // At this skill or below (and above 0) the player is a novice: it aims at nothing, holds fire and
    // sweeps the view to and fro over the road and the door, as a new player does.
    static constexpr double kNoviceSkill = 0.1;
    // With a weapon that fires on release (the hint at the first press says so) the novice lets go
    // after holding this long, and grips again at once.
    static constexpr double kNoviceReleaseHold = 0.8;

    // `report` (may be null) gets one record per level played; after `levelLimit` finished levels
    // (when positive) the player asks the game to quit.
    Autoplayer(std::unique_ptr<PlayerPerception> perception, double skill, std::uint64_t seed,
               PlayReport* report = nullptr, int levelLimit = 0);
    void Poll(Engine::World& world) override;

private:
    struct Track {
        std::string kind;
        Engine::Vec3 position, velocity;
        double seenAt = 0;
        int health = 0;
    };

    bool Tap(const Engine::SceneObject* element, const std::string& what);
    bool Click(Engine::World& world, const std::string& path);
    // A visible element with a click action of that name, anywhere on the active screens.
    bool ClickNamed(Engine::World& world, const std::string& clickName);
    void Release();
    void Screens(Engine::World& world, const std::string& screen, double shown);
    void Lobby(Engine::World& world, double shown);
    void Battle(Engine::World& world);
    void NoviceSweep(Engine::World& world);
    // Enough shots are on their way to finish it.
    bool Doomed(const SeenTarget& t) const;
    // The report's counts, every frame whatever the screen.
    void Observe(Engine::World& world);
    void BeginLevel(Engine::World& world);
    void EndLevel(const std::string& result, double now);
    bool Aim(Engine::World& world, Engine::Vec3 point, bool& onTarget);
    // Turns the view a step towards a heading and pitch (degrees); true once it is there.
    bool Steer(Engine::World& world, float yaw, float pitch);
    void Drag(Engine::World& world, Engine::Vec2 pixels);
    LevelRecord* Current();
    float Gauss(float sigma);

    std::unique_ptr<PlayerPerception> _perception;
    double _skill;
    std::mt19937_64 _random;
    PlayReport* _report;
    PlayReport _ownReport;  // used when no report is asked for, so the counting stays in one place
    int _levelLimit;

    enum class Phase { Idle, Release };
    Phase _phase = Phase::Idle;
    std::string _screen;        // the screen seen last frame
    double _screenSince = 0;    // when it appeared
    double _nextAction = 0;     // not before: a person needs a moment between taps
    double _cardSince = -1;     // real time an explanation card appeared; -1 while none shows
    static constexpr double kCardReadSeconds = 1.5;
    double _battleStart = 0;
    bool _levelOpen = false;
    int _coins = -1;
    bool _spending = false;     // an upgrade tap is under way
    int _coinsBeforeTap = 0;
    int _upgradeTapFailed = 0;
    bool _shopped = false;      // the upgrade popup was opened in this lobby  // taps on a buy button that bought nothing, this lobby

    // Battle.
    std::map<std::uint64_t, Track> _tracks;
    std::set<std::uint64_t> _met, _killed;  // this level's enemies by id
    std::map<std::uint64_t, int> _health;   // each enemy's health at the last frame
    std::uint64_t _target = 0;
    double _engageAt = 0;       // reaction: aiming starts here
    Engine::Vec2 _aimNoise;     // degrees of yaw and pitch the hand is off by
    double _noiseUntil = 0;
    bool _holding = false;
    Engine::Vec2 _pointer;
    // Degrees the aim turns per pixel of drag, learnt from watching the view turn.
    float _yawPerPixel = 0.1f, _pitchPerPixel = 0.1f;
    Engine::Vec2 _lastDrag;
    float _lastYaw = 0, _lastPitch = 0;
    bool _haveLast = false;
    double _noTargetSince = 0;
    float _lastCastle = 1;
    double _alarmUntil = 0;     // looking down at the door because it is being struck
    // Headings (from the battle's start) the eye looks down at the door from: the middle, then
    // either side, which with the view's width takes in the wall out to where the view stops turning.
    static constexpr float kDoorLooks[] = {0, -45, 45};
    std::size_t _doorLook = 0;  // the one the next alarm turns to
    int _sweepLeg = 0;          // the novice's sweep: which corner it turns to next
    double _gripSince = -1;     // when the novice's finger last went down; -1 while it is up
    std::uint64_t _recallId = 0, _given = 0;  // the remembered enemy sought, the last one given up
    float _startYaw = 0;        // the heading when the battle began
    std::size_t _look = 0;      // where the eye searches next when nothing is in view
    double _lookSince = 0;
    bool _lookReached = false;
    // Shots on their way to a target: a target they will finish is left for the next one.
    struct Shot {
        std::uint64_t target;
        double landsAt;
        int damage;
    };
    std::vector<Shot> _inFlight;
    std::uint64_t _aimedAt = 0;  // the target the aim sat on last frame
    float _aimedFlight = 0;
    int _aimedDamage = 0;
};

}  // namespace Spellkeep
