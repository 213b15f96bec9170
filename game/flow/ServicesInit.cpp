/*
 * Builds the process-wide objects on the first activation and publishes them through SharedLink,
 * then gives each activation a SharedData of its own. The static `_isInit` separates the two jobs:
 * the player model, wallet, upgrades and settings sit in static pointers that outlast the scene,
 * while `_sharedData` belongs to the instance and is withdrawn when it is deactivated or
 * destroyed. Losing focus saves progress through ProgressSave.
 */
#include "game/flow/ServicesInit.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/EventReportService.h"
#include "engine/services/StatisticsService.h"
#include "engine/store/KeyValueStore.h"
#include "framework/SharedLink.h"
#include "game/services/GameSounds.h"
#include "game/flow/LevelLoadSystem.h"
#include "game/flow/ProgressSave.h"
#include "game/services/SaveKeys.h"

namespace Client {

namespace {
// A scene load would destroy an ordinary copy, so this one is marked to survive. The result can be
// null and needs a test before use.
Engine::SceneObject* MakeLasting(const Engine::TemplateRef& templ) {
    Engine::SceneObject* copy = Engine::Instantiate(templ);
    if (copy) Engine::World::Current().DontDestroyOnLoad(copy);
    return copy;
}
}  // namespace

void ServicesInit::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_skillConfigs", _skillConfigs);
    Engine::Field(r, "_levelLoopSystemConfig", _levelLoopSystemConfig);
    Engine::Field(r, "_statsServiceTemplate", _statsServiceTemplate);
    Engine::Field(r, "_reportServiceTemplate", _reportServiceTemplate);
    Engine::Field(r, "_attributionServiceTemplate", _attributionServiceTemplate);
}

std::string ServicesInit::ValidateContent() const {
    // This pass has to finish before the next one, which dereferences every entry.
    for (auto& config : _skillConfigs)
        if (!config) return "every _skillConfigs entry set to an element asset";
    // Two elements under one key would overwrite each other's progress at every save.
    for (std::size_t i = 0; i < _skillConfigs.size(); ++i)
        for (std::size_t j = i + 1; j < _skillConfigs.size(); ++j)
            if (_skillConfigs[i]->saveKey == _skillConfigs[j]->saveKey)
                return "element assets with distinct saveKeys: " + _skillConfigs[i]->path() + " and " +
                       _skillConfigs[j]->path() + " both use \"" + _skillConfigs[i]->saveKey + "\"";
    if (!_levelLoopSystemConfig) return "a _levelLoopSystemConfig asset";
    if (!_statsServiceTemplate || !_reportServiceTemplate || !_attributionServiceTemplate)
        return "the three service templates";
    return {};
}

void ServicesInit::ResetProcessState() {
    // The report client is linked only during initialisation, so there is a link to remove only if
    // that has run.
    if (_isInit) SharedLink::DelLink(Engine::Ref<Engine::Object>(&Engine::EventReportService::Client()));
    _isInit = false;
    if (_settings) SharedLink::DelLink(_settings.get());
    _settings.reset();
    _playerModel.reset();
    _money.reset();
    if (_castleUpgrades) SharedLink::DelLink(_castleUpgrades.get());
    _castleUpgrades.reset();
}

void ServicesInit::OnActivate() {
    if (!_isInit) {
        // Set before the work starts, so an activation caused by one of these calls would not
        // begin it again.
        _isInit = true;
        PlayerModelInit();
        MoneyInit();
        // The castle's upgrades, bought like the elements' and stored beside them.
        _castleUpgrades = std::make_unique<Game::CastleUpgrades>();
        // Loading comes before publishing, so whoever finds the link sees the saved upgrades.
        _castleUpgrades->Load();
        SharedLink::AddLink(_castleUpgrades.get());
        LevelSystemInit();
        StatsServiceInit();
        ReportServiceInit();
        AttributionServiceInit();
        // Settings go before sounds, so the audio settings are already applied when the sounds are
        // installed.
        SettingsInit();
        SoundsInit();
    }
    SceneLinksInit();
}

