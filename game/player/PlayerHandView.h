#pragma once
// The first-person hand with the spell book: turns open/page/shot requests into animator
// parameters and lights the glow effect of the current element.
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/fx/ParticleEffect.h"
#include "game/progression/SkillConfig.h"

namespace Client::Playerr::Skills {
class SkillModel;
}

namespace Client::View {

class PlayerHandView : public Engine::Component {
public:
    struct SkillFx {
        Engine::Ref<Engine::ParticleEffect> fx;
        Engine::Ref<Playerr::Skills::SkillConfig> attachedSkill;
        void Reflect(Engine::Reflector& r);
    };

    // The pages' object is shown exactly while the book is open.
    void bookIsOpen(bool value);
    void SwipeLeft();
    void SwipeRight();
    void ShotTrigger();
    // Plays the glow of every entry attached to the element's asset and stops all the others.
    void SetGlowFx(const Playerr::Skills::SkillModel* skill);

    std::vector<SkillFx>& skillFxs() { return _skillFxs; }

    void Reflect(Engine::Reflector& r) override;
    std::string ValidateContent() const override;

private:
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::Animator> _pagesAnimator;
    std::vector<SkillFx> _skillFxs;
};

}  // namespace Client::View
