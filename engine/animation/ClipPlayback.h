#pragma once
// One clip playing on one animated object: its clock, the transforms its tracks drive, and the
// events it calls on the object's components. Shared by Animator and LegacyAnimation.
// A track path names an object below the animated one ("Arm/Hand"), or a bone of the skinned mesh
// on such an object: the path to that object, then the bone's name ("Body/ArmL"; "ArmL" alone for a
// bone of a mesh on the animated object itself). An object of that name wins over a bone.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Engine {

class SceneObject;

class ClipPlayback {
public:
    // Starts at time 0 with the tracks bound below `root` (paths are looked up now). A null clip
    // still runs a one-second clock, so that a state without a clip can have an exit time.
    void Start(AnimationClip* clip, Transform* root);
    void Stop();
    bool running() const { return _running; }
    AnimationClip* clip() const { return _clip.get(); }
    float length() const;
    float time() const { return _time; }
    // Clip lengths since Start, counting loops (1.5 = halfway through the second pass); a clip that
    // does not loop stops at 1.
    float normalizedTime() const { return static_cast<float>(_loops) + _time / length(); }
    bool reachedEnd() const { return _time >= length(); }

    // Moves the clock by `dt` seconds, calls the events it passes (once per pass, also across the
    // loop point) on the components of `owner`'s object, then writes the track values when `pose`.
    // An event that stops or restarts this playback, or deactivates `owner`, drops the rest of the step.
    void Advance(float dt, bool loop, const Component& owner, bool pose = true);

    // Empty when every track path names an object or a bone below `object` and some component of
    // `object` has each event's method; else what was expected.
    static std::string CheckTargets(const AnimationClip& clip, const SceneObject& object);

private:
    // False when an event call ended this step.
    bool FireEvents(float from, float to, bool includeEnd, bool loop, const Component& owner, std::uint64_t serial);
    void WriteTracks();

    Ref<AnimationClip> _clip;
    // What a track drives: a Transform (bone -1) or a bone of a SkinnedMeshRenderer.
    struct Target {
        Ref<Object> object;  // empty when the track's path is missing
        int bone = -1;
    };
    std::vector<Target> _targets;  // one per track
    float _time = 0;
    int _loops = 0;
    bool _running = false;
    std::uint64_t _serial = 0;  // bumped by Start and Stop
};

}  // namespace Engine
