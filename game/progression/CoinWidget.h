#pragma once
// Shows the wallet's coin count, rewriting the label only when the count changed.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/progression/Money.h"

namespace Client::Ui {

class CoinWidget : public Engine::Component {
public:
    void Reflect(Engine::Reflector& r) override;
    std::string ValidateContent() const override { return _label ? "" : "a label for the coin count"; }

protected:
    void OnCreate() override;
    void OnActivate() override { _cached = -1; }
    void OnLateUpdate() override;

private:
    Engine::Ref<Engine::Text> _label;
    Engine::Ref<Client::Money> _money;
    int _cached = -1;
};

}  // namespace Client::Ui
