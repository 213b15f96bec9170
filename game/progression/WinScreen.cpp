/*
 * Writes the victory data into the screen's widgets, skipping those that are not assigned.
 * SetProgressBarAmount keeps the bar, the icon's fill and the percent label in step, and the
 * ProgressBar routine calls it once a frame with _time as its progress.
 */
#include "game/progression/WinScreen.h"

#include <cmath>

#include "engine/content/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Client::Game {

void WinScreen::SetRewardText(const std::string& v) {
    if (auto* label = rewardLabel.get()) label->text(v);
}

void WinScreen::SetState(int id) {
    if (auto* s = _state1.get()) s->SetActive(id == 0);
    if (auto* s = _state2.get()) s->SetActive(id == 1);
}

Engine::Vec3 WinScreen::GetRewardPoint() const {
    // Without a marker the screen's own position serves as the reward point.
    if (auto* p = _rewardPoint.get()) return p->position();
    return transform()->position();
}

void WinScreen::SetElementName(const std::string& name) {
    if (auto* label = _elementNameLabel.get()) label->text(name);
}

void WinScreen::SetElementSprite(const std::string& sprite) {
    if (auto* image = _elementIconImage.get()) image->sprite(sprite);
    // The background takes the same sprite but is not touched by SetProgressBarAmount, so the icon
    // fills up over a complete copy of itself.
    if (auto* image = _elementIconBackgroundImage.get()) image->sprite(sprite);
}

// Expects a fraction: 0.5 fills half and reads 50%, while 0.125 gives 12.5 and reads 12%.
void WinScreen::SetProgressBarAmount(float value) {
    if (auto* image = _progressBarAmountImage.get()) image->fillAmount(value);
    if (auto* image = _elementIconImage.get()) image->fillAmount(value);
    // Nearest integer, a half to the even one (the default rounding mode).
    if (auto* label = _progressBarLabel.get())
        label->text(std::to_string(static_cast<long>(std::nearbyint(value * 100.0f))) + "%");
}

void WinScreen::PlayProgressBar(float from, float to) { StartRoutine(ProgressBar(from, to)); }

Engine::Routine WinScreen::ProgressBar(float from, float to) {
    // Reset so that a replay starts from the beginning.
    _time = 0;
    for (;;) {
        // A frame of 0.03 s adds 0.03 / 1.5 = 0.02. Time advances before drawing, so the first
        // value shown can already lie past `from`.
        _time += Engine::Time::deltaTime() / kProgressBarSeconds;
        // The end value itself at the end, not a lerp that may miss it by a rounding step.
        SetProgressBarAmount(_time >= 1 ? to : Engine::Mathf::Lerp(from, to, _time));
        co_await Engine::WaitFrame{};
        // Tested after the wait, so the routine lasts one more frame once `to` is set.
        if (_time >= 1) break;
    }
}

void WinScreen::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "rewardLabel", rewardLabel);
    Engine::Field(r, "_progressBarLabel", _progressBarLabel);
    Engine::Field(r, "_progressBarAmountImage", _progressBarAmountImage);
    Engine::Field(r, "_elementIconImage", _elementIconImage);
    Engine::Field(r, "_elementIconBackgroundImage", _elementIconBackgroundImage);
    Engine::Field(r, "_elementNameLabel", _elementNameLabel);
    Engine::Field(r, "_rewardPoint", _rewardPoint);
    Engine::Field(r, "_nextButton", _nextButton);
    Engine::Field(r, "_state1", _state1);
    Engine::Field(r, "_state2", _state2);
}

}  // namespace Client::Game
