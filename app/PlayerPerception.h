#pragma once
// What the built-in player can know about the game, the way a person at the screen knows it: the
// targets in view, where the weapon aims, the carried elements, the castle's health, the coins and
// the level number. The autoplayer decides only from this and acts only through the pointer.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {
class World;
}

namespace Spellkeep {

struct SeenTarget {
    std::uint64_t id = 0;   // stays the same while the target lives
    std::string kind;       // what kind of enemy it is (its template's name)
    Engine::Vec3 position;  // the middle of its body
    Engine::Vec3 feet;      // where it stands on the ground
    float distance = 0;     // from the camera
    int health = 0;
    // Empty when every element hurts it; otherwise the one element that does (the icon above it).
    std::string onlyElement;
};

struct AimLine {
    Engine::Vec3 origin;
    Engine::Vec3 forward;  // unit length
};

// What the weapon in hand does, as its look and its shots show: a gun sends shots in an arc to the
// aimed point, a spray hurts the first thing along its ray, a remote weapon puts its effect on the
// aimed enemy's ground.
enum class WeaponKind { None, Gun, Spray, Remote };

class PlayerPerception {
public:
    virtual ~PlayerPerception() = default;
    // Living targets inside the camera's view and not hidden behind anything (a ray from the camera).
    virtual std::vector<SeenTarget> VisibleTargets(Engine::World& world) = 0;
    // Every enemy, seen or not, for the report's counts only: the player never decides by it.
    virtual std::vector<SeenTarget> AllTargets(Engine::World& world) = 0;
    // The line every weapon aims along; false while there is no player.
    virtual bool Aim(AimLine& out) = 0;
    // Where the weapon in hand strikes now: a spray's stream lags behind the view; every other
    // weapon fires along the aiming line.
    virtual bool FireLine(AimLine& out) = 0;
    // Seconds a shot of the weapon in hand takes to fly `distance` world units (a player's feel for it).
    virtual float FlightTime(float distance) = 0;
    // The elements of the carried weapons, by slot, and the slot in hand (-1 for none).
    virtual std::vector<std::string> CarriedElements() = 0;
    virtual int CurrentSlot() = 0;
    virtual WeaponKind CurrentWeaponKind() = 0;
    // The weapon in hand fires when the finger lifts (else while it is held).
    virtual bool FiresOnRelease() = 0;
    // The weapon in hand is reloading.
    virtual bool Reloading() = 0;
    // The damage one shot of the weapon in hand deals (the damage numbers show it).
    virtual int ShotDamage() = 0;
    // Per slot: that weapon is reloading (the slot's cooldown fill shows it).
    virtual std::vector<bool> SlotsReloading() = 0;
    // Shots fired since the last call (the hand's shot animation, or a spray's damage rays by its
    // period, as seen on screen).
    virtual int TakeShots() = 0;
    // 0..1, or -1 when there is no castle.
    virtual float CastleHealth() = 0;
    virtual int Coins() = 0;
    // From 1, as the level label shows it; 0 before the level loop runs.
    virtual int LevelNumber() = 0;
};

}  // namespace Spellkeep
