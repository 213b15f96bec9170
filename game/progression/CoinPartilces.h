#pragma once
// Pays rewards by animation: coin images fly from a start point to a coin target, and each one's
// share is reported through onCoinsAdd in the frame it arrives.
#include <array>
#include <functional>
#include <vector>

#include "engine/animation/FloatCurve.h"
#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/Camera.h"

namespace Client::Ui {

class CoinPartilces : public Engine::Component {
public:
    enum class Space {
        CameraCanvas = 0,  // the start is already a point of the interface camera's world
        World = 1,         // the start is a point of the 3D scene
    };

    struct Coin {
        Engine::Vec2 targetPosition;
        Engine::Ref<Engine::Transform> transform;
        int amount = 0;
        float time = 0;  // arrives at 1; starts below 0 to stagger the images
        Engine::Vec2 startPosition;
        int id = 0;
    };

    static constexpr Engine::Quat rotationIdentity = Engine::Quat::identity();

    CoinPartilces();

    // `amount` split over max(1, countCoins) images: the first carries the remainder, so 100 in 8
    // gives 16 then 12 seven times. `id` picks the image template and the target.
    void Play(Space space, Engine::Vec3 position, int amount, int countCoins, int id);

    // Callbacks get the coins that arrived in one frame; one per owner.
    void SubscribeCoinsAdd(const Engine::Object* owner, std::function<void(int)> callback);
    void UnsubscribeCoinsAdd(const Engine::Object* owner);

    int coinsInFlight() const { return static_cast<int>(_coinsMove.size()); }
    // Coins flying that have not yet been reported: already the player's, so a save counts them.
    int amountInFlight() const;
    void Reflect(Engine::Reflector& r) override;
    std::string ValidateContent() const override;

protected:
    void OnCreate() override;
    void OnLateUpdate() override { CoinsUpdate(); }

private:
    struct Listener {
        const Engine::Object* owner;
        std::function<void(int)> callback;
    };

    void CoinsInit();
    void CoinsAdd(const Coin& coin) { _coinsMove.push_back(coin); }
    void CoinsUpdate();
    void CoinsMoveUpdate(int& coinsAmount);
    // Points are kept in this component's local plane, so the flight is right wherever the
    // component is placed (a canvas scaled to the screen included).
    Engine::Vec2 ToLocal(Engine::Vec3 world) const;

    std::vector<Engine::Ref<Engine::Transform>> _templates;
    std::vector<Engine::Ref<Engine::Transform>> _targetPositions;
    Engine::FloatCurve _moveCurve;
    Engine::Ref<Engine::Camera> _uiCamera;
    Engine::Ref<Engine::Camera> _mainCamera;
    std::vector<Listener> _onCoinsAdd;
    std::vector<Coin> _coinsMove;
};

}  // namespace Client::Ui

template <>
struct Engine::EnumNames<Client::Ui::CoinPartilces::Space> {
    static constexpr std::array<EnumEntry, 2> entries{{{"CameraCanvas", 0}, {"World", 1}}};
};
