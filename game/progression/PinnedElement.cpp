/*
 * Keeps the pinned element's name in the store and works it into a spin. The name is turned into
 * an index among the open elements at the time of asking, and that index is what IncludeIn looks
 * for in the spin's order. Pinning and clearing flush the store at once.
 */
#include "game/progression/PinnedElement.h"

#include <algorithm>

#include "engine/store/KeyValueStore.h"
#include "game/services/SaveKeys.h"
#include "game/progression/PlayerModel.h"
#include "game/progression/SkillModel.h"

namespace Client {

std::string PinnedElement::Name() { return Engine::KeyValueStore::Current().GetString(SaveKeys::kPinnedElement); }

void PinnedElement::Pin(const std::string& element) {
    auto& store = Engine::KeyValueStore::Current();
    store.SetString(SaveKeys::kPinnedElement, element);
    store.Flush();
}

void PinnedElement::Clear() {
    auto& store = Engine::KeyValueStore::Current();
    store.DeleteKey(SaveKeys::kPinnedElement);
    store.Flush();
}

int PinnedElement::IndexAmongOpen(const Playerr::PlayerModel& model) {
    const std::string pinned = Name();
    if (pinned.empty()) return -1;
    for (int i = 0; i < model.openSkillsCount(); ++i)
        if (auto* skill = model.GetSkill(i); skill && skill->name() == pinned) return i;
    return -1;
}

void PinnedElement::IncludeIn(std::vector<int>& order, int pinned) {
    const int n = static_cast<int>(order.size());
    auto at = std::find(order.begin(), order.end(), pinned);
    if (pinned < 0 || at == order.end() || n < 3) return;
    const int position = static_cast<int>(at - order.begin());
    // The spin settles on positions n - 1, 0 and 1.
    if (position == n - 1 || position == 0 || position == 1) return;
    // With six entries the drawn positions are 5, 0 and 1, so a pin at 3 changes places with
    // order[0]. A swap keeps every element in the order exactly once.
    std::swap(*at, order[0]);
}

}  // namespace Client
