#include "game/flow/SaveProblemLabel.h"

#include "engine/core/SceneObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/flow/WrapText.h"

namespace Client::Game {

namespace {
constexpr std::size_t kLineLength = 48;  // characters that fit the label at its font size
}  // namespace

void SaveProblemLabel::OnCreate() { Show(Engine::KeyValueStore::Current().problem()); }

void SaveProblemLabel::OnUpdate() {
    const std::string& problem = Engine::KeyValueStore::Current().problem();
    if (problem != _shown) Show(problem);
}

void SaveProblemLabel::Show(const std::string& problem) {
    _shown = problem;
    auto* label = sceneObject()->GetComponent<Engine::Text>();
    if (!label) return;
    label->text(problem.empty() ? std::string() : WrapText("Progress will not be saved: " + problem, kLineLength));
}

}  // namespace Client::Game
