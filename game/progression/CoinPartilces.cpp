/*
 * Splits a reward into flying images and reports each share on arrival. Play turns the start and
 * target into this component's local plane and queues one entry per image; the late update then
 * advances the entries, removes those that have arrived and hands their sum to the listeners. The
 * queue holds the money as well as the picture: a share counts as in flight from Play until the
 * update that reports it.
 */
#include "game/progression/CoinPartilces.h"

#include <algorithm>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Saturating.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Client::Ui {

CoinPartilces::CoinPartilces() {
    // Straight and even unless content shapes it.
    _moveCurve.keys = {{0, 0, 1, 1}, {1, 1, 1, 1}};
}

void CoinPartilces::OnCreate() {
    // A camera set by content is kept; the main camera is just the fallback.
    if (!_mainCamera) _mainCamera.reset(Engine::Camera::main());
    CoinsInit();
}

void CoinPartilces::CoinsInit() {
    _coinsMove.clear();
    _coinsMove.reserve(64);
}

Engine::Vec2 CoinPartilces::ToLocal(Engine::Vec3 world) const {
    Engine::Vec3 p = transform()->InverseTransformPoint(world);
    return {p.x, p.y};
}

void CoinPartilces::Play(Space space, Engine::Vec3 position, int amount, int countCoins, int id) {
    // The two lists are filled separately by content, so the id has to fit both before either is
    // indexed.
    if (id < 0 || id >= static_cast<int>(_templates.size()) || id >= static_cast<int>(_targetPositions.size())) {
        Engine::Log::Error("CoinPartilces.Play(unknownTarget=" + std::to_string(id) + ")");
        return;
    }
    Engine::Transform* templ = _templates[id].get();
    Engine::Transform* target = _targetPositions[id].get();
    if (!templ || !target) return;

    int count = std::max(1, countCoins);
    Engine::Vec3 p = position;
    if (space == Space::World) {
        // The player's camera may come up after this component in a scene load.
        if (!_mainCamera) _mainCamera.reset(Engine::Camera::main());
        // Through the screen: the 3D point's place on it now, as a point of the interface world.
        // No interface camera means a screen-space canvas, whose world units are screen pixels.
        Engine::Vec3 screen = _mainCamera ? _mainCamera->WorldToScreenPoint(position) : position;
        p = _uiCamera ? _uiCamera->ScreenToWorldPoint(screen) : screen;
    }
    // Integer division leaves a remainder for the first image. 3 coins in 5 images give per = 0
    // and first = 3, so one image carries everything and the other four fly with 0; the shares
    // still add up to 3.
    int per = amount / count;
    int first = std::max(0, amount - (count - 1) * per);
    Engine::Vec3 targetWorld = target->position();
    Engine::Vec2 targetLocal = ToLocal({targetWorld.x, targetWorld.y, 0});

    for (int i = 0; i < count; ++i) {
        Engine::Vec2 offset = Engine::Random::insideUnitCircle() * 0.5f;
        Engine::Vec3 start{p.x + offset.x, p.y + offset.y, 0};
        Engine::SceneObject* image =
            Engine::Instantiate(*templ->sceneObject(), start, rotationIdentity, transform());
        if (!image) continue;
        image->SetActive(true);  // templates usually wait inactive in the scene
        Engine::Vec2 startLocal = ToLocal(start);
        image->transform()->localPosition({startLocal.x, startLocal.y, 0});
        // Each image's clock starts 0.025 behind the one before: with 8 images the last begins at
        // -0.175 and arrives after 1.175 of summed frame time.
        CoinsAdd({targetLocal, image->transform(), i == 0 ? first : per, -0.025f * i, startLocal, id});
    }
}

int CoinPartilces::amountInFlight() const {
    int n = 0;
    for (auto& c : _coinsMove) n = Engine::SaturatingAdd(n, c.amount);
    return n;
}

void CoinPartilces::SubscribeCoinsAdd(const Engine::Object* owner, std::function<void(int)> callback) {
    // Removing the owner's old entry first keeps one callback per owner, so subscribing twice does
    // not pay the same coins twice.
    UnsubscribeCoinsAdd(owner);
    _onCoinsAdd.push_back({owner, std::move(callback)});
}

void CoinPartilces::UnsubscribeCoinsAdd(const Engine::Object* owner) {
    std::erase_if(_onCoinsAdd, [owner](const Listener& l) { return l.owner == owner; });
}

void CoinPartilces::CoinsUpdate() {
    int total = 0;
    // The sum is complete and the arrived entries are gone before a listener runs, so a listener
    // that calls Play does not disturb the loop over the queue.
    CoinsMoveUpdate(total);
    if (total <= 0) return;
    for (std::size_t i = 0; i < _onCoinsAdd.size(); ++i) _onCoinsAdd[i].callback(total);
}

void CoinPartilces::CoinsMoveUpdate(int& coinsAmount) {
    float dt = Engine::Time::deltaTime();
    coinsAmount = 0;
    std::size_t index = 0;
    while (index < _coinsMove.size()) {
        Coin& coin = _coinsMove[index];
        coin.time += dt;
        // The clamp keeps the image on the line between start and target even where the curve
        // leaves 0 to 1.
        float k = Engine::Mathf::Clamp01(_moveCurve.Evaluate(coin.time));
        Engine::Transform* image = coin.transform.get();
        if (image)
            image->localPosition({coin.startPosition.x + (coin.targetPosition.x - coin.startPosition.x) * k,
                                  coin.startPosition.y + (coin.targetPosition.y - coin.startPosition.y) * k, 0});
        if (coin.time >= 1) {
            // Added whether or not the image still exists: an image destroyed in mid-flight does
            // not cost the player its share.
            coinsAmount = Engine::SaturatingAdd(coinsAmount, coin.amount);
            if (image) Engine::Destroy(image->sceneObject());
            // Swap with the last: no shifting, and the same index is looked at again.
            coin = _coinsMove.back();
            _coinsMove.pop_back();
            continue;
        }
        ++index;
    }
}

void CoinPartilces::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_templates", _templates);
    Engine::Field(r, "_targetPositions", _targetPositions);
    Engine::Field(r, "_moveCurve", _moveCurve);
    Engine::Field(r, "_uiCamera", _uiCamera);
    Engine::Field(r, "_mainCamera", _mainCamera);
}

// The returned text names what content has to supply; an empty string means nothing is missing.
std::string CoinPartilces::ValidateContent() const {
    for (auto& t : _templates)
        if (!t) return "an image template for every target id";
    for (auto& t : _targetPositions)
        if (!t) return "a target transform for every target id";
    return {};
}

}  // namespace Client::Ui
