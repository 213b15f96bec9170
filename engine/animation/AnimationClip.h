#pragma once
// A keyed animation of an object and its children (local position, rotation as Euler degrees,
// scale; linear between keys), with events that call a named method on the animated object's
// components as playback passes their time.
//
//   {"type": "AnimationClip", "length": 1, "loop": true,
//    "tracks": [{"path": "Arm", "property": "LocalRotation",
//                "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [40, 0, 0]}]}],
//    "events": [{"time": 0.4, "method": "OnAnimAttack"}]}
#include <string>
#include <vector>

#include "engine/animation/AnimationTypes.h"

namespace Engine {

class AnimationClip : public Asset {
public:
    struct Key {
        float time = 0;
        Vec3 value;
        void Reflect(Reflector& r);
    };
    struct Track {
        std::string path;  // below the animated object ("a/b"); empty for the object itself
        ClipProperty property = ClipProperty::LocalPosition;
        std::vector<Key> keys;  // ascending time, at least one
        void Reflect(Reflector& r);
        // Clamped to the first and last key outside them.
        Vec3 Sample(float time) const;
    };
    struct Event {
        float time = 0;
        std::string method;  // registered with TypeRegistry::AddMethod
        void Reflect(Reflector& r);
    };

    float length = 1;   // seconds, above 0
    bool loop = false;  // how the legacy player plays it; controller states carry their own flag
    std::vector<Track> tracks;
    std::vector<Event> events;  // ascending time within [0, length]

    void Reflect(Reflector& r) override;
};

}  // namespace Engine
