#pragma once
// Marks at the screen's edge for the enemies the player cannot see: every living enemy whose body
// lies outside the view (the attackers at the foot of the door are the usual case) gets an arrow on
// the edge, on the line from the screen's centre towards it, coloured by whether the current
// weapon's element hurts it. Enemies in view get none. The marks of the enemies striking the door
// swell for a moment at every blow the door takes; marks that would cover each other are spread
// along their edge.
#include <string>
#include <vector>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectOffset.h"

namespace Engine {
class Camera;
}
namespace Client::Game {
class Enemy;
}

namespace Client::Ui {

class ThreatIndicators : public Engine::Component {
public:
    struct Shown {
        Engine::Ref<Game::Enemy> enemy;
        std::string templatePath;  // the enemy's template, or its name when it has none
        Engine::Vec2 edge;         // the mark's centre in screen pixels, x right, y up from the bottom-left
        bool hurts = true;         // whether the current weapon's element hurts the enemy
        bool striking = false;     // it stands at the door, striking it
    };
    static constexpr float kPulseSeconds = 0.25f;
    static constexpr float kPulseScale = 1.35f;
    // Marks closer than this many of their widths are moved apart along their edge.
    static constexpr float kSpacing = 0.9f;

    // The marks of the last frame; empty while switched off.
    const std::vector<Shown>& shown() const { return _shown; }

    void Reflect(Engine::Reflector& r) override;
    std::string ValidateContent() const override;

protected:
    void OnDeactivate() override;
    // After the enemies and the view moved this frame.
    void OnLateUpdate() override;

private:
    // Places the next free mark (made from the template when the pool runs out) for one enemy.
    void Show(Game::Enemy& enemy, const Engine::Camera& camera, const Engine::Object* source, float strikeScale);
    void HideFrom(std::size_t first);
    // Moves each mark that would cover an earlier one along its edge, so that every threat shows.
    void Spread();

    Engine::TemplateRef _indicatorTemplate;
    // From each screen edge to a mark's centre, in the canvas's units: wider where the heads-up
    // display sits, so that marks stay clear of the weapon slots and the castle bar.
    Engine::RectOffset _edgeMargins{70, 70, 70, 70};
    Engine::Color _hurtsColor{1, 0.32f, 0.32f, 1};
    Engine::Color _immuneColor{0.62f, 0.62f, 0.62f, 1};
    std::vector<Engine::Ref<Engine::SceneObject>> _marks;
    std::vector<Shown> _shown;
    std::vector<Shown> _lent;  // the frame before's, emptied into _shown
    Engine::Mat4 _view, _projection;  // the camera's, made once a frame for every mark
    std::vector<std::size_t> _order;  // reused by Spread
    float _scale = 1;                                  // the canvas's, this frame
    float _left = 0, _right = 0, _bottom = 0, _top = 0;  // the box of the marks' centres, in pixels
    int _seenBlows = -1;  // the castle's blow count last frame; -1 before the first look
    float _pulseLeft = 0;
};

}  // namespace Client::Ui
