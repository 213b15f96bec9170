#pragma once
// Starts the process-wide services once, gives each scene a fresh SharedData, saves progress on focus loss.
#include <memory>
#include <vector>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "game/services/GameSettings.h"
#include "game/flow/LevelLoopSystemConfig.h"
#include "game/services/SharedData.h"
#include "game/progression/CastleUpgrades.h"
#include "game/progression/Money.h"
#include "game/progression/PlayerModel.h"
#include "game/progression/SkillConfig.h"

namespace Client {

// Placed in every scene with the same values; the first one active in the process creates the
// player model, wallet, level loop and outside services, later ones only their scene's SharedData.
class ServicesInit : public Engine::Component {
public:
    int executionOrder() const override { return -1000; }
    void Reflect(Engine::Reflector& r) override;
    std::string ValidateContent() const override;

    SharedData* sharedData() const { return _sharedData.get(); }

    // Forgets the process-wide services as a new process would start without them; for tests that
    // run several worlds in one process. Objects in the current world are left to it.
    static void ResetProcessState();

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;
    void OnFocus(bool hasFocus) override;

private:
    void PlayerModelInit();
    void MoneyInit();
    void LevelSystemInit();
    void StatsServiceInit();
    void ReportServiceInit();
    void AttributionServiceInit();
    // The player's settings and the game's sounds, made once with the other services.
    void SettingsInit();
    void SoundsInit();
    void SceneLinksInit();
    void SceneLinksDispose();

    static inline bool _isInit = false;
    std::unique_ptr<SharedData> _sharedData;
    std::vector<Engine::Ref<Playerr::Skills::SkillConfig>> _skillConfigs;
    static inline std::unique_ptr<Playerr::PlayerModel> _playerModel;
    static inline std::unique_ptr<Money> _money;
    static inline std::unique_ptr<Game::CastleUpgrades> _castleUpgrades;
    static inline std::unique_ptr<GameSettings> _settings;
    Engine::Ref<LevelLoopSystem::LevelLoopSystemConfig> _levelLoopSystemConfig;
    Engine::TemplateRef _statsServiceTemplate;
    Engine::TemplateRef _reportServiceTemplate;
    Engine::TemplateRef _attributionServiceTemplate;
};

}  // namespace Client
