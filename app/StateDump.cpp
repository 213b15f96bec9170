/*
 * Takes a snapshot of the running game as one JSON object and writes it to a file. StateDumpJson
 * gathers the values from three kinds of source: objects published through SharedLink, components
 * found by walking the world's roots, and services with a current instance. A source that is
 * absent leaves null, an empty list or an empty object under its key, so a dump can be made in a
 * scene without a player, castle or battle. Keys come out in the order they are added, because the
 * JSON type keeps insertion order. WriteStateDump adds the file output and the logging of a
 * failure.
 */
#include "app/StateDump.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/FileOutput.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/EventReportService.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/ShownTexts.h"
#include "engine/ui/Text.h"
#include "framework/SharedLink.h"
#include "game/battlefield/Castle.h"
#include "game/battlefield/Enemy.h"
#include "game/battlefield/EnemyWavePoint.h"
#include "game/battlefield/WaveProgress.h"
#include "game/services/Difficulty.h"
#include "game/flow/ComposedLevel.h"
#include "game/services/GameSettings.h"
#include "game/flow/LevelStars.h"
#include "game/services/IGameLevel.h"
#include "game/flow/DefeatTip.h"
#include "game/flow/DefeatTipLabel.h"
#include "game/services/LevelStatistics.h"
#include "game/flow/Tutorial.h"
#include "game/player/AimPreview.h"
#include "game/player/Player.h"
#include "game/player/WeaponContainer.h"
#include "game/progression/Money.h"
#include "game/progression/PlayerModel.h"
#include "game/progression/SkillModel.h"
#include "game/flow/SkillsRoulette.h"
#include "game/ui/ThreatIndicators.h"

