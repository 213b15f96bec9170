/*
 * Rebuilds the summary each frame, wraps it if a limit is set and compares the result with what
 * the label already holds.
 */
#include "game/flow/LevelSummaryLabel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/services/LevelStatistics.h"
#include "game/services/WrapText.h"

namespace Client::Game {

void LevelSummaryLabel::Reflect(Engine::Reflector& r) {
    // Negative lengths are rejected as content, which is also what keeps the cast to std::size_t
    // in OnUpdate from turning into a huge limit.
    Engine::Field(r, "_lineLength", _lineLength, [](int v) { return v >= 0; }, "a line length of 0 (no limit) or more");
}

void LevelSummaryLabel::OnUpdate() {
    auto* stats = LevelStatistics::Current();
    auto* label = sceneObject()->GetComponent<Engine::Text>();
    if (!stats || !label) return;
    std::string text = stats->SummaryText();
    if (_lineLength > 0) text = WrapText(text, static_cast<std::size_t>(_lineLength));
    // The comparison comes after wrapping, because the label holds the wrapped text; comparing the
    // raw summary would rewrite it every frame once a line breaks.
    if (text != label->text()) label->text(std::move(text));
}

}  // namespace Client::Game
