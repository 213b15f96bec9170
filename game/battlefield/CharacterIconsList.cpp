/*
 * Keeps a row of icons facing the camera, large enough to read, and known to the weakness card.
 * Each late update copies the camera's rotation, sets the scale from the distance and any running
 * pulse, and then checks whether the row has come into view. AddIcon fills the list of elements
 * that the announcement draws on, so a row without icons is not announced.
 */
#include "game/battlefield/CharacterIconsList.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/SharedLink.h"
#include "game/battlefield/WeaknessCard.h"

namespace Client::Ui {

void CharacterIconsList::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_iconTemplate", _iconTemplate);
    Engine::Field(r, "_iconHeight", _iconHeight);
    Engine::Field(r, "_baseScale", _baseScale);
    Engine::Field(r, "_minPixelHeight", _minPixelHeight);
}

void CharacterIconsList::OnCreate() {
    _camera.reset(Engine::Camera::main());
    if (auto* camera = _camera.get()) _cameraTransform.reset(camera->transform());
}

void CharacterIconsList::OnActivate() {
    if (auto* canvas = sceneObject()->GetComponent<Engine::Canvas>()) canvas->worldCamera(_camera.get());
}

void CharacterIconsList::OnLateUpdate() {
    if (auto* t = _cameraTransform.get()) transform()->rotation(t->rotation());
    KeepReadable();
    AnnounceWhenInView();
}

// Projects the point and a second one a metre along the camera's own up, then measures the pixels
// between them, so a tilted camera does not shorten the result.
float CharacterIconsList::PixelsPerMetre(Engine::Vec3 position) const {
    auto* camera = _camera.get();
    auto* eye = _cameraTransform.get();
    if (!camera || !eye) return 0;
    Engine::Vec3 a = camera->WorldToScreenPoint(position);
    if (a.z <= camera->nearClipPlane()) return 0;
    Engine::Vec3 b = camera->WorldToScreenPoint(position + eye->up());
    return std::abs(b.y - a.y);
}

float CharacterIconsList::iconPixelHeight() const {
    return _iconHeight * transform()->lossyScale().y * PixelsPerMetre(transform()->position());
}

void CharacterIconsList::KeepReadable() {
    const float perMetre = PixelsPerMetre(transform()->position());
    float world = _baseScale;
    // At 50 pixels per metre the floor is 34 / (56 * 50) = 0.0121, above the base 0.01, so the row
    // grows; at 100 it is 0.0061 and the base holds.
    if (perMetre > 0) world = std::max(world, _minPixelHeight / (_iconHeight * perMetre));
    float parentScale = 1;
    // Divided out below so that an enemy's own scale does not resize its icons; the lower bound
    // avoids dividing by zero.
    if (auto* parent = transform()->parent()) parentScale = std::max(parent->lossyScale().y, 1e-6f);
    const float local = world / parentScale * PulseScale();
    transform()->localScale({local, local, local});
}

float CharacterIconsList::PulseScale() {
    if (_pulseStart < 0) return 1;
    const float t = static_cast<float>(Engine::World::Current().time() - _pulseStart) / kPulseSeconds;
    if (t >= 1) {
        _pulseStart = -1;
        return 1;
    }
    // Half a sine wave: 1 at the start, 1.6 midway, and 1 again at the end.
    return 1 + 0.6f * std::sin(3.14159265f * t);
}

void CharacterIconsList::Pulse() { _pulseStart = Engine::World::Current().time(); }

void CharacterIconsList::AnnounceWhenInView() {
    if (_announced || _elements.empty()) return;
    auto* camera = _camera.get();
    if (!camera) return;
    Engine::Vec3 v = camera->WorldToViewportPoint(transform()->position());
    if (v.z <= camera->nearClipPlane() || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) return;
    // Set before the card is looked up, so the row makes one attempt, whether or not a card is
    // there.
    _announced = true;
    auto* card = SharedLink::GetLink<WeaknessCard>();
    auto* enemy = transform()->parent();
    if (card && enemy) card->Meet(_elements.front(), _firstSprite, enemy->sceneObject()->name());
}

void CharacterIconsList::AddIcon(const std::string& sprite, const std::string& element) {
    // Kept in step with _elements.front(), the pair that the card is given.
    if (_elements.empty()) _firstSprite = sprite;
    _elements.push_back(element);
    if (!_iconTemplate) return;
    Engine::SceneObject* icon = Engine::Instantiate(_iconTemplate, transform());
    if (!icon) return;
    icon->transform()->localPosition({});
    icon->transform()->localRotation(Engine::Quat::identity());
    if (auto* badge = icon->GetComponent<Engine::Image>(); badge && !element.empty())
        badge->sprite("icons/" + element + "_badge");
    if (icon->childCount() > 0)
        if (auto* image = icon->GetChild(0)->GetComponent<Engine::Image>()) image->sprite(sprite);
    // The empty check also protects element[0]; toupper needs the unsigned cast because a negative
    // char is outside its range.
    if (icon->childCount() > 1 && !element.empty())
        if (auto* letter = icon->GetChild(1)->GetComponentInChildren<Engine::Text>())
            letter->text(std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(element[0])))));
}

// Leaves _announced alone: a row that was already seen stays quiet when it is filled again.
void CharacterIconsList::Clear() {
    _elements.clear();
    for (int i = sceneObject()->childCount() - 1; i >= 0; --i) Engine::Destroy(sceneObject()->GetChild(i));
}

}  // namespace Client::Ui
