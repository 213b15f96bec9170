#include "app/Autoplayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/IScreenElement.h"
#include "engine/input/InputFeed.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "framework/ClickAction.h"
#include "framework/ClickSlotAction.h"

namespace Spellkeep {

namespace {
using Engine::Vec2;
using Engine::Vec3;

constexpr float kDegrees = 57.2957795f;
// The difficulty setting; "normal" while it was never set.
constexpr const char* kDifficultyKey = "settings.difficulty";

bool CenterOf(const Engine::SceneObject* o, Vec2& out) {
    if (!o || !o->activeInHierarchy()) return false;
    for (auto& c : o->components())
        if (auto* e = dynamic_cast<Engine::IScreenElement*>(c.get()); e && e->ScreenCenter(out)) return true;
    return false;
}

bool Visible(Engine::World& world, const char* path) {
    Engine::SceneObject* o = world.Find(path);
    return o && o->activeInHierarchy();
}

// The sibling indices from the scene root down to `o` (the root's own index in the scene first).
std::vector<int> TreePlace(Engine::World& world, const Engine::SceneObject* o) {
    std::vector<int> place;
    const Engine::SceneObject* root = o;
    for (; o; o = o->parent()) {
        if (!o->parent()) root = o;
        place.push_back(o->GetSiblingIndex());
    }
    for (auto& r : world.persistentRoots())
        if (r.get() == root) return {};  // outside the scene: not looked at
    std::reverse(place.begin(), place.end());
    return place;
}

// The shown elements of the scene carrying a click action of that name (either kind of action), in
// tree order; found among the active actions the world keeps, not by a search of the whole tree.
void FindClickables(Engine::World& world, const std::string& name, std::vector<const Engine::SceneObject*>& out) {
    std::vector<std::pair<std::vector<int>, const Engine::SceneObject*>> found;
    auto consider = [&](const auto& actions) {
        for (auto* a : actions) {
            if (a->name() != name) continue;
            const Engine::SceneObject* o = a->sceneObject();
            if (std::any_of(found.begin(), found.end(), [&](auto& f) { return f.second == o; })) continue;
            auto place = TreePlace(world, o);
            if (!place.empty()) found.emplace_back(std::move(place), o);
        }
    };
    consider(world.ActiveComponents<Tamsel::ClickAction>());
    consider(world.ActiveComponents<Tamsel::ClickSlotAction>());
    std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& f : found) out.push_back(f.second);
}

// The number a price label shows, or -1.
int PriceOn(const Engine::SceneObject& button) {
    std::vector<Engine::Text*> labels;
    button.GetComponentsInChildren(labels);
    for (auto* label : labels) {
        const std::string& s = label->text();
        if (!s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }) && s.size() < 9)
            return std::stoi(s);
    }
    return -1;
}

float Yaw(Vec3 d) { return std::atan2(d.x, d.z) * kDegrees; }
float Pitch(Vec3 d) { return std::asin(std::clamp(d.y, -1.0f, 1.0f)) * kDegrees; }
float WrapDegrees(float a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}

// Learns how many degrees the view turns per pixel of drag from one observation; a drag pinned at
// the turning limit says nothing and is ignored.
void Learn(float& perPixel, float drag, float turned) {
    if (std::fabs(drag) < 4) return;
    float s = turned / drag;
    if (!std::isfinite(s) || std::fabs(s) < 0.3f * std::fabs(perPixel)) return;
    if (s * perPixel > 0) perPixel = 0.8f * perPixel + 0.2f * s;
    else perPixel = s;
}
}  // namespace

Autoplayer::Autoplayer(std::unique_ptr<PlayerPerception> perception, double skill, std::uint64_t seed,
                       PlayReport* report, int levelLimit)
    : _perception(std::move(perception)),
      _skill(std::clamp(skill, 0.0, 1.0)),
      _random(seed),
      _report(report ? report : &_ownReport),
      _levelLimit(levelLimit) {}

float Autoplayer::Gauss(float sigma) {
    if (sigma <= 0) return 0;
    std::normal_distribution<float> d(0, sigma);
    return d(_random);
}

LevelRecord* Autoplayer::Current() {
    return _levelOpen && !_report->levels().empty() ? &_report->levels().back() : nullptr;
}

