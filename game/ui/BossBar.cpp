/*
 * Polls the first boss on every late update and mirrors it in the panel, the fill and the title.
 * Redraw remembers what it last showed and touches the widgets only when the rounded health or the
 * phase differs; activation resets that memory.
 */
#include "game/ui/BossBar.h"

#include <cmath>

#include "game/battlefield/BossEnemy.h"

namespace Client::Ui {

using Engine::Field;

void BossBar::Reflect(Engine::Reflector& r) {
    Field(r, "_panel", _panel);
    Field(r, "_fill", _fill);
    Field(r, "_titleLabel", _titleLabel);
    Field(r, "_rageColor", _rageColor);
}

void BossBar::OnActivate() {
    if (auto* fill = _fill.get()) _fillColor = fill->color();
    // -2 stands for neither a hidden bar nor a health value, so the Redraw below cannot return
    // early.
    _shownFill = -2;
    Redraw();
}

void BossBar::OnLateUpdate() { Redraw(); }

bool BossBar::shown() const {
    auto* panel = _panel.get();
    return panel && panel->activeSelf();
}

float BossBar::fill() const { return _fill ? _fill->fillAmount() : 0; }

std::string BossBar::title() const { return _titleLabel ? _titleLabel->text() : std::string(); }

void BossBar::Redraw() {
    Game::BossEnemy* boss = Game::BossEnemy::First();
    // A health fraction of 0.4567 becomes 457, shown as 0.457; changes that round to the same
    // thousandth cause no redraw.
    const int fill = boss ? static_cast<int>(std::lround(boss->healthFraction() * 1000)) : -1;
    const bool rage = boss && boss->phaseTwo();
    if (fill == _shownFill && rage == _shownRage) return;
    _shownFill = fill;
    _shownRage = rage;
    if (auto* panel = _panel.get()) panel->SetActive(boss != nullptr);
    if (!boss) return;
    if (auto* image = _fill.get()) {
        image->fillAmount(static_cast<float>(fill) / 1000.0f);
        image->color(rage ? _rageColor : _fillColor);
    }
    if (auto* label = _titleLabel.get()) label->text(rage ? boss->title() + "  ENRAGED" : boss->title());
}

}  // namespace Client::Ui