namespace Spellkeep {

namespace {
using Json = nlohmann::ordered_json;

// Goes by the name the type registry holds for the component's runtime type, so a new game state
// shows up in the dump once its registered name is added to this list.
bool IsGameState(const Engine::Component& c) {
    static const char* const kStates[] = {"Lobby", "SkillsRoulette", "Run", "Win", "Fail"};
    std::string name = Engine::TypeRegistry::Instance().NameOf(typeid(c));
    for (const char* s : kStates)
        if (name == s) return true;
    return false;
}

// Walks depth first, a parent ahead of its children. An inactive object ends the walk for its
// whole subtree, so starting from the roots, checking activeSelf at each step is enough to list
// just the objects that are active in the hierarchy.
void CollectStates(const Engine::SceneObject& o, Json& out) {
    if (!o.activeSelf()) return;
    for (auto& c : o.components())
        if (IsGameState(*c)) {
            out.push_back(o.name());
            // One entry per object, even if it carries two state components.
            break;
        }
    for (auto& child : o.children()) CollectStates(*child, out);
}

// Living and dying enemies (they are scene roots), and how many spawn points are done.
void DumpBattle(const Engine::World& world, Json& j) {
    Json enemies = Json::array();
    int alive = 0, completed = 0;
    for (auto& r : world.roots()) {
        // Looks at the root itself and not at its children, so a spawn point or enemy placed
        // deeper in the tree is not counted.
        if (auto* point = r->GetComponent<Client::Game::EnemyWavePoint>()) completed += point->completed();
        auto* enemy = r->GetComponent<Client::Game::Enemy>();
        if (!enemy || enemy->state() == Client::Game::Enemy::State::None) continue;
        // Adds 1 for the Default state alone, while the list below takes in every state but None.
        // Two enemies in Default and one in another state give three entries and enemiesAlive 2.
        alive += enemy->state() == Client::Game::Enemy::State::Default;
        Json resistant = nullptr;
        // Reports the first blocked damage source only; an empty list or a null first entry leaves
        // null.
        auto& sources = enemy->blockDamageSourceAbility().list();
        if (!sources.empty() && sources.front()) resistant = sources.front()->name();
        Engine::Vec3 p = r->transform()->position();
        // The state's numeric value is used as the index into the name table, so the table has to
        // follow the enum's order, starting from 0.
        enemies.push_back({{"template", r->name()},
                           {"state", Engine::EnumNames<Client::Game::Enemy::State>::entries[static_cast<int>(enemy->state())].name},
                           {"health", enemy->health().current()},
                           {"maxHealth", enemy->health().max()},
                           {"position", {p.x, p.y, p.z}},
                           {"resistantTo", resistant}});
    }
    j["enemies"] = enemies;
    j["enemiesAlive"] = alive;
    j["spawnPointsCompleted"] = completed;
}
}  // namespace

std::string StateDumpJson(const Engine::World& world) {
    Json j;
    j["scene"] = world.sceneName();
    j["frame"] = world.frameCount();
    j["time"] = world.time();
    auto* level = SharedLink::GetLink<Client::LevelLoopSystem::IGameLevel>();
    // Both arms are wrapped in Json because a number and nullptr share no common type for the
    // conditional operator. The same form is used for the other values that may be null.
    j["level"] = level ? Json(level->current()) : Json(nullptr);
    auto* money = SharedLink::GetLink<Client::Money>();
    j["money"] = money ? Json(money->amount()) : Json(nullptr);

    Json states = Json::array();
    for (auto& r : world.roots()) CollectStates(*r, states);
    j["activeStates"] = states;

    auto* castle = SharedLink::GetLink<Client::Game::Castle>();
    j["castleHealth"] = castle ? Json(castle->health().current()) : Json(nullptr);
    DumpBattle(world, j);

    Json weapons = Json::object();
    if (auto* player = SharedLink::GetLink<Client::Playerr::Player>()) {
        auto& container = player->weaponContainer();
        Json list = Json::array();
        for (int i = 0; i < container.count(); ++i) {
            // A slot without a skill still gets an entry, with null element and level, so that the
            // position in the list stays equal to the slot number.
            auto* skill = container.GetWeaponSkill(i);
            list.push_back({{"element", skill ? Json(skill->name()) : Json(nullptr)},
                            {"level", skill ? Json(skill->levelNumber()) : Json(nullptr)}});
        }
        weapons["list"] = list;
        weapons["current"] = container.currentWeaponId();
    }
    j["weapons"] = weapons;

    Json elements = Json::array();
    // The open elements are the first openSkillsCount of the model's order: with 5 skills and 2
    // open, indices 0 and 1 are written as open and 2 to 4 as not.
    if (auto* model = SharedLink::GetLink<Client::Playerr::PlayerModel>())
        for (int i = 0; i < model->skillsCount(); ++i)
            elements.push_back({{"name", model->GetSkill(i)->name()},
                                {"open", i < model->openSkillsCount()},
                                {"levelIndex", model->GetSkill(i)->levelIndex()}});
    j["elements"] = elements;
    Json draw = Json::array();
    for (auto& r : world.roots())
        if (auto* roulette = r->GetComponentInChildren<Client::Game::SkillsRoulette>()) {
            for (auto& name : roulette->lastDraw()) draw.push_back(name);
            // The first root that holds a roulette decides, even if its last draw is empty.
            break;
        }
    j["rouletteDraw"] = draw;

    // Where the player looks (yaw of the player, pitch of its camera pivot, the camera's own
    // rotation that screen shake moves) and which side the hand is on.
    Json view = nullptr;
    if (auto* player = SharedLink::GetLink<Client::Playerr::Player>()) {
        // Maps angles from 0..360 to a signed range, so that a small turn to the other side reads
        // as a small number: 350 becomes -10, while 180 stays 180.
        auto signedAngle = [](float a) { return a > 180 ? a - 360 : a; };
        auto* o = player->sceneObject();
        view = {{"yaw", signedAngle(o->transform()->localEulerAngles().y)}};
        // Pitch, camera and handX are added only if the child object of that path exists, so a
        // reader must allow for a missing key here and not just for null.
        if (auto* pivot = o->Find("CameraPivot")) view["pitch"] = signedAngle(pivot->transform()->localEulerAngles().x);
        if (auto* camera = o->Find("CameraPivot/MainCamera")) {
            auto e = camera->transform()->localEulerAngles();
            view["camera"] = {signedAngle(e.x), signedAngle(e.y), signedAngle(e.z)};
        }
        if (auto* hand = o->Find("CameraPivot/Hand")) view["handX"] = hand->transform()->localPosition().x;
    }
    j["view"] = view;

    j["paused"] = world.timeScale() == 0;
    Json settings = Json::object();
    if (auto* s = Client::GameSettings::Current())
        for (int i = 0; i < Client::GameSettings::kCount; ++i) {
            // The cast relies on the setting keys being numbered from 0 to kCount - 1 without
            // gaps.
            auto key = static_cast<Client::GameSettings::Key>(i);
            settings[Client::GameSettings::StoreKey(key)] = s->value(key);
        }
    // Difficulty is not among the keys of the loop above, so it is added by hand, and it is
    // present even without a current GameSettings.
    settings[Client::Difficulty::kStoreKey] = Client::Difficulty::Name(Client::Difficulty::Current());
    j["settings"] = settings;
    // The defeatTip in here is chosen afresh from the statistics, whether or not a defeat screen
    // is up. The top-level defeatTip further down is the text read from the label.
    if (auto* stats = Client::Game::LevelStatistics::Current())
        j["levelStatistics"] = {{"kills", stats->killsByElement()}, {"shots", stats->shots()}, {"hits", stats->hits()},
                                {"doorDamage", stats->doorDamage()}, {"coinsEarned", stats->coinsEarned()},
                                {"battleSeconds", stats->battleSeconds()}, {"immuneHits", stats->immuneHits()},
                                {"doorDamageOutOfView", stats->doorDamageOutOfView()}, {"holdSeconds", stats->holdSeconds()},
                                {"defeatTip", Client::Game::ChooseDefeatTip(Client::Game::DefeatFigures::Of(*stats)).name}};
    else
        j["levelStatistics"] = nullptr;
    // The key is left out altogether while no scene load has failed.
    if (world.sceneLoadFailures() > 0) j["sceneError"] = world.lastSceneError();

    // The store's keys come sorted and unique, so they are appended as they are: the ordered
    // object's own insert looks through every key already in it, quadratic for a large store.
    Json store = Json::object();
    auto& fields = store.get_ref<Json::object_t&>();
    auto entries = Engine::KeyValueStore::Current().AllEntries();
    fields.reserve(entries.size());
    for (auto& e : entries)
        std::visit([&](auto&& v) { fields.Json::object_t::Container::emplace_back(std::move(e.key), v); }, e.value);
    j["store"] = std::move(store);
    const std::string& storeProblem = Engine::KeyValueStore::Current().problem();
    j["storeProblem"] = storeProblem.empty() ? Json(nullptr) : Json(storeProblem);

    Json analytics = Json::array();
    for (auto& ev : Engine::EventReportService::Client().reported()) {
        Json params = Json::object();
        for (auto& [k, v] : ev.params)
            std::visit([&, key = k](auto&& x) {
                // A float stored directly would be widened to double and print the extra digits,
                // 0.1f as 0.10000000149011612, so floats go through the engine's conversion first.
                if constexpr (std::is_same_v<std::decay_t<decltype(x)>, float>) params[key] = Engine::AnalyticsFloatAsDouble(x);
                else params[key] = x;
            }, v);
        analytics.push_back({{"name", ev.name}, {"params", params}});
    }
    j["analytics"] = analytics;

    // The wave counter as the battle's HUD shows it.
    Client::Game::WaveProgress waves;
    // The counter is new for this dump, so its figures rest on this one look at the world and on
    // no earlier frames. Track has to come first, as it is what gives Measure something to work
    // from.
    waves.Track(world);
    auto hud = waves.Measure(world, world.time());
    j["hud"] = {{"wave", hud.wave}, {"waves", hud.waves}, {"enemiesLeft", hud.enemiesLeft}};

    // What the centre mark shows and where a held release weapon's effect would land.
    Json reticle = {{"kind", nullptr}, {"landing", nullptr}};
    if (auto* player = SharedLink::GetLink<Client::Playerr::Player>())
        if (auto* aim = player->sceneObject()->GetComponentInChildren<Client::PlayerWeapon::AimPreview>()) {
            const std::string kind = Client::Ui::Reticle::KindName(aim->kind());
            if (!kind.empty()) reticle["kind"] = kind;
            // The point is written only when landing reports that it filled p; otherwise the null
            // set above stays.
            if (Engine::Vec3 p; aim->landing(p)) reticle["landing"] = {p.x, p.y, p.z};
        }
    j["reticle"] = reticle;

    // The edge marks of the enemies out of view, in screen pixels from the bottom-left.
    Json indicators = Json::array();
    for (auto& r : world.roots())
        if (auto* marks = r->GetComponentInChildren<Client::Ui::ThreatIndicators>()) {
            for (auto& shown : marks->shown())
                indicators.push_back({{"template", shown.templatePath}, {"edge", {shown.edge.x, shown.edge.y}}});
            break;
        }
    j["indicators"] = indicators;

    // The first-battle tutorial: the step on screen (null between steps and once done) and whether it is over.
    Json tutorial = {{"step", nullptr}, {"done", Client::Game::Tutorial::Done()}};
    for (auto& r : world.roots())
        if (auto* teacher = r->GetComponentInChildren<Client::Game::Tutorial>()) {
            // Done is static and was read above without a component, so "done" is right even in a
            // scene that has no tutorial object; only the step needs one.
            if (const char* step = teacher->shownStep()) tutorial["step"] = step;
            break;
        }
    j["tutorial"] = tutorial;

    // The best stars stored per level, keyed by the level number as "level" gives it.
    Json stars = Json::object();
    // JSON object keys are strings, hence the conversion: level 12 is found under "12".
    for (auto [number, count] : Client::LevelStars::All()) stars[std::to_string(number)] = count;
    j["stars"] = stars;
    // Every text on screen and the height it is drawn at, in pixels.
    Json screenTexts = Json::array();
    std::vector<Engine::ShownText> shown;
    Engine::CollectShownTexts(world, shown);
    // Rounds to a tenth of a pixel: 23.46 becomes 234.6, then 235, then 23.5. Working in double
    // keeps the printed number short.
    for (const Engine::ShownText& t : shown)
        screenTexts.push_back({{"path", t.path}, {"text", t.text->text()}, {"px", std::round(static_cast<double>(t.px) * 10) / 10}});
    j["screenTexts"] = screenTexts;
    // The tip the defeat screen shows, while it shows one.
    Json defeatTip = nullptr;
    for (auto& r : world.roots())
        if (auto* label = r->GetComponentInChildren<Client::Game::DefeatTipLabel>()) {
            // The search ends at the first label found, shown or not, so a label that is inactive
            // in the hierarchy leaves null.
            if (label->sceneObject()->activeInHierarchy())
                if (auto* text = label->sceneObject()->GetComponent<Engine::Text>()) defeatTip = text->text();
            break;
        }
    j["defeatTip"] = defeatTip;
    // What the level is made of: its difficulty budget, boss, biome and enemy kinds (null outside a level).
    Json plan = nullptr;
    for (auto& r : world.roots())
        if (auto* composed = r->GetComponentInChildren<Client::Game::ComposedLevel>()) {
            const Client::Game::LevelPlan& p = composed->plan();
            plan = {{"budget", p.budget}, {"boss", p.boss}, {"biome", p.biome}, {"kinds", p.kinds}};
            break;
        }
    j["levelPlan"] = plan;
    // With the default handler, dump throws on a string that is not valid UTF-8. The replace
    // handler writes the replacement character instead, so one bad string from the store or a text
    // does not cost the whole dump. Valid non-ASCII text is written as it is, without escapes.
    return j.dump(2, ' ', false, Json::error_handler_t::replace);
}

bool WriteStateDump(const Engine::World& world, const std::filesystem::path& file) {
    std::string error;
    if (!Engine::WriteFileReplacing(file, StateDumpJson(world) + '\n', error)) {
        Engine::Log::Error("cannot write the state dump: " + error);
        return false;
    }
    return true;
}

}  // namespace Spellkeep