void Autoplayer::Release() {
    if (_holding) Engine::InputFeed::PointerUp();
    _holding = false;
    _haveLast = false;
}

bool Autoplayer::Click(Engine::World& world, const std::string& path) { return Tap(world.Find(path), path); }

bool Autoplayer::Tap(const Engine::SceneObject* o, const std::string& what) {
    Vec2 p;
    if (!CenterOf(o, p)) return false;
    Release();
    Engine::InputFeed::PointerDown(p);
    _phase = Phase::Release;
    Engine::Log::Info("autoplay: taps " + what);
    return true;
}

bool Autoplayer::ClickNamed(Engine::World& world, const std::string& clickName) {
    std::vector<const Engine::SceneObject*> found;
    FindClickables(world, clickName, found);
    for (auto* o : found)
        if (Tap(o, o->name() + " (" + clickName + ")")) return true;
    return false;
}

void Autoplayer::BeginLevel(Engine::World& world) {
    LevelRecord r;
    r.level = _perception->LevelNumber();
    r.scene = world.sceneName();
    _report->levels().push_back(std::move(r));
    _levelOpen = true;
    _tracks.clear();
    _met.clear();
    _killed.clear();
    _health.clear();
    _target = 0;
    _upgradeTapFailed = 0;
    _shopped = false;
}

void Autoplayer::EndLevel(const std::string& result, double now) {
    LevelRecord* r = Current();
    if (!r || !r->result.empty()) return;
    r->result = result;
    r->time = now - _battleStart;
    r->castleHealth = std::max(0.0f, _perception->CastleHealth());
    r->carried = _perception->CarriedElements();
    r->residentKb = PlayReport::ResidentKb();
    r->difficulty = Engine::KeyValueStore::Current().GetString(kDifficultyKey, "normal");
    Engine::Log::Info("autoplay: level " + std::to_string(r->level) + " " + result);
}

// Coins, shots, enemies and kills, watched every frame whatever the screen.
void Autoplayer::Observe(Engine::World& world) {
    LevelRecord* r = Current();
    int coins = _perception->Coins();
    // Written on until the next level begins, so it ends with the reward of this one.
    if (r) r->coinsBanked = coins;
    if (r && _coins >= 0 && coins != _coins) {
        if (coins > _coins) {
            r->coinsEarned += coins - _coins;
        } else {
            r->coinsSpent += _coins - coins;
            if (_spending) ++r->upgrades;
        }
    }
    if (_spending && coins == _coinsBeforeTap && _phase == Phase::Idle) ++_upgradeTapFailed;
    if (_phase == Phase::Idle) _spending = false;
    _coins = coins;
    int shots = _perception->TakeShots();
    if (r) r->shots += shots;
    // Shots sent at the target while the aim sat on it will land on it: remembered until then. A
    // spray's rays strike at once, so the eye sees straight away whether they hurt: the stream is
    // kept on until the target falls (right under the wall only its head may be in reach).
    const double now = world.time();
    if (_aimedAt != 0 && _perception->CurrentWeaponKind() != WeaponKind::Spray)
        for (int i = 0; i < shots; ++i) _inFlight.push_back({_aimedAt, now + _aimedFlight + 0.25, _aimedDamage});
    std::erase_if(_inFlight, [&](const Shot& s) { return s.landsAt <= now; });
    if (!r || _screen != "game-screen") return;
    // Enemies met, hits (a drop in an enemy's health) and kills, with the element in hand.
    std::map<std::uint64_t, int> health;
    for (auto& t : _perception->AllTargets(world)) {
        if (_met.insert(t.id).second) r->enemies[t.kind]++;
        auto old = _health.find(t.id);
        if (old != _health.end() && t.health < old->second) {
            ++r->hits;
            if (t.health == 0 && _killed.insert(t.id).second) {
                auto elements = _perception->CarriedElements();
                int slot = _perception->CurrentSlot();
                r->kills[slot >= 0 && slot < static_cast<int>(elements.size()) ? elements[slot] : "none"]++;
            }
        }
        health[t.id] = t.health;
    }
    _health = std::move(health);
}

