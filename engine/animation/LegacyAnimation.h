#pragma once
// Plays one of a list of clips on its object, by name, without a state machine. A clip that does
// not loop stops at its end and leaves its last values in place.
#include <string>
#include <vector>

#include "engine/animation/AnimationWorld.h"
#include "engine/animation/ClipPlayback.h"
#include "engine/core/Component.h"

namespace Engine {

class LegacyAnimation : public Component, public AnimationWorld::Animated {
public:
    void Reflect(Reflector& r) override;
    // Every clip must be set, and its track paths and event methods must exist here.
    std::string ValidateContent() const override;

    const std::vector<Ref<AnimationClip>>& clips() const { return _clips; }
    void AddClip(AnimationClip* clip) {
        if (clip) _clips.emplace_back(clip);
    }

    // Plays the first clip from its start; false when there is none.
    bool Play();
    // A clip matches by its asset path or by that path's file name without ".json"
    // ("assets/anim/flash.json" or "flash"). An unknown name logs a warning and returns false.
    bool Play(const std::string& clipName);
    void Stop();
    bool isPlaying() const { return _playback.running(); }
    // The clip playing or last played.
    AnimationClip* clip() const { return _playback.clip(); }

    void Advance(float dt, bool pose) override;
    Vec3 animatedPosition() const override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void Start(AnimationClip* clip);

    std::vector<Ref<AnimationClip>> _clips;
    bool _playAutomatically = false;  // plays the first clip each time the object becomes active
    ClipPlayback _playback;
};

}  // namespace Engine
