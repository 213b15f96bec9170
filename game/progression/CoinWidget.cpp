/*
 * Gets the wallet from a SharedObject found through the parents, then compares its amount with
 * _cached in each late update; activation sets _cached to -1, so a wallet of 0 or more is written
 * out afresh.
 */
#include "game/progression/CoinWidget.h"

#include <string>

#include "engine/content/Reflector.h"
#include "engine/core/SceneObject.h"
#include "framework/SharedObject.h"

namespace Client::Ui {

void CoinWidget::OnCreate() {
    if (auto* injector = sceneObject()->GetComponentInParent<SharedObject>())
        _money.reset(injector->GetExternalLink<Client::Money>());
}

void CoinWidget::OnLateUpdate() {
    Client::Money* money = _money.get();
    Engine::Text* label = _label.get();
    if (!money || !label || money->amount() == _cached) return;
    _cached = money->amount();
    label->text(std::to_string(_cached));
}

void CoinWidget::Reflect(Engine::Reflector& r) { Engine::Field(r, "_label", _label); }

}  // namespace Client::Ui
