/*
 * Spins a row of image slots through shuffled icons and reports which ones it stopped on. The
 * whole result is fixed before the first step: one order of indices is shuffled, adjusted for the
 * pin, shown step by step and then handed to SettledOn. The slot formula in the spin and the
 * positions in SettledOn therefore have to change together.
 */
#include "game/progression/SkillsRouletteScreen.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "framework/ListExtension.h"
#include "game/progression/PinnedElement.h"

namespace Client::Game {

void SkillsRouletteScreen::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_slots", _slots);
    Engine::Field(r, "_rouletteSpeedCurve", _rouletteSpeedCurve);
}

Engine::SceneObject* SkillsRouletteScreen::FindElement(const std::string& name) const {
    return sceneObject()->Find(name);
}

void SkillsRouletteScreen::PlayRoulleteAnimation(std::vector<std::string> sprites, Callback onComplete) {
    StartRoutine(RouletteIconsAnimation(std::move(sprites), _rouletteSpeedCurve, std::move(onComplete)));
}

std::vector<int> SkillsRouletteScreen::ShuffledOrder(int n) {
    // A negative n would turn into a huge size in the cast, so it counts as 0.
    std::vector<int> order(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
    Tamsel::ListExtension::Shuffle(order);
    return order;
}

std::vector<int> SkillsRouletteScreen::SettledOn(const std::vector<int>& order) {
    const int n = static_cast<int>(order.size());
    std::vector<int> result;
    // With n = 4 the last step is i = 19, so slots 0, 1 and 2 show entries 19 % 4 = 3, then 0,
    // then 1.
    for (int position : {n - 1, 0, 1}) {
        // With fewer than three entries a position would repeat or not exist: each element is named once.
        bool taken = position < 0 || position >= n ||
                     std::find(result.begin(), result.end(), order[static_cast<std::size_t>(position)]) != result.end();
        if (!taken) result.push_back(order[static_cast<std::size_t>(position)]);
    }
    return result;
}

// The parameters are taken by value because the routine outlives the call that starts it.
Engine::Routine SkillsRouletteScreen::RouletteIconsAnimation(std::vector<std::string> sprites, Engine::FloatCurve curve,
                                                             Callback onComplete, int pinned) {
    const int n = static_cast<int>(sprites.size());
    // The shuffle runs over indices rather than icons, so two elements with the same icon stay apart.
    std::vector<int> order = ShuffledOrder(n);
    // Done before the first step so that the icons shown and the reported result share one order.
    PinnedElement::IncludeIn(order, pinned);
    // With no sprites this is 0, so the loop's remainder and division by zero are never reached.
    const int steps = kTurns * n;
    for (int i = 0; i < steps; ++i) {
        for (int j = 0; j < slotCount(); ++j)
            if (Engine::Image* slot = GetSlot(j))
                slot->sprite(sprites[static_cast<std::size_t>(order[static_cast<std::size_t>((j + i) % n)])]);
        co_await Engine::WaitSeconds{curve.Evaluate(static_cast<float>(i) / static_cast<float>(steps))};
    }
    if (onComplete) onComplete(SettledOn(order));
}

}  // namespace Client::Game
