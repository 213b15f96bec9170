/*
 * Writes the chosen defeat tip into the text component of its own object on each activation, or
 * clears it when no level statistics exist.
 */
#include "game/flow/DefeatTipLabel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/flow/DefeatTip.h"
#include "game/services/LevelStatistics.h"

namespace Client::Game {

void DefeatTipLabel::OnActivate() {
    auto* stats = LevelStatistics::Current();
    auto* label = sceneObject()->GetComponent<Engine::Text>();
    if (!label) return;
    label->text(stats ? std::string(ChooseDefeatTip(DefeatFigures::Of(*stats)).text) : std::string());
}

}  // namespace Client::Game
