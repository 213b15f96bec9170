#include "game/battlefield/WorldTweenLabel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/content/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/SharedObject.h"

namespace Client::Ui {

namespace {
// The labels alive now; a label leaves the list when it goes inactive, before it is destroyed.
std::vector<WorldTweenLabel*>& Shown() {
    static std::vector<WorldTweenLabel*> labels;
    return labels;
}
// The advance of a digit of the game's font, in font sizes.
constexpr float kCharWidth = 0.65f;

bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
}  // namespace

void WorldTweenLabel::Reflect(Engine::Reflector& r) { Engine::Field(r, "_label", _label); }

void WorldTweenLabel::OnCreate() {
    Engine::Camera* camera = nullptr;
    if (auto* injector = sceneObject()->GetComponent<SharedObject>()) camera = injector->GetExternalLink<Engine::Camera>();
    // A scene that does not publish its camera still has a main one.
    _camera.reset(camera ? camera : Engine::Camera::main());
    Engine::Destroy(sceneObject(), kLifetime);
}

void WorldTweenLabel::OnActivate() { Shown().push_back(this); }

void WorldTweenLabel::OnDeactivate() {
    auto& shown = Shown();
    if (auto it = std::find(shown.begin(), shown.end(), this); it != shown.end()) {
        *it = shown.back();
        shown.pop_back();
    }
}

void WorldTweenLabel::OnLateUpdate() {
    if (auto* camera = _camera.get()) transform()->rotation(camera->transform()->rotation());
}

void WorldTweenLabel::SetText(const std::string& text) {
    if (auto* label = _label.get()) label->text(text);
}

void WorldTweenLabel::Show(const std::string& text, Engine::Color color, int fontSize) {
    if (auto* label = _label.get()) {
        label->text(text);
        label->color(color);
        label->fontSize(fontSize);
    }
    KeepReadableSize();
    StepClearOfOthers();
}

void WorldTweenLabel::KeepReadableSize() {
    auto* camera = _camera.get();
    auto* label = _label.get();
    const float height = ScreenRect().height;
    if (!camera || !label || height <= 0) return;
    const Engine::Vec2 screen = camera->pixelSize();
    const float perSize = std::sqrt(screen.x * screen.y) * static_cast<float>(label->fontSize()) / kShareFontSize;
    const float wanted = std::max(std::clamp(height, perSize * kFarShare, perSize * kNearShare), kMinPixels);
    if (wanted != height) transform()->localScale(transform()->localScale() * (wanted / height));
}

Engine::Rect WorldTweenLabel::ScreenRect() const {
    auto* camera = _camera.get();
    auto* label = _label.get();
    if (!camera || !label) return {};
    const Engine::Vec3 at = transform()->position();
    const Engine::Vec3 centre = camera->WorldToScreenPoint(at);
    if (centre.z <= 0) return {};
    // Pixels per metre at the label's distance, read off the projection of one metre up the view.
    const float perMetre = std::fabs(camera->WorldToScreenPoint(at + camera->transform()->up()).y - centre.y);
    const float metresPerUnit = transform()->lossyScale().y;
    const float height = static_cast<float>(label->fontSize()) * metresPerUnit * perMetre;
    const float width = height * kCharWidth * static_cast<float>(std::max<std::size_t>(label->text().size(), 1));
    return {centre.x - width / 2, centre.y - height / 2, width, height};
}

void WorldTweenLabel::StepClearOfOthers() {
    auto* camera = _camera.get();
    if (!camera) return;
    const Engine::Vec3 up = camera->transform()->up();
    // Each step clears one label by moving up past it, so the loop ends; the bound guards a camera
    // that projects nothing sensible.
    for (std::size_t step = 0; step < 4 * Shown().size() + 1; ++step) {
        const Engine::Rect mine = ScreenRect();
        if (mine.height <= 0) return;
        const WorldTweenLabel* blocking = nullptr;
        for (auto* other : Shown())
            if (other != this && other->_camera.get() == camera && Overlap(mine, other->ScreenRect())) blocking = other;
        if (!blocking) return;
        const Engine::Vec3 at = transform()->position();
        const float upPixels = camera->WorldToScreenPoint(at + up).y - camera->WorldToScreenPoint(at).y;
        if (std::fabs(upPixels) < 1e-4f) return;
        const Engine::Rect other = blocking->ScreenRect();
        // Screen y may grow up or down the view: clear the other label on the side that is up.
        const float pixels = upPixels > 0 ? other.y + other.height - mine.y + kGap : mine.y + mine.height - other.y + kGap;
        transform()->position(at + up * (pixels / std::fabs(upPixels)));
    }
}

}  // namespace Client::Ui
