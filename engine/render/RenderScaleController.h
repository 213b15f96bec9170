#pragma once
// The automatic render scale: watches how long frames take and picks the fraction of the screen's
// resolution the 3D view is drawn at (the interface always draws at full resolution). Frames are
// judged in windows of kWindowFrames: when more than a tenth of a window's frames run over the
// budget, the scale drops a step; when even the slowest nine tenths would fit the budget with room
// to spare at the next step up (drawing cost taken as growing with the pixels), for kRaiseWindows
// windows in a row, it rises a step. Quick to drop, slow to rise, and a steady load does not make
// it swing: rising needs the slow frames under 85% of the budget at the higher scale, dropping
// needs them over it. A drop that does not pay (the next window's slow frames not at least
// kPayRatio of the ones that caused it: the frames are not bound by the pixels, or drawing at a
// lower scale costs as much as it saves) is undone, and the scale then holds there for
// kHoldWindows windows before it tries again. The scale stays within [kMinPercent, kMaxPercent].
#include <array>

namespace Engine {

class RenderScaleController {
public:
    static constexpr int kMinPercent = 50, kMaxPercent = 100, kStepPercent = 10;
    static constexpr int kWindowFrames = 20;
    static constexpr int kRaiseWindows = 3;
    static constexpr float kRaiseRoom = 0.85f;
    static constexpr float kPayRatio = 0.9f;
    static constexpr int kHoldWindows = 30;

    explicit RenderScaleController(float budgetMilliseconds = 1000.0f / 60);

    // One frame's time (its work and drawing) at the current scale. Returns the scale for the
    // next frames, as a fraction (0.5 to 1).
    float Frame(float milliseconds);
    float scale() const { return static_cast<float>(_percent) / 100.0f; }
    int percent() const { return _percent; }
    // Starts over at that scale (e.g. the fixed one the player had chosen), snapped to a step.
    void Reset(int percent = kMaxPercent);

private:
    void Judge();

    float _budget;
    int _percent = kMaxPercent;
    std::array<float, kWindowFrames> _window{};
    int _count = 0;
    int _roomyWindows = 0;
    float _slowBeforeDrop = -1;  // the slow frame of the window that caused the last drop, until judged
    int _holdWindows = 0;        // windows left before a drop is tried again
};

}  // namespace Engine
