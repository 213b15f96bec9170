/*
 * Polls the castle each frame and copies its health and blow count to the bar, so the castle needs
 * no knowledge of any display. OnCreate finds both objects and notes the fill's own colour,
 * OnActivate forgets what an earlier showing left behind, and OnUpdate fades the flash before it
 * looks at the health. When the castle or the bar is not there, the frame passes without drawing.
 */
#include "game/battlefield/CastleHealthBarController.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/SharedObject.h"

namespace Client::Game {

void CastleHealthBarController::OnCreate() {
    auto* injector = sceneObject()->GetComponentInParent<SharedObject>();
    if (!injector) {
        Engine::Log::Error("CastleHealthBarController needs a SharedObject on its object or above: " +
                           sceneObject()->path());
        return;
    }
    _castle.reset(injector->GetExternalLink<Castle>());
    try {
        _castleHealthBar.reset(injector->GetExternalLink<Engine::SceneObject>(kBarLinkName));
    } catch (const std::out_of_range&) {
        Engine::Log::Error(std::string("no scene object is registered as \"") + kBarLinkName + "\"");
    }
    // Read before a flash can tint the fill; a later read could take a half-white colour for the
    // authored one.
    if (auto* fill = this->fill()) _fillColor = fill->color();
}

void CastleHealthBarController::OnActivate() {
    // Makes the next update redraw even if the health is what it was before hiding.
    _cache = -1;
    _flashLeft = 0;
    if (auto* fill = this->fill()) fill->color(_fillColor);
    if (auto* castle = _castle.get()) _seenBlows = castle->blows();
}

Engine::Image* CastleHealthBarController::fill() const {
    Engine::SceneObject* bar = _castleHealthBar.get();
    return bar && bar->childCount() > 0 ? bar->GetChild(0)->GetComponent<Engine::Image>() : nullptr;
}

void CastleHealthBarController::Flash() {
    Castle* castle = _castle.get();
    Engine::Image* fill = this->fill();
    if (!castle || !fill) return;
    if (castle->blows() != _seenBlows) {
        _seenBlows = castle->blows();
        _flashLeft = kFlashSeconds;
    } else if (_flashLeft > 0) {
        _flashLeft -= Engine::Time::deltaTime();
    }
    // With 0.125 s left of 0.25, t is 0.5, halfway between the colours. A remainder below zero
    // gives t = 0, so the fade ends exactly on the authored colour.
    float t = _flashLeft > 0 ? _flashLeft / kFlashSeconds : 0;
    fill->color(Engine::Lerp(_fillColor, kFlashColor, t));
}

void CastleHealthBarController::OnUpdate() {
    // Ahead of the early returns below: a flash must go on fading in frames where the health stays
    // the same.
    Flash();
    Castle* castle = _castle.get();
    Engine::SceneObject* bar = _castleHealthBar.get();
    if (!castle || !bar) return;
    const Health& health = castle->health();
    if (health.max() <= 0) return;  // no fraction to show (content refuses such a castle)
    int c = health.current();
    if (c == _cache) return;
    _cache = c;
    bar->SetActive(c != 0);
    float fraction = static_cast<float>(c) / static_cast<float>(health.max());
    if (auto* fill = this->fill()) fill->fillAmount(fraction);
    if (auto* label = bar->childCount() > 1 ? bar->GetChild(1)->GetComponent<Engine::Text>() : nullptr) {
        // Rounded up, so a castle with any health left never reads 0%. Integer maths keeps 1/3
        // at 34% and 2/2 at exactly 100%.
        long long num = static_cast<long long>(c) * 100, den = health.max();
        long long q = num / den;
        // Division truncates towards zero, so only a positive quotient needs the step up: 1 of 300
        // gives 100 / 300 = 0 with a remainder, hence 1%.
        if (num % den != 0 && ((num > 0) == (den > 0))) ++q;
        label->text(std::to_string(q) + "%");
    }
}

}  // namespace Client::Game
