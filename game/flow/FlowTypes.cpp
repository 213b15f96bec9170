/*
 * Binds the name strings that content uses to the C++ types behind them, in one function that
 * fills the shared type registry. Components, assets and a callable method each go through their
 * own call, and the string is independent of the class name and its namespace. It has to run
 * before content that uses these names is loaded.
 */
#include "game/flow/FlowTypes.h"

#include "engine/content/TypeRegistry.h"
#include "framework/ClickAction.h"
#include "framework/ClickSlotAction.h"
#include "framework/TouchInput.h"
#include "game/flow/AppInitStartup.h"
#include "game/flow/Fail.h"
#include "game/flow/ComposedLevel.h"
#include "game/flow/LevelLoadSystem.h"
#include "game/flow/LevelLoopSystemConfig.h"
#include "game/flow/LeftHandedLayout.h"
#include "game/services/LevelStatistics.h"
#include "game/flow/LevelSummaryLabel.h"
#include "game/flow/DefeatTipLabel.h"
#include "game/flow/LoadErrorScreen.h"
#include "game/flow/Lobby.h"
#include "game/flow/PauseController.h"
#include "game/flow/SettingsScreen.h"
#include "game/flow/LevelSelect.h"
#include "game/flow/SpeedButton.h"
#include "game/flow/Tutorial.h"
#include "game/flow/Run.h"
#include "game/flow/SaveProblemLabel.h"
#include "game/flow/SceneAnalytics.h"
#include "game/flow/ServicesInit.h"
#include "game/progression/SkillConfig.h"
#include "game/flow/SkillsRoulette.h"

namespace Client {

// The strings are the contract with the content files: renaming a class here is harmless as long
// as its string stays, while changing a string breaks the content that still uses the old one. A
// new flow component needs its include above and a line here.
void RegisterFlowTypes() {
    auto& reg = Engine::TypeRegistry::Instance();
    reg.AddComponent<Tamsel::ClickAction>("ClickAction");
    reg.AddComponent<Tamsel::ClickSlotAction>("ClickSlotAction");
    reg.AddComponent<Tamsel::TouchInput>("TouchInput");
    reg.AddComponent<ServicesInit>("ServicesInit");
    reg.AddComponent<AppInitStartup>("AppInitStartup");
    reg.AddComponent<LevelLoopSystem::LevelLoadSystem>("LevelLoadSystem");
    // Registered as an asset because it derives from Engine::Asset and lives on no scene object;
    // LevelLoadSystem is handed it through Init and reads the scene list from it.
    reg.AddAsset<LevelLoopSystem::LevelLoopSystemConfig>("LevelLoopSystemConfig");
    reg.AddComponent<SceneAnalytics>("SceneAnalytics");
    reg.AddComponent<Game::Lobby>("Lobby");
    // Makes the method reachable by name as well, so the lobby can be left without C++ code that
    // knows the class. Its string must stay in step with the content too.
    reg.AddMethod<Game::Lobby>("ToNextState", &Game::Lobby::ToNextState);
    reg.AddComponent<Game::SkillsRoulette>("SkillsRoulette");
    reg.AddComponent<Game::Run>("Run");
    reg.AddComponent<Game::Fail>("Fail");
    reg.AddComponent<Game::PauseController>("PauseController");
    reg.AddComponent<Game::SettingsScreen>("SettingsScreen");
    reg.AddComponent<Game::LeftHandedLayout>("LeftHandedLayout");
    reg.AddComponent<Game::LevelStatistics>("LevelStatistics");
    reg.AddComponent<Game::LevelSummaryLabel>("LevelSummaryLabel");
    reg.AddComponent<Game::LoadErrorScreen>("LoadErrorScreen");
    reg.AddComponent<Game::SaveProblemLabel>("SaveProblemLabel");
    reg.AddComponent<Game::Tutorial>("Tutorial");
    reg.AddComponent<Game::DefeatTipLabel>("DefeatTipLabel");
    reg.AddAsset<Playerr::Skills::SkillConfig>("SkillConfig");
    reg.AddComponent<Game::SpeedButton>("SpeedButton");
    reg.AddComponent<Game::LevelSelect>("LevelSelect");
    reg.AddComponent<Game::ComposedLevel>("ComposedLevel");
}

}  // namespace Client