void ServicesInit::OnDeactivate() { SceneLinksDispose(); }

void ServicesInit::OnDestroyed() { SceneLinksDispose(); }

void ServicesInit::OnFocus(bool hasFocus) {
    // The model is static and exists only after initialisation; before that there is nothing to
    // save. Gaining focus saves nothing either.
    if (hasFocus || !_playerModel) return;
    // The level number is saved by the level loop as it changes.
    ProgressSave::Save(std::nullopt);
}

void ServicesInit::PlayerModelInit() {
    _playerModel = std::make_unique<Playerr::PlayerModel>();
    // The saved model is read before Init, the elements are loaded after it, and the link is added
    // last, so other code never finds a half-loaded model.
    _playerModel->LoadSaved(SaveKeys::kPlayerModel);
    _playerModel->Init();
    std::vector<Playerr::Skills::SkillConfig*> configs;
    for (auto& config : _skillConfigs) configs.push_back(config.get());
    _playerModel->LoadElements(configs);
    SharedLink::AddLink(_playerModel.get());
}

void ServicesInit::MoneyInit() {
    _money = std::make_unique<Money>();
    auto& store = Engine::KeyValueStore::Current();
    int stored = store.GetInt(SaveKeys::kMoney, 0);
    if (stored < 0) {
        // Coins are only ever earned, and spent when there are enough: a debt is damaged data.
        Engine::Log::Error("ServicesInit.MoneyInit(moneyOutOfRange=" + std::to_string(stored) + ")");
        // The damaged value is kept under a separate key before play continues: a stored -50 is
        // copied there and the wallet opens with 0. The ordinary key is not rewritten until the
        // next save.
        store.SetInt(SaveKeys::Bad(SaveKeys::kMoney), stored);
        stored = 0;
    }
    _money->amount(stored);
    SharedLink::AddLink(_money.get());
}

void ServicesInit::LevelSystemInit() {
    Engine::World& world = Engine::World::Current();
    Engine::SceneObject* holder = world.CreateObject("LevelLoadSystem");
    // The link added below is process-wide, so its holder must outlive the scene that created it.
    world.DontDestroyOnLoad(holder);
    auto* levels = holder->AddComponent<LevelLoopSystem::LevelLoadSystem>();
    levels->Init(_levelLoopSystemConfig.get());
    SharedLink::AddLink(levels);
}

void ServicesInit::StatsServiceInit() {
    Engine::SceneObject* copy = MakeLasting(_statsServiceTemplate);
    auto* stats = copy ? copy->GetComponentInChildren<Engine::StatisticsService>() : nullptr;
    // A missing service is only logged, and the remaining services are still started.
    if (stats)
        stats->Initialize();
    else
        Engine::Log::Error("ServicesInit.StatsServiceInit(notFound=StatisticsService)");
}

void ServicesInit::ReportServiceInit() {
    MakeLasting(_reportServiceTemplate);
    // Links the client returned by the static Client(), not the copy made above; ResetProcessState
    // removes this same link.
    SharedLink::AddLink(Engine::Ref<Engine::Object>(&Engine::EventReportService::Client()));
}

void ServicesInit::AttributionServiceInit() { MakeLasting(_attributionServiceTemplate); }

void ServicesInit::SettingsInit() {
    _settings = std::make_unique<GameSettings>();
    SharedLink::AddLink(_settings.get());
    _settings->ApplyAudio();
}

void ServicesInit::SoundsInit() { GameSounds::Install(); }

void ServicesInit::SceneLinksInit() {
    _sharedData = std::make_unique<SharedData>();
    SharedLink::AddLink(_sharedData.get());
}

void ServicesInit::SceneLinksDispose() {
    // Deactivation and destruction both come here, so the second call finds nothing left and
    // returns.
    if (!_sharedData) return;
    // Unlinked before the reset, or the link would name a destroyed object.
    SharedLink::DelLink(_sharedData.get());
    _sharedData.reset();
}

}  // namespace Client
