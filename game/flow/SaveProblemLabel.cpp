/*
 * Mirrors the store's problem text onto a banner, remembering the last text in `_shown` so that
 * the poll in each frame rewrites the label only after a change.
 */
#include "game/flow/SaveProblemLabel.h"

#include "engine/content/Reflector.h"
#include "engine/store/KeyValueStore.h"
#include "game/services/WrapText.h"

namespace Client::Game {

namespace {
constexpr std::size_t kLineLength = 48;  // characters that fit the banner at its font size
}  // namespace

void SaveProblemLabel::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_banner", _banner);
    Engine::Field(r, "_label", _label);
}

std::string SaveProblemLabel::ValidateContent() const {
    return _banner && _label ? std::string() : std::string("a _banner object and its _label");
}

// Called without comparing: an empty problem equals the initial `_shown`, so OnUpdate alone would
// never hide a banner that starts out visible.
void SaveProblemLabel::OnCreate() { Show(Engine::KeyValueStore::Current().problem()); }

void SaveProblemLabel::OnUpdate() {
    const std::string& problem = Engine::KeyValueStore::Current().problem();
    if (problem != _shown) Show(problem);
}

void SaveProblemLabel::Show(const std::string& problem) {
    // Keeps the raw text, since OnUpdate compares it with the store's unwrapped one.
    _shown = problem;
    if (auto* label = _label.get())
        label->text(problem.empty() ? std::string() : WrapText("Progress will not be saved: " + problem, kLineLength));
    if (auto* banner = _banner.get()) banner->SetActive(!problem.empty());
}

}  // namespace Client::Game
