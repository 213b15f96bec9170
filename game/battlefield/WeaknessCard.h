#pragma once
// The card that explains a resistant enemy the first time a save meets one ("Only FIRE hurts this
// knight"): the battle is paused while it shows and a tap closes it. Shown once per save.
#include <string>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Client::Ui {

class WeaknessCard : public Engine::Component {
public:
    // "Only FIRE hurts this knight", from the element's name ("fire") and the enemy's ("Knight").
    static std::string Explanation(const std::string& element, const std::string& enemyName);

    // An enemy hurt only by `element` (its icon `sprite`) came into view; shows the card unless this
    // save has seen it or the battle is already held (then a later enemy shows it).
    void Meet(const std::string& element, const std::string& sprite, const std::string& enemyName);

    void Reflect(Engine::Reflector& r) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    Engine::Ref<Engine::SceneObject> _card;
    Engine::Ref<Engine::Text> _label;
    Engine::Ref<Engine::Image> _badge;
    Engine::Ref<Engine::Image> _icon;
    Engine::Ref<Engine::Text> _letter;
};

}  // namespace Client::Ui
