/*
 * Ties the interface's component classes to the text names they are known by in the engine's type
 * registry, and three of their methods to names as well. It holds no state of its own: one
 * function fills the registry's shared instance in a single pass. Each component is entered by its
 * class as template argument and its name as a string, and methods are entered per class, next to
 * that class's own line.
 */
#include "game/ui/UiTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/progression/CoinParticlesCollector.h"
#include "game/progression/CoinPartilces.h"
#include "game/progression/CoinWidget.h"
#include "game/ui/PlayerElementsUpgradePopup.h"
#include "game/progression/SkillsRouletteScreen.h"
#include "game/ui/UpgradeSkillsPopup.h"
#include "game/ui/CastleUpgradesPopup.h"
#include "game/progression/PhysicCoin.h"
#include "game/battlefield/Tree.h"
#include "game/progression/Win.h"
#include "game/progression/WinScreen.h"
#include "game/ui/BounceAnimation.h"
#include "game/battlefield/CharacterIconsList.h"
#include "game/battlefield/WeaknessCard.h"
#include "game/player/ChooseWidget.h"
#include "game/ui/ElementChooseSlot.h"
#include "game/ui/ElementPinPopup.h"
#include "game/ui/HelpControllController.h"
#include "game/ui/LevelLabel.h"
#include "game/ui/PlayerElementsChoosePopup.h"
#include "game/player/Reticle.h"
#include "game/ui/ScrollView2.h"
#include "game/ui/RotateAnimation.h"
#include "game/ui/TriggerHint.h"
#include "game/ui/WaveHud.h"
#include "game/battlefield/WorldTweenLabel.h"
#include "game/ui/ThreatIndicators.h"
#include "game/ui/LandscapeLayout.h"
#include "game/ui/PagedList.h"
#include "game/ui/BossBar.h"
#include "game/ui/PointerText.h"

namespace Client {

void RegisterUiTypes() {
    auto& r = Engine::TypeRegistry::Instance();
    // The names carry no namespace, though the classes come from Ui, Environment and Game. Two
    // classes of the same name in different namespaces would therefore ask for the same entry, so
    // a new class needs a name not yet in this list.
    r.AddComponent<Ui::ChooseWidget>("ChooseWidget");
    // A method is entered by string and member pointer together. Renaming the C++ method breaks
    // the build here, but changing the string does not, so whatever looks up the old string has to
    // be changed along with it.
    r.AddMethod<Ui::ChooseWidget>("OnClick", &Ui::ChooseWidget::OnClick);
    r.AddComponent<Ui::LevelLabel>("LevelLabel");
    r.AddComponent<Ui::HelpControllController>("HelpControllController");
    // The string matches the class name letter for letter, unusual spelling included; correcting
    // only one of the two would leave them apart.
    r.AddComponent<Ui::CoinPartilces>("CoinPartilces");
    r.AddComponent<Ui::CoinParticlesCollector>("CoinParticlesCollector");
    r.AddComponent<Ui::CoinWidget>("CoinWidget");
    r.AddComponent<Environment::Tree>("Tree");
    r.AddComponent<Environment::PhysicCoin>("PhysicCoin");
    r.AddComponent<Game::WinScreen>("WinScreen");
    r.AddComponent<Game::Win>("Win");
    r.AddComponent<Ui::PlayerElementsUpgradePopup>("PlayerElementsUpgradePopup");
    r.AddComponent<Ui::UpgradeSkillsPopup>("UpgradeSkillsPopup");
    // Open and Close take no arguments and only switch the popup's object on and off; the real
    // work follows in its OnActivate and OnDeactivate.
    r.AddMethod<Ui::UpgradeSkillsPopup>("Open", &Ui::UpgradeSkillsPopup::Open);
    r.AddMethod<Ui::UpgradeSkillsPopup>("Close", &Ui::UpgradeSkillsPopup::Close);
    r.AddComponent<Game::SkillsRouletteScreen>("SkillsRouletteScreen");
    r.AddComponent<Ui::ScrollView2>("ScrollView2");
    r.AddComponent<Ui::ElementChooseSlot>("ElementChooseSlot");
    r.AddComponent<Ui::PlayerElementsChoosePopup>("PlayerElementsChoosePopup");
    r.AddComponent<Ui::WorldTweenLabel>("WorldTweenLabel");
    r.AddComponent<Ui::CharacterIconsList>("CharacterIconsList");
    r.AddComponent<Ui::BounceAnimation>("BounceAnimation");
    r.AddComponent<Ui::RotateAnimation>("RotateAnimation");
    r.AddComponent<Ui::WaveHud>("WaveHud");
    r.AddComponent<Ui::TriggerHint>("TriggerHint");
    r.AddComponent<Ui::Reticle>("Reticle");
    r.AddComponent<Ui::WeaknessCard>("WeaknessCard");
    r.AddComponent<Ui::ThreatIndicators>("ThreatIndicators");
    r.AddComponent<Ui::ElementPinPopup>("ElementPinPopup");
    r.AddComponent<Ui::LandscapeLayout>("LandscapeLayout");
    r.AddComponent<Ui::PagedList>("PagedList");
    r.AddComponent<Ui::CastleUpgradesPopup>("CastleUpgradesPopup");
    r.AddComponent<Ui::BossBar>("BossBar");
    r.AddComponent<Ui::PointerText>("PointerText");
}

}  // namespace Client
