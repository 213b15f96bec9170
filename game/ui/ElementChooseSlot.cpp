/*
 * Answers the carousel's callbacks: selection swaps the background sprite, and movement sets scale
 * and opacity from the distance to the middle. An image reference that is empty just skips its
 * change.
 */
#include "game/ui/ElementChooseSlot.h"

#include "engine/core/Transform.h"

namespace Client::Ui {

void ElementChooseSlot::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_backgroundimage", _backgroundimage);
    Engine::Field(r, "_iconImage", _iconImage);
    Engine::Field(r, "_reloadImage", _reloadImage);
    Engine::Field(r, "_selectedSprite", _selectedSprite);
    Engine::Field(r, "_unselectedSprite", _unselectedSprite);
}

void ElementChooseSlot::OnSelected() {
    if (auto* image = _backgroundimage.get()) image->sprite(_selectedSprite);
}

void ElementChooseSlot::OnUnselected() {
    if (auto* image = _backgroundimage.get()) image->sprite(_unselectedSprite);
}

void ElementChooseSlot::OnMoved(float distanceToCenter) {
    // t is 1 in the middle and 0 at kFadeDistance. At 65 units it is 0.5, which gives scale 0.9
    // and opacity 0.75. Farther out than 130 it turns negative, so the lower limits rest on Lerp
    // clamping it.
    const float t = (kFadeDistance - distanceToCenter) / kFadeDistance;
    const float scale = Engine::Mathf::Lerp(0.8f, 1.0f, t);
    transform()->localScale(Engine::Vec3{scale, scale, scale});
    if (auto* image = _backgroundimage.get()) image->color({1, 1, 1, Engine::Mathf::Lerp(0.5f, 1.0f, t)});
}

void ElementChooseSlot::SetIcon(const std::string& sprite) {
    if (auto* image = _iconImage.get()) image->sprite(sprite);
}

void ElementChooseSlot::SetReloadImageAmount(float v) {
    if (auto* image = _reloadImage.get()) image->fillAmount(v);
}

}  // namespace Client::Ui
