/*
 * Plays clips from a list by handing them to a ClipPlayback and stopping it when a clip that does
 * not loop reaches its end. While active, the component is registered with AnimationWorld. Both
 * Play overloads go through Start, which binds the clip below this object's transform.
 */
#include "engine/animation/LegacyAnimation.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
bool ClipNamed(const AnimationClip& clip, const std::string& name) {
    return clip.path() == name || clip.name() == name;  // "assets/x/walk.json" or "walk"
}
}  // namespace

void LegacyAnimation::Reflect(Reflector& r) {
    Field(r, "clips", _clips);
    Field(r, "playAutomatically", _playAutomatically);
}

// Stops at the first bad entry; the null check must come first because CheckTargets takes a
// reference.
std::string LegacyAnimation::ValidateContent() const {
    for (std::size_t i = 0; i < _clips.size(); ++i) {
        const AnimationClip* clip = _clips[i].get();
        if (!clip) return "an AnimationClip asset at clips/" + std::to_string(i);
        if (std::string error = ClipPlayback::CheckTargets(*clip, *sceneObject()); !error.empty()) return error;
    }
    return {};
}

void LegacyAnimation::Start(AnimationClip* clip) {
    _playback.Start(clip, sceneObject() ? sceneObject()->transform() : nullptr);
}

bool LegacyAnimation::Play() {
    // Empty entries are skipped, so the first clip that is set plays.
    for (const auto& c : _clips)
        if (AnimationClip* clip = c.get()) {
            Start(clip);
            return true;
        }
    return false;
}

bool LegacyAnimation::Play(const std::string& clipName) {
    for (const auto& c : _clips)
        if (AnimationClip* clip = c.get(); clip && ClipNamed(*clip, clipName)) {
            Start(clip);
            return true;
        }
    Log::Warning("LegacyAnimation.Play: no clip \"" + clipName + "\" on \"" +
                 (sceneObject() ? sceneObject()->path() : std::string()) + "\"");
    return false;
}

void LegacyAnimation::Stop() { _playback.Stop(); }

Vec3 LegacyAnimation::animatedPosition() const { return transform()->position(); }

void LegacyAnimation::Advance(float dt, bool pose) {
    AnimationClip* clip = _playback.clip();
    if (!_playback.running() || !clip) return;
    _playback.Advance(dt, clip->loop, *this, pose);
    // An event may have started another clip during Advance. The comparison comes before
    // clip->loop is read, so the new clip is not judged by the old one's settings.
    if (_playback.running() && _playback.clip() == clip && !clip->loop && _playback.reachedEnd()) _playback.Stop();
}

void LegacyAnimation::OnActivate() {
    sceneObject()->world()->System<AnimationWorld>().Add(this);
    if (_playAutomatically) Play();
}

// The playback is not stopped: without automatic play it keeps its time and can continue after
// reactivation.
void LegacyAnimation::OnDeactivate() {
    if (auto* w = sceneObject()->world())
        if (auto* sys = w->FindSystem<AnimationWorld>()) sys->Remove(this);
}

}  // namespace Engine
