#pragma once
// A float curve authored as its own asset file ({"type": "FloatCurve", "keys": [...]}), for curves
// that several objects share.
#include "engine/animation/FloatCurve.h"

namespace Engine {

class FloatCurveAsset : public Asset {
public:
    FloatCurve curve;

    float Evaluate(float time) const { return curve.Evaluate(time); }
    void Reflect(Reflector& r) override { curve.Reflect(r); }
};

}  // namespace Engine
