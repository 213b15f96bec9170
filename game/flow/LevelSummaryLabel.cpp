/*
 * Copies the current statistics summary into the Text on its own object, and leaves the label
 * alone while either is absent.
 */
#include "game/flow/LevelSummaryLabel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelStatistics.h"

namespace Client::Game {

void LevelSummaryLabel::OnUpdate() {
    auto* stats = LevelStatistics::Current();
    auto* label = sceneObject()->GetComponent<Engine::Text>();
    if (!stats || !label) return;
    std::string text = stats->SummaryText();
    if (text != label->text()) label->text(std::move(text));
}

}  // namespace Client::Game