void Autoplayer::Poll(Engine::World& world) {
    if (_phase == Phase::Release) {
        Engine::InputFeed::PointerUp();
        _phase = Phase::Idle;
        return;
    }
    const double now = world.time();
    Observe(world);
    std::string screen = Visible(world, "win-screen")     ? "win-screen"
                         : Visible(world, "fail-screen")  ? "fail-screen"
                         : Visible(world, "lobby-screen") ? "lobby-screen"
                         : Visible(world, "roulette-screen") ? "roulette-screen"
                         : Visible(world, "game-screen")  ? "game-screen"
                                                          : "";
    if (screen != _screen) {
        // A lobby after a result begins a level, a retry after a defeat too.
        if (screen == "lobby-screen" && _perception->LevelNumber() > 0 && (!Current() || !Current()->result.empty()))
            BeginLevel(world);
        if (screen == "game-screen") {
            _battleStart = now;
            AimLine aim;
            _startYaw = _perception->Aim(aim) ? Yaw(aim.forward) : 0;
            _look = 0;
            _doorLook = 0;
        }
        if (screen == "win-screen" || screen == "fail-screen") {
            EndLevel(screen == "win-screen" ? "win" : "lose", now);
            if (_levelLimit > 0 && _report->finished() >= _levelLimit) world.Quit();
        }
        _screen = screen;
        _screenSince = now;
        _nextAction = now + 0.2;
        Release();
        return;
    }
    Screens(world, screen, now - _screenSince);
}

void Autoplayer::Screens(Engine::World& world, const std::string& screen, double shown) {
    const double now = world.time();
    // A card that explains something holds the battle: read it for a moment on the real clock (game
    // time stands meanwhile), then tap it away.
    if (Visible(world, "weakness-card/Card")) {
        const double real = world.unscaledTime();
        if (_cardSince < 0) _cardSince = real;
        if (real - _cardSince >= kCardReadSeconds && Click(world, "weakness-card/Card/OkButton")) _cardSince = -1;
        return;
    }
    // A pause screen, wherever it comes from, is left at once.
    if (now >= _nextAction && (Click(world, "pause-screen/ResumeButton") || ClickNamed(world, "pause.resume"))) {
        _nextAction = now + 0.3;
        return;
    }
    if (screen == "lobby-screen") {
        Lobby(world, shown);
    } else if (screen == "win-screen") {
        if (shown > 3.0 && now >= _nextAction) Click(world, "win-screen/NextButton") || ClickNamed(world, "win.next");
    } else if (screen == "fail-screen") {
        if (shown > 1.5 && now >= _nextAction)
            Click(world, "fail-screen/RetryButton") || ClickNamed(world, "fail.retry");
    } else if (screen == "game-screen") {
        if (_skill > kNoviceSkill)
            Battle(world);
        else if (_skill > 0)
            NoviceSweep(world);
    } else if (screen == "roulette-screen") {
        // The start button shows once the roulette has settled.
        if (now >= _nextAction && (Click(world, "roulette-screen/StartButton") ||
                                   ClickNamed(world, "skills-roulette-screen.start")))
            _nextAction = now + 0.5;
    }
}

void Autoplayer::Lobby(Engine::World& world, double shown) {
    const double now = world.time();
    if (shown < 0.5 || now < _nextAction) return;
    _nextAction = now + 0.3;
    // Spend coins first, once per lobby: open the upgrade popup, buy the cheapest upgrade the wallet
    // pays by the price on its button (an element's level or rank, a castle upgrade, an element to
    // open; after a defeat the castle's first) until none is left (or a tap buys nothing), close it.
    if (Visible(world, "upgrade-popup")) {
        _shopped = true;
        if (_upgradeTapFailed < 2) {
            // The door fell: the castle's row (its upgrades, the element for sale) comes first.
            const auto& levels = _report->levels();
            const bool lost = levels.size() >= 2 && levels[levels.size() - 2].result == "lose";
            std::vector<const Engine::SceneObject*> castle, all;
            FindClickables(world, "castle-slot.upgrade", castle);
            FindClickables(world, "skill-slot.upgrade", all);
            all.insert(all.end(), castle.begin(), castle.end());
            int bestPrice = 0;
            auto cheapest = [&](const std::vector<const Engine::SceneObject*>& buttons) {
                const Engine::SceneObject* found = nullptr;
                for (auto* b : buttons) {
                    int price = PriceOn(*b);
                    if (price >= 0 && price <= _perception->Coins() && (!found || price < bestPrice)) {
                        found = b;
                        bestPrice = price;
                    }
                }
                return found;
            };
            const Engine::SceneObject* best = lost ? cheapest(castle) : nullptr;
            if (!best) best = cheapest(all);
            if (best && Tap(best, "upgrade " + best->parent()->name() + " for " + std::to_string(bestPrice))) {
                _spending = true;
                _coinsBeforeTap = _perception->Coins();
                return;
            }
        }
        Click(world, "upgrade-popup/CloseButton");
        return;
    }
    if (!_shopped && _perception->Coins() > 0 && Click(world, "lobby-screen/UpgradeButton")) {
        _shopped = true;
        return;
    }
    Click(world, "lobby-screen/StartButton");
}

