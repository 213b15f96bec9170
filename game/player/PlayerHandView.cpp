/*
 * Drives two animators, one for the hand and one for the book's pages, and the particle glow of
 * the current element. Gestures are one-shot triggers, while the open book is a lasting flag. Each
 * animator is tested separately, so one can be missing and the other still plays.
 */
#include "game/player/PlayerHandView.h"

#include "engine/core/SceneObject.h"
#include "game/progression/SkillModel.h"

namespace Client::View {

using namespace Engine;

void PlayerHandView::SkillFx::Reflect(Reflector& r) {
    Field(r, "fx", fx);
    Field(r, "attachedSkill", attachedSkill);
}

void PlayerHandView::Reflect(Reflector& r) {
    Field(r, "_animator", _animator);
    Field(r, "_pagesAnimator", _pagesAnimator);
    Field(r, "skillFxs", _skillFxs);
}

std::string PlayerHandView::ValidateContent() const {
    if (!_animator || !_pagesAnimator) return "an _animator and a _pagesAnimator";
    return {};
}

void PlayerHandView::bookIsOpen(bool value) {
    if (auto* hand = _animator.get()) hand->SetBool("book-open", value);
    // Closing hides the whole pages object, not just its animation.
    if (auto* pages = _pagesAnimator.get()) pages->sceneObject()->SetActive(value);
}

void PlayerHandView::SwipeLeft() {
    // Hand and pages are triggered in the same call so that they move together.
    if (auto* hand = _animator.get()) hand->SetTrigger("change-page");
    if (auto* pages = _pagesAnimator.get()) pages->SetTrigger("change");
}

// The book turns the same way in both directions.
void PlayerHandView::SwipeRight() { SwipeLeft(); }

void PlayerHandView::ShotTrigger() {
    if (auto* hand = _animator.get()) hand->SetTrigger("shot");
}

void PlayerHandView::SetGlowFx(const Playerr::Skills::SkillModel* skill) {
    // No skill, or a skill without a config, matches no entry, so all glows stop.
    const Playerr::Skills::SkillConfig* config = skill ? skill->config() : nullptr;
    for (auto& entry : _skillFxs) {
        ParticleEffect* fx = entry.fx.get();
        if (!fx) continue;
        // Entries match by config asset identity. The loop visits the whole list, so the previous
        // element's glow stops in the same call that starts the new one.
        if (config && entry.attachedSkill.get() == config)
            fx->Play();
        else
            fx->Stop();
    }
}

}  // namespace Client::View
