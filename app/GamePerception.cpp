/*
 * Answers what a player could see and know at this moment by reading the live game objects afresh
 * at each call. The player and weapon queries go through CurrentPlayer, which also subscribes to a
 * new player's shots, so shots are heard only from the first such query after that player appears.
 * Little is kept between calls: the player listened to, shots not yet taken, leftover spray time
 * and the remote weapons known to drop meteors. Where the player, weapon, camera or castle is
 * absent, the answer is empty, false, null, zero or -1.
 */
#include "app/GamePerception.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Camera.h"
#include "framework/SharedLink.h"
#include "framework/SharedObject.h"
#include "game/battlefield/Castle.h"
#include "game/battlefield/Enemy.h"
#include "game/damage/MeteorProjectile.h"
#include "game/services/IGameLevel.h"
#include "game/player/GunWeapon.h"
#include "game/player/IPlayerWeapon.h"
#include "game/player/Player.h"
#include "game/player/PlayerWeaponConnector.h"
#include "game/player/RemoteWeapon.h"
#include "game/player/SprayWeapon.h"
#include "game/progression/Money.h"
#include "game/progression/SkillModel.h"

namespace Spellkeep {

namespace {
using Engine::Vec3;

bool IsPartOf(const Engine::SceneObject* o, const Engine::SceneObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// The middle of the body, where the eye puts the crosshair.
Vec3 BodyCentre(const Engine::SceneObject& o) {
    if (auto* collider = o.GetComponent<Engine::Collider>()) return o.transform()->TransformPoint(collider->center());
    return o.transform()->position() + Vec3{0, 0.8f, 0};
}
}  // namespace

Client::Playerr::Player* GamePerception::CurrentPlayer() {
    auto* player = SharedLink::GetLink<Client::Playerr::Player>();
    // The comparison makes this happen once per player; without it each query would call Add
    // again. A player without a SharedObject is remembered as well, so it is not tried a second
    // time.
    if (player && _listenedPlayer.get() != player) {
        // A new level brought a new player: listen to its shots (its event goes with it).
        if (auto* shared = player->sceneObject()->GetComponent<SharedObject>()) {
            using Event = Tamsel::CustomEvent::OrderableEvent<Client::PlayerWeapon::WeaponShotEvent>;
            shared->GetInternalEvent<Client::PlayerWeapon::WeaponShotEvent>().Add(
                Event::Action::Make(this, &GamePerception::OnShot), 200);
        }
        _listenedPlayer.reset(player);
    }
    return player;
}

Client::PlayerWeapon::IPlayerWeapon* GamePerception::CurrentWeapon() {
    auto* player = CurrentPlayer();
    if (!player) return nullptr;
    auto& container = player->weaponContainer();
    int id = container.currentWeaponId();
    // An id outside the container's range counts as an empty hand, so callers have a single null
    // case to handle.
    return id >= 0 && id < container.count() ? container.GetWeapon(id) : nullptr;
}

WeaponKind GamePerception::CurrentWeaponKind() {
    auto* weapon = CurrentWeapon();
    // A dynamic_cast of null gives null, so an empty hand falls through to None just as an
    // unlisted weapon type does.
    if (dynamic_cast<Client::PlayerWeapon::GunWeapon*>(weapon)) return WeaponKind::Gun;
    if (dynamic_cast<Client::PlayerWeapon::SprayWeapon*>(weapon)) return WeaponKind::Spray;
    if (dynamic_cast<Client::PlayerWeapon::RemoteWeapon*>(weapon)) return WeaponKind::Remote;
    return WeaponKind::None;
}

void GamePerception::OnShot(Client::PlayerWeapon::WeaponShotEvent&, Tamsel::CustomEvent::EventOptions&) { ++_shots; }

// Meant to be called once per frame: each call adds a whole deltaTime while the spray fires, so a
// second call in the same frame would count that time twice and a skipped frame would lose it.
int GamePerception::TakeShots() {
    using Spray = Client::PlayerWeapon::SprayWeapon;
    auto* spray = dynamic_cast<Spray*>(CurrentWeapon());
    // A period of zero has to be kept out, or the loop below would never end.
    if (spray && spray->state() == Spray::State::Fire && spray->shotPeriod() > 0) {
        _sprayTime += Engine::Time::deltaTime();
        // Time is turned into whole shots and the rest is carried over: with a period of 0.1 s, a
        // frame of 0.25 s counts 2 shots and leaves 0.05 s for the next one.
        while (_sprayTime >= spray->shotPeriod()) {
            _sprayTime -= spray->shotPeriod();
            ++_shots;
        }
    }
    int n = _shots;
    // Taking the shots empties the counter, so each shot is reported once; two callers would split
    // the shots between them.
    _shots = 0;
    return n;
}

std::vector<SeenTarget> GamePerception::VisibleTargets(Engine::World& world) { return Targets(world, true); }
std::vector<SeenTarget> GamePerception::AllTargets(Engine::World& world) { return Targets(world, false); }

// Without a main camera the list is empty even when hidden enemies are wanted, because distances
// are measured from the eye. If an enemy's list holds several skills, onlyElement ends up with the
// last one; with none it is left as it was.
std::vector<SeenTarget> GamePerception::Targets(Engine::World& world, bool visibleOnly) {
    std::vector<SeenTarget> seen;
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return seen;
    const Vec3 eye = camera->transform()->position();
    // The camera's matrices once for all targets (what WorldToViewportPoint makes for each point).
    const Engine::Mat4 view = camera->worldToCameraMatrix();
    const Engine::Mat4 projection = camera->projectionMatrix();
    // The enemies, living or dying (the eye sees them fall), as the world keeps them by spawn and death.
    for (Client::Game::Enemy* enemy : world.ActiveComponents<Client::Game::Enemy>()) {
        const Engine::SceneObject* o = enemy->sceneObject();
        const Vec3 p = BodyCentre(*o);
        if (visibleOnly) {
            const Vec3 inView = view.MultiplyPoint3x4(p);
            const Vec3 ndc = projection.MultiplyPoint(inView);
            // Maps x and y from -1..1 to 0..1 (0.5 becomes 0.75, while -1.2 becomes -0.1 and is
            // off screen) but keeps the depth from view space, so that it can be compared with the
            // near plane. That check is needed because a point behind the eye can still project
            // inside the screen.
            const Vec3 v{(ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, inView.z};
            if (v.z <= camera->nearClipPlane() || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) continue;
            Engine::RaycastHit hit;
            // Hitting the enemy's own collider, or one on a child of it, does not hide it. Only
            // the line to the body's centre is tested, so an enemy whose centre is covered counts
            // as unseen even if its edges show.
            if (Engine::Physics::Linecast(eye, p, hit) && hit.collider && !IsPartOf(hit.collider->sceneObject(), o))
                continue;  // something stands between the eye and the target
        }
        SeenTarget t;
        t.id = o->id();
        t.kind = o->name();
        t.position = p;
        t.feet = o->transform()->position();
        t.distance = (p - eye).magnitude();
        t.health = enemy->health().current();
        // The icon above a resistant enemy names the one element that hurts it.
        for (Engine::Object* source : enemy->blockDamageSourceAbility().list())
            if (auto* skill = dynamic_cast<Client::Playerr::Skills::SkillModel*>(source)) t.onlyElement = skill->name();
        seen.push_back(std::move(t));
    }
    return seen;
}

// The line comes from the weapon connector, not from the camera. When this returns false, `out` is
// left untouched.
bool GamePerception::Aim(AimLine& out) {
    auto* player = CurrentPlayer();
    if (!player) return false;
    auto* connector = player->sceneObject()->GetComponentInChildren<Client::PlayerWeapon::PlayerWeaponConnector>();
    if (!connector) return false;
    out.origin = connector->transform()->position();
    out.forward = connector->transform()->forward().normalized();
    return true;
}

bool GamePerception::FireLine(AimLine& out) {
    if (auto* spray = dynamic_cast<Client::PlayerWeapon::SprayWeapon*>(CurrentWeapon())) {
        out.origin = spray->transform()->position();
        // A spray keeps a direction of its own, a rotation applied here to the forward axis, which
        // may differ from where the connector points; other weapons use the connector's line.
        out.forward = (spray->currentDirection() * Vec3::forward()).normalized();
        return true;
    }
    return Aim(out);
}

float GamePerception::FlightTime(float distance) {
    // A gun's shot takes its force multiplier times 0.05 s per world unit to the aimed point; a
    // meteor falls for its fall time once it has been seen falling; sprays and the other remote
    // effects strike about at once.
    auto* weapon = CurrentWeapon();
    // At 20 units with a multiplier of 1.5 this gives 20 * 0.05 * 1.5 = 1.5 s.
    if (auto* gun = dynamic_cast<Client::PlayerWeapon::GunWeapon*>(weapon)) return distance * 0.05f * gun->forceMultiplier();
    auto* remote = dynamic_cast<Client::PlayerWeapon::RemoteWeapon*>(weapon);
    if (!remote) return 0;
    // Until a meteor from the same source is in the scene during a call, the answer is 0, as for
    // an instant effect. After that the id is remembered and the scan is skipped; a weapon object
    // with another id has to be seen anew.
    const std::uint64_t id = remote->sceneObject()->id();
    // A falling meteor of this element in the scene: the eye sees how long the remote weapon's effect falls.
    if (!_meteorWeapons.count(id))
        for (auto* meteor : Engine::World::Current().ActiveComponents<Client::Weapon::MeteorProjectile>())
            if (meteor->source() == remote->source()) {
                _meteorWeapons.insert(id);
                break;
            }
    return _meteorWeapons.count(id) ? Client::Weapon::MeteorProjectile::kFallDuration : 0;
}

std::vector<std::string> GamePerception::CarriedElements() {
    std::vector<std::string> out;
    if (auto* player = CurrentPlayer()) {
        auto& container = player->weaponContainer();
        for (int i = 0; i < container.count(); ++i) {
            auto* skill = container.GetWeaponSkill(i);
            // A slot without a skill still gets an empty entry, so that an index here means the
            // same slot as in CurrentSlot and SlotsReloading.
            out.push_back(skill ? skill->name() : std::string());
        }
    }
    return out;
}

int GamePerception::CurrentSlot() {
    auto* player = CurrentPlayer();
    return player ? player->weaponContainer().currentWeaponId() : -1;
}

bool GamePerception::FiresOnRelease() {
    auto* remote = dynamic_cast<Client::PlayerWeapon::RemoteWeapon*>(CurrentWeapon());
    return remote && remote->fireTrigger() == Client::PlayerWeapon::RemoteWeapon::FireTrigger::MouseUp;
}

std::vector<bool> GamePerception::SlotsReloading() {
    std::vector<bool> out;
    if (auto* player = CurrentPlayer()) {
        auto& container = player->weaponContainer();
        for (int i = 0; i < container.count(); ++i) {
            auto* weapon = container.GetWeapon(i);
            // An empty slot reads as not reloading, so false alone does not mean that a weapon is
            // there to fire.
            out.push_back(weapon && weapon->isCooldown());
        }
    }
    return out;
}

int GamePerception::ShotDamage() {
    auto* weapon = CurrentWeapon();
    if (auto* gun = dynamic_cast<Client::PlayerWeapon::GunWeapon*>(weapon)) return gun->damage();
    if (auto* spray = dynamic_cast<Client::PlayerWeapon::SprayWeapon*>(weapon)) return spray->damage();
    if (auto* remote = dynamic_cast<Client::PlayerWeapon::RemoteWeapon*>(weapon)) return remote->damage();
    return 0;
}

bool GamePerception::Reloading() {
    auto* weapon = CurrentWeapon();
    return weapon && weapon->isCooldown();
}

float GamePerception::CastleHealth() {
    auto* castle = SharedLink::GetLink<Client::Game::Castle>();
    // -1 stands for no usable reading, which keeps it apart from a castle at 0 health.
    if (!castle || castle->health().max() <= 0) return -1;
    return castle->health().normalized();
}

int GamePerception::Coins() {
    auto* money = SharedLink::GetLink<Client::Money>();
    return money ? money->amount() : 0;
}

int GamePerception::LevelNumber() {
    auto* level = SharedLink::GetLink<Client::LevelLoopSystem::IGameLevel>();
    // The level loop's number is raised by one, so its level 0 is reported as 1 and 0 is left to
    // mean no level loop.
    return level ? level->current() + 1 : 0;
}

}  // namespace Spellkeep