void Autoplayer::Drag(Engine::World& world, Vec2 pixels) {
    const Vec2 size = world.screenSize();
    const Vec2 grip{size.x * 0.5f, size.y * 0.55f};
    if (!_holding) {
        Engine::InputFeed::PointerDown(grip);
        _pointer = grip;
        _holding = true;
        _lastDrag = {};
        return;
    }
    Vec2 next = _pointer + pixels;
    // A finger near the edge of the touch area lets go and takes a new grip.
    if (next.x < size.x * 0.1f || next.x > size.x * 0.9f || next.y < size.y * 0.3f || next.y > size.y * 0.85f) {
        Release();
        return;
    }
    Engine::InputFeed::PointerMove(next);
    _lastDrag = next - _pointer;
    _pointer = next;
}

bool Autoplayer::Aim(Engine::World& world, Vec3 point, bool& onTarget) {
    AimLine view, fire;
    onTarget = false;
    if (!_perception->Aim(view) || !_perception->FireLine(fire)) return false;
    // Turn the view by how far the weapon's stream is off the point (a lagging spray catches up).
    const Vec3 to = (point - fire.origin).normalized();
    const float offYaw = WrapDegrees(Yaw(to) - Yaw(fire.forward)), offPitch = Pitch(to) - Pitch(fire.forward);
    Steer(world, Yaw(view.forward) + offYaw + _aimNoise.x, Pitch(view.forward) + offPitch + _aimNoise.y);
    onTarget = std::fabs(offYaw + _aimNoise.x) < 1.2f && std::fabs(offPitch + _aimNoise.y) < 1.2f;
    return true;
}

bool Autoplayer::Steer(Engine::World& world, float wantYaw, float wantPitch) {
    AimLine aim;
    if (!_perception->Aim(aim)) return false;
    const float yaw = Yaw(aim.forward), pitch = Pitch(aim.forward);
    if (_haveLast) {
        Learn(_yawPerPixel, _lastDrag.x, WrapDegrees(yaw - _lastYaw));
        Learn(_pitchPerPixel, _lastDrag.y, pitch - _lastPitch);
    }
    _lastYaw = yaw;
    _lastPitch = pitch;
    _haveLast = true;
    const float errYaw = WrapDegrees(wantYaw - yaw), errPitch = wantPitch - pitch;
    // A good hand turns fast; a poor one slowly.
    const float maxStep = static_cast<float>((60 + 300 * _skill) * world.deltaTime());
    Vec2 step{std::clamp(errYaw, -maxStep, maxStep), std::clamp(errPitch, -maxStep, maxStep)};
    Drag(world, {step.x / _yawPerPixel, step.y / _pitchPerPixel});
    return std::fabs(errYaw) < 1.2f && std::fabs(errPitch) < 1.2f;
}

bool Autoplayer::Doomed(const SeenTarget& t) const {
    int coming = 0;
    for (auto& s : _inFlight)
        if (s.target == t.id) coming += s.damage;
    return coming > 0 && coming >= t.health;
}

