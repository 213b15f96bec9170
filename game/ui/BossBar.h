#pragma once
// The boss's own bar at the top of the battle screen: its title (with "ENRAGED" in its second
// phase) over a fill of the health it has left. Shown while a boss lives, hidden otherwise.
#include <string>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Client::Ui {

class BossBar : public Engine::Component {
public:
    bool shown() const;
    float fill() const;
    std::string title() const;

    void Reflect(Engine::Reflector& r) override;

protected:
    void OnActivate() override;
    void OnLateUpdate() override;

private:
    void Redraw();

    Engine::Ref<Engine::SceneObject> _panel;  // shown and hidden as a whole
    Engine::Ref<Engine::Image> _fill;
    Engine::Ref<Engine::Text> _titleLabel;
    Engine::Color _rageColor{1, 0.35f, 0.1f, 1};
    Engine::Color _fillColor{0.6f, 0.1f, 0.75f, 1};  // the authored colour, read at activation
    // What is on screen: the fill in thousandths, -1 when hidden.
    int _shownFill = -2;
    bool _shownRage = false;
};

}  // namespace Client::Ui
