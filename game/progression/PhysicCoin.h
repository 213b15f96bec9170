#pragma once
// A coin thrown out of a broken tree: a rigid body that falls and rolls; half a second after it comes
// to rest it becomes a flying coin image that pays its reward into the wallet.
#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"

namespace Client::Ui {
class CoinPartilces;
}

namespace Client::Environment {

class PhysicCoin : public Engine::Component {
public:
    static constexpr float kFlightDelay = 0.5f;
    // The coin flight's target of the battlefield coins.
    static constexpr int kCoinTargetId = 1;

    Engine::Vec3 velocity() const;
    void velocity(Engine::Vec3 value);
    int reward() const { return _reward; }
    bool isActive() const { return _isActive; }

    void Reflect(Engine::Reflector& r) override;
    std::string ValidateContent() const override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnUpdate() override;

private:
    // Hands the reward to the coin flight and removes the coin.
    void Destroy();

    Engine::Ref<Engine::Rigidbody> _rigidbody;
    int _reward = 10;
    Engine::Ref<Ui::CoinPartilces> _coinPartilces;
    bool _isActive = false;
};

}  // namespace Client::Environment