void Autoplayer::NoviceSweep(Engine::World& world) {
    // Side to side across the road's width, dipping to the door's foot (55 degrees down, where the
    // attackers stand) at every other turn; the drags keep the pointer held, so a stream fires all
    // along.
    constexpr float kYaw = 30, kRoadPitch = -20, kDoorPitch = -55;
    const float yaw = _startYaw + (_sweepLeg % 2 ? kYaw : -kYaw);
    const float pitch = _sweepLeg % 4 < 2 ? kRoadPitch : kDoorPitch;
    // A release weapon: let go now and then, and sweep on with a new grip.
    const double now = world.time();
    if (!_holding) _gripSince = -1;
    else if (_gripSince < 0) _gripSince = now;
    if (_perception->FiresOnRelease() && _gripSince >= 0 && now - _gripSince >= kNoviceReleaseHold) {
        Release();
        return;
    }
    if (Steer(world, yaw, pitch)) ++_sweepLeg;
}

void Autoplayer::Battle(Engine::World& world) {
    const double now = world.time();

    // What is in view now; motion is judged from where each target was last seen.
    std::vector<SeenTarget> seen = _perception->VisibleTargets(world);
    std::map<std::uint64_t, Track> tracks;
    for (auto& t : seen) {
        Track tr;
        tr.kind = t.kind;
        tr.position = t.position;
        tr.health = t.health;
        tr.seenAt = now;
        auto old = _tracks.find(t.id);
        if (old != _tracks.end()) {
            double gap = now - old->second.seenAt;
            if (gap > 0 && gap < 0.5) {
                Vec3 v = (t.position - old->second.position) / static_cast<float>(gap);
                tr.velocity = old->second.velocity * 0.7f + v * 0.3f;
            }
        }
        tracks.emplace(t.id, std::move(tr));
    }
    // Targets out of view are remembered for a while (the eye knows where they were heading); the
    // dead soon leave the mind.
    for (auto& [id, tr] : _tracks)
        if (!tracks.count(id) && now - tr.seenAt < 8.0 && (tr.health > 0 || now - tr.seenAt < 1.0)) tracks.emplace(id, tr);
    _tracks = std::move(tracks);

    // The target: the nearest living one in view that a carried element hurts; the current one is
    // kept unless another comes clearly nearer.
    const std::vector<std::string> elements = _perception->CarriedElements();
    auto hurtable = [&](const SeenTarget& t) {
        return t.onlyElement.empty() || std::find(elements.begin(), elements.end(), t.onlyElement) != elements.end();
    };
    const SeenTarget* current = nullptr;
    const SeenTarget* nearest = nullptr;
    for (auto& t : seen) {
        if (t.health <= 0 || !hurtable(t) || Doomed(t)) continue;
        if (t.id == _target) current = &t;
        if (!nearest || t.distance < nearest->distance) nearest = &t;
    }
    const SeenTarget* target = current && !(nearest && nearest->distance < 0.6f * current->distance) ? current : nearest;
    if (target && target->id != _target) {
        _target = target->id;
        // Reaction: a moment to notice and decide, longer for a weaker player.
        _engageAt = now + 0.1 + (1.0 - _skill) * 1.2 + std::fabs(Gauss(0.1f));
    }
    if (now >= _noiseUntil) {
        float sigma = static_cast<float>((1.0 - _skill) * 5.0);
        _aimNoise = {Gauss(sigma), Gauss(sigma)};
        _noiseUntil = now + 0.5;
    }
    // Blows on the door (the castle's health bar drops) with nothing near in view: look down at it.
    // The middle of the door is not always enough: a crowd at the door spreads out to either side,
    // beyond the edge of a view turned down at its middle, so a look that finds no one there moves
    // the next one along the wall.
    const float castle = _perception->CastleHealth();
    if (castle < _lastCastle && (!nearest || nearest->distance > 12)) _alarmUntil = now + 1.5;
    _lastCastle = castle;

    AimLine aim;
    _aimedAt = 0;
    if (!target || now < _alarmUntil) {
        _target = target ? _target : 0;
        if (_noTargetSince == 0) _noTargetSince = now;
        if (now < _alarmUntil) {
            if (Steer(world, _startYaw + kDoorLooks[_doorLook % std::size(kDoorLooks)], -45)) {
                _alarmUntil = 0;  // there: whatever attacks it is in view now, or it is elsewhere
                const bool found = std::any_of(seen.begin(), seen.end(), [&](const SeenTarget& t) {
                    return t.health > 0 && hurtable(t) && t.distance <= 12;
                });
                if (!found) ++_doorLook;
            }
            return;
        }
        // Nothing in view: turn to where a remembered enemy should be by now, the nearest first.
        const Track* recall = nullptr;
        Vec3 recallAt;
        float recallDistance = 0;
        if (_perception->Aim(aim))
            for (auto& [id, tr] : _tracks) {
                if (tr.health <= 0 || tr.seenAt >= now || id == _given) continue;
                Vec3 at = tr.position + tr.velocity * static_cast<float>(std::min(4.0, now - tr.seenAt));
                float d = (at - aim.origin).magnitude();
                if (!recall || d < recallDistance) {
                    recall = &tr;
                    recallAt = at;
                    recallDistance = d;
                    _recallId = id;
                }
            }
        if (recall) {
            bool there = false;
            Aim(world, recallAt, there);
            if (there) _given = _recallId;  // not where it was thought to be: stop looking for it
            return;
        }
        // No one remembered either: after a moment, look around, over the field and at the door.
        struct Look {
            float yaw, pitch;  // from the heading at the battle's start; pitch up from level
        };
        static constexpr Look kLooks[] = {{0, -12}, {-35, -12}, {-35, -40}, {0, -45}, {35, -40}, {35, -12}};
        if (now - _noTargetSince > 1.0) {
            const Look& look = kLooks[_look % std::size(kLooks)];
            const double since = now - _lookSince;
            // A flick to each look and a pause there with the finger up, so the gun stays quiet.
            if (since < 0.4 && _lookReached) {
                Release();
            } else if (Steer(world, _startYaw + look.yaw, look.pitch) || since > 2.5) {
                ++_look;  // there, or as far as the view turns
                _lookSince = now;
                _lookReached = true;
            } else {
                _lookReached = false;
            }
        } else {
            Release();
        }
        return;
    }
    _noTargetSince = 0;
    if (now < _engageAt) return;

    // The element: keep the one in hand while it hurts the target and is loaded; else take one
    // that hurts it, a loaded one first.
    const int slot = _perception->CurrentSlot();
    const std::vector<bool> reloading = _perception->SlotsReloading();
    auto fits = [&](int i) { return target->onlyElement.empty() || elements[i] == target->onlyElement; };
    auto loaded = [&](int i) { return i >= static_cast<int>(reloading.size()) || !reloading[i]; };
    const int count = static_cast<int>(elements.size());
    const bool inHandFits = slot >= 0 && slot < count && fits(slot);
    if (!(inHandFits && loaded(slot)) && now >= _nextAction) {
        int choice = -1;
        for (int i = 0; i < count; ++i)
            if (i != slot && fits(i) && (choice < 0 || (loaded(i) && !loaded(choice)))) choice = i;
        if (choice >= 0 && (!inHandFits || loaded(choice)) &&
            Click(world, "game-screen/ChooseWidget/" + std::to_string(choice))) {
            _nextAction = now + 0.3;
            return;
        }
    }

    // Lead it: aim at the ground just behind where it will stand when the shot lands. A shot flies
    // in an arc to the point the aim meets, so it comes down through the body onto that point; aimed
    // above the ground, it would fly on over the head to the ground far behind.
    const Track& tr = _tracks[target->id];
    // A spray's ray and a remote effect strike the body itself, about at once.
    Vec3 point = target->position + tr.velocity * _perception->FlightTime(target->distance);
    AimLine eye;
    if (_perception->CurrentWeaponKind() == WeaponKind::Gun && _perception->Aim(eye)) {
        Vec3 away = target->feet - eye.origin;
        away.y = 0;
        point = target->feet + away.normalized() * kBehindFeet + tr.velocity * _perception->FlightTime(target->distance);
    }
    bool onTarget = false;
    Aim(world, point, onTarget);
    _aimedAt = onTarget ? target->id : 0;
    _aimedFlight = _perception->FlightTime(target->distance);
    _aimedDamage = _perception->ShotDamage();
    // A weapon that fires on release is let go once the aim sits on the target.
    if (onTarget && _holding && _perception->FiresOnRelease() && !_perception->Reloading()) Release();
}

}  // namespace Spellkeep
