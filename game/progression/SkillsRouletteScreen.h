#pragma once
// The roulette's view: a row of image slots that the spin runs the element icons through, slowing
// along the speed curve, and the "StartButton" child shown once it settles.
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/FloatCurve.h"
#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

namespace Client::Game {

class SkillsRouletteScreen : public Engine::Component {
public:
    using Callback = std::function<void(std::vector<int>)>;
    static constexpr int kTurns = 5;

    // The child found by a name or a path of child names; null when there is none.
    Engine::SceneObject* FindElement(const std::string& name) const;
    // Starts the spin on this screen with its own curve.
    void PlayRoulleteAnimation(std::vector<std::string> sprites, Callback onComplete);
    // The spin: 5 turns of n steps for n sprites, slot j showing entry (j + step) mod n of a shuffled
    // order and pausing curve(step / 5n) seconds after each step; then `onComplete` gets the indices
    // into `sprites` of the icons left in slots 0, 1 and 2, which include `pinned` when it is one of
    // them (-1: no pin). Stops, without calling, when the screen goes inactive.
    Engine::Routine RouletteIconsAnimation(std::vector<std::string> sprites, Engine::FloatCurve curve,
                                           Callback onComplete, int pinned = -1);

    // The order a spin runs through: the indices 0 .. n-1 shuffled (n random draws).
    static std::vector<int> ShuffledOrder(int n);
    // The indices the spin settles on for that order: the last entry, then the first, then the
    // second (what slots 0, 1 and 2 show after the last step); fewer when there are fewer entries.
    static std::vector<int> SettledOn(const std::vector<int>& order);

    const Engine::FloatCurve& rouletteSpeedCurve() const { return _rouletteSpeedCurve; }
    int slotCount() const { return static_cast<int>(_slots.size()); }
    Engine::Image* GetSlot(int i) const { return _slots[static_cast<std::size_t>(i)].get(); }

    void Reflect(Engine::Reflector& r) override;

private:
    std::vector<Engine::Ref<Engine::Image>> _slots;
    Engine::FloatCurve _rouletteSpeedCurve;
};

}  // namespace Client::Game
