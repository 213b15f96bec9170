#pragma once
// The immediate-mode debug interface pass (Dear ImGui), run in the drawing step of every frame,
// headless too: windows registered by game code are built there, fed by the primary pointer and the
// keys of Input. Without a window the pass still runs; drawing its output is the window renderer's
// part (SetRenderer).
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/FrameSystem.h"

namespace Engine {

class Component;

class DebugUi : public FrameSystem {
public:
    using WindowId = std::uint64_t;

    DebugUi();
    ~DebugUi() override;

    // The debug interface of the running world.
    static DebugUi& Get();

    // `draw` runs in every pass while `owner` is active, where ImGui calls are valid (Begin/End, widgets).
    // The window goes away with its owner. A Begin left open or an exception thrown by `draw` is
    // cleaned up and logged; the pass goes on.
    WindowId AddWindow(Component* owner, std::function<void()> draw);
    void RemoveWindow(WindowId id);

    // Called at the end of each pass, with the pass's draw data ready (ImGui::GetDrawData()).
    void SetRenderer(std::function<void()> render);
    // Makes the pass's ImGui context current, creating it first (renderer backends need it to start).
    void MakeCurrent();
    // The pointer is over a debug window or held by one of its widgets.
    bool wantsPointer() const;
    std::uint64_t passCount() const;

    void Draw(World& world) override;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
