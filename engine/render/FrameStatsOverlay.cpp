#include "engine/render/FrameStatsOverlay.h"

#include <imgui.h>

#include "engine/content/Reflector.h"
#include "engine/core/World.h"
#include "engine/debugui/DebugUi.h"
#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

void FrameStatsOverlay::Reflect(Reflector& r) {
    Field(r, "visible", _visible);
    Field(r, "toggleKey", _toggleKey, [](const std::string& k) { return k.empty() || IsKeyName(k); },
          "a key name such as \"F6\", or empty for none");
}

void FrameStatsOverlay::OnActivate() {
    // The window goes away with this component; adding it once is enough.
    if (!_window) _window = DebugUi::Get().AddWindow(this, [this] { DrawWindow(); });
}

void FrameStatsOverlay::OnUpdate() {
    if (!_toggleKey.empty() && Input::Get().keyPressedThisFrame(_toggleKey)) _visible = !_visible;
}

void FrameStatsOverlay::DrawWindow() {
    auto* render = World::Current().FindSystem<RenderSystem>();
    if (!render) return;
    const RenderSystem::Stats& s = render->stats();
    // Smoothed so the figure can be read while it changes every frame.
    _averageMs = _averageMs <= 0 ? s.frameMilliseconds : _averageMs * 0.95f + s.frameMilliseconds * 0.05f;
    if (!_visible) return;
    // At the left edge below the top bar, where the game keeps no buttons; it only shows figures, so
    // it takes no input and a press on it is the game's.
    ImGui::SetNextWindowPos(ImVec2(8, ImGui::GetIO().DisplaySize.y * 0.3f), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.6f);
    ImGui::Begin("Frame", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing |
                                       ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoTitleBar);
    ImGui::Text("frame %.2f ms (avg %.2f)", s.frameMilliseconds, _averageMs);
    ImGui::Text("draw calls %d", s.drawCalls);
    ImGui::Text("objects %d", s.objects);
    ImGui::End();
}

}  // namespace Engine
