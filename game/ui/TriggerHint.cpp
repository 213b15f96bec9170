/*
 * Watches for pointer presses and, at the first press made with a weapon whose current level fires
 * differently, puts up a short text panel for a few seconds. OnUpdate does the work each frame: it
 * first ages a panel that is up, then on a press passes the current weapon's skill to Take, which
 * decides whether there is news and records it in the key-value store. Show writes the text and
 * restarts the timer.
 */
#include "game/ui/TriggerHint.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "framework/SharedObject.h"
#include "game/services/SaveKeys.h"
#include "game/player/WeaponStats.h"

namespace Client::Ui {

// The store keeps the highest level told per skill name, 0 when none was. With 3 stored, a call at
// level 3 returns empty, while a change of trigger at level 6 passes since 3 < 6.
std::string TriggerHint::Take(const Playerr::Skills::SkillModel& skill) {
    const auto* element = skill.config();
    if (!element || !PlayerWeapon::WeaponStats::TriggerChangesAt(*element, skill.levelIndex())) return {};
    auto& store = Engine::KeyValueStore::Current();
    const std::string key = SaveKeys::TriggerHint(skill.name());
    // The level told of, not a flag: a later change of trigger at a higher level is news again.
    if (store.GetInt(key, 0) >= skill.levelNumber()) return {};
    // Written as the hint is handed out, so a second call at the same level returns empty: the
    // caller must show what it gets.
    store.SetInt(key, skill.levelNumber());
    auto stats = PlayerWeapon::WeaponStats::OfLevel(*element, skill.levelIndex());
    return stats ? stats->TriggerText() : std::string();
}

// Without a SharedObject above it _player stays null, and OnUpdate then stops at its null check.
void TriggerHint::OnCreate() {
    if (auto* injector = sceneObject()->GetComponentInParent<SharedObject>())
        _player.reset(injector->GetExternalLink<Playerr::Player>());
}

void TriggerHint::OnActivate() { Show(false); }

// Visibility is read from the panel itself, so there is no separate flag to keep in step; an
// object without children counts as hidden.
bool TriggerHint::shown() const {
    auto* o = sceneObject();
    return o->childCount() > 0 && o->GetChild(0)->activeSelf();
}

// Both directions reset _shownFor, so a hint that replaces one still up gets its full time.
void TriggerHint::Show(bool on) {
    auto* o = sceneObject();
    if (o->childCount() == 0) return;
    Engine::SceneObject* panel = o->GetChild(0);
    if (on)
        if (auto* label = panel->Find("Label"))
            if (auto* t = label->GetComponent<Engine::Text>()) t->text(_text);
    panel->SetActive(on);
    _shownFor = 0;
}

void TriggerHint::OnUpdate() {
    // The && adds the frame's time only while the panel is up.
    if (shown() && (_shownFor += Engine::Time::deltaTime()) >= kShowSeconds) Show(false);
    if (!Engine::Input::Get().pointerPressedThisFrame()) return;
    auto* player = _player.get();
    if (!player) return;
    auto& weapons = player->weaponContainer();
    if (auto* skill = weapons.GetCurrentWeaponSkill()) {
        std::string hint = Take(*skill);
        // A press without news leaves a hint that is already up alone, with its text and its
        // remaining time.
        if (hint.empty()) return;
        _text = std::move(hint);
        Show(true);
    }
}

}  // namespace Client::Ui
