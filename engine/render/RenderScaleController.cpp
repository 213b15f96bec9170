/*
 * Gathers frame times into a fixed window and, when it fills, decides whether the render scale
 * moves by one step. Frame stores and counts; Judge empties the window and works with what
 * outlives it: the roomy streak, the slow frame behind a drop and the hold. Reset clears all of
 * these, so no earlier verdict carries into a new starting scale.
 */
#include "engine/render/RenderScaleController.h"

#include <algorithm>
#include <cmath>

namespace Engine {

RenderScaleController::RenderScaleController(float budgetMilliseconds) : _budget(budgetMilliseconds) {}

void RenderScaleController::Reset(int percent) {
    percent = std::clamp(percent, kMinPercent, kMaxPercent);
    // Rounds to the nearest step, halves upward: 74 gives 50 + 29 / 10 * 10 = 70, and 75 gives 80.
    _percent = kMinPercent + (percent - kMinPercent + kStepPercent / 2) / kStepPercent * kStepPercent;
    _count = 0;
    _roomyWindows = 0;
    _slowBeforeDrop = -1;
    _holdWindows = 0;
}

float RenderScaleController::Frame(float milliseconds) {
    // A frame of no measurable length or a broken clock says nothing.
    if (std::isfinite(milliseconds) && milliseconds >= 0) {
        _window[static_cast<std::size_t>(_count++)] = milliseconds;
        if (_count == kWindowFrames) Judge();
    }
    return scale();
}

void RenderScaleController::Judge() {
    _count = 0;
    // The slowest frame once the slowest tenth is left out.
    constexpr int kSkip = kWindowFrames / 10;
    // Of 20 frames kSkip leaves out 2, so this places index 17 of the sorted order.
    std::nth_element(_window.begin(), _window.end() - 1 - kSkip, _window.end());
    const float slow = *(_window.end() - 1 - kSkip);
    if (_slowBeforeDrop >= 0) {
        const bool paid = slow <= kPayRatio * _slowBeforeDrop;
        _slowBeforeDrop = -1;
        if (!paid) {
            _percent = std::min(_percent + kStepPercent, kMaxPercent);
            _holdWindows = kHoldWindows;
            _roomyWindows = 0;
            return;
        }
    }
    const bool held = _holdWindows > 0;
    if (held) --_holdWindows;
    if (slow > _budget) {
        _roomyWindows = 0;
        if (held || _percent <= kMinPercent) return;
        _percent -= kStepPercent;
        _slowBeforeDrop = slow;
        return;
    }
    if (_percent >= kMaxPercent) return;
    const float grow = static_cast<float>(_percent + kStepPercent) / static_cast<float>(_percent);
    // Pixels grow with the square of the scale: from 50 to 60 percent, 1.2 * 1.2 = 1.44 times the
    // cost.
    if (slow * grow * grow < kRaiseRoom * _budget) {
        if (++_roomyWindows >= kRaiseWindows) {
            _roomyWindows = 0;
            _percent = std::min(_percent + kStepPercent, kMaxPercent);
        }
    } else {
        _roomyWindows = 0;
    }
}

}  // namespace Engine
