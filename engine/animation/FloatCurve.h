#pragma once
// A keyed float curve (time, value, in and out tangents), Hermite between keys and flat outside
// them. A record: use it as a field of components and assets, or as a FloatCurve asset file.
//
//   "_moveCurve": {"keys": [{"time": 0, "value": 0, "outTangent": 2}, {"time": 1, "value": 1}]}
#include <vector>

#include "engine/content/Reflector.h"

namespace Engine {

struct FloatCurve {
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;   // slope arriving at the key, value per second
        float outTangent = 0;  // slope leaving the key
        void Reflect(Reflector& r);
    };

    std::vector<Key> keys;  // ascending time; authored "keys" with no key fail to load

    // Before the first key: its value; after the last: its value. An empty curve gives 0.
    float Evaluate(float time) const;
    void Reflect(Reflector& r);
};

}  // namespace Engine
