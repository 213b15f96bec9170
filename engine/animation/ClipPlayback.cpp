/*
 * Plays an animation clip against a hierarchy by keeping a clock, calling the events that the
 * clock passes and writing sampled track values. Start resolves the track paths once into
 * _targets, which runs parallel to the clip's tracks, and Advance then works from those bindings.
 * A step first moves through time window by window in FireEvents, and WriteTracks poses the
 * targets at the final time. Event methods may call back into this object, so Start and Stop bump
 * _serial, and a step that sees a changed serial gives up without touching the clock again.
 */
#include "engine/animation/ClipPlayback.h"

#include <climits>
#include <cmath>
#include <exception>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Saturating.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/SkinnedMeshRenderer.h"

namespace Engine {

namespace {
// A long frame over a very short looping clip replays its events at most this many times.
constexpr int kMaxPassesPerStep = 16;

Transform* FindObject(Transform* root, const std::string& path) {
    return path.empty() ? root : root->Find(path);
}

// The object is null when nothing matched. A bone of -1 means that the object is a Transform,
// while 0 or more means a SkinnedMeshRenderer; WriteTracks picks its cast by this.
struct Found {
    Object* object = nullptr;
    int bone = -1;
};

// Tries the whole path as an object first, then splits off the last part as a bone name.
// "Body/ArmL" without such an object looks for bone "ArmL" on the renderer of "Body"; plain "ArmL"
// leaves an empty object path, so the renderer is sought on the root itself.
Found FindTarget(Transform* root, const std::string& path) {
    if (Transform* t = FindObject(root, path)) return {t, -1};
    const std::size_t slash = path.rfind('/');
    const std::string objectPath = slash == std::string::npos ? std::string() : path.substr(0, slash);
    Transform* owner = FindObject(root, objectPath);
    if (!owner) return {};
    auto* skin = owner->sceneObject()->GetComponent<SkinnedMeshRenderer>();
    if (!skin) return {};
    const int bone = skin->FindBone(slash == std::string::npos ? path : std::string_view(path).substr(slash + 1));
    return bone >= 0 ? Found{skin, bone} : Found{};
}
}  // namespace

void ClipPlayback::Start(AnimationClip* clip, Transform* root) {
    // Tells a step that is still inside an event call that its clip and times are no longer
    // current.
    ++_serial;
    _clip.reset(clip);
    _time = 0;
    _loops = 0;
    _running = true;
    _targets.clear();
    // With no clip or no root nothing is bound, but _running is already set, so the clock still
    // runs.
    if (!clip || !root) return;
    for (const auto& track : clip->tracks) {
        const Found found = FindTarget(root, track.path);
        // A path that was not found is stored as an empty target too, because WriteTracks pairs
        // targets and tracks by index.
        _targets.push_back({Ref<Object>(found.object), found.bone});
    }
}

// Clip, time and bindings stay as they are, so clip() and normalizedTime() still answer after a
// stop.
void ClipPlayback::Stop() {
    ++_serial;
    _running = false;
}

// The result is above zero even for a missing clip or a length of 0, so normalizedTime() can
// divide by it and the loop in Advance makes progress with each pass.
float ClipPlayback::length() const {
    const AnimationClip* c = _clip.get();
    return c && c->length > 0 ? c->length : 1.0f;
}

void ClipPlayback::Advance(float dt, bool loop, const Component& owner, bool pose) {
    if (!_running) return;
    // Taken before any event runs, so that FireEvents can tell whether a called method started or
    // stopped this playback.
    const std::uint64_t serial = _serial;
    const float len = length();
    // A step of zero moves nothing and fires nothing, yet still writes the pose at the current
    // time.
    if (dt > 0) {
        float from = _time;
        float to = _time + dt;
        if (!loop) {
            // Once the clock rests at the end, this keeps the closing events from firing again on
            // later steps.
            if (from < len) {
                const bool end = to >= len;
                if (end) to = len;
                // On false the clock must be left alone: a restart inside the event has already
                // set _time to 0.
                if (!FireEvents(from, to, end, false, owner, serial)) return;
            }
            _time = std::min(to, len);
        } else if (to < len) {
            if (!FireEvents(from, to, false, true, owner, serial)) return;
            _time = to;
        } else {
            // Finishes the current pass, then carries the rest over. With length 1, time 0.8 and
            // dt 0.5, the windows are 0.8 to 1 and 0 to 0.3; _loops grows by one and _time becomes
            // 0.3.
            if (!FireEvents(from, len, false, true, owner, serial)) return;
            to -= len;
            _loops = SaturatingAdd(_loops, 1);
            for (int pass = 0; to >= len; ++pass) {
                // With length 0.1 and 2.05 seconds left, 16 passes fire their events; the
                // remaining 0.45 then adds 4 loops without events and leaves 0.05.
                if (pass == kMaxPassesPerStep) {
                    // A huge step over a tiny clip skips more passes than an int holds: the count
                    // stops at the int limit (exit times compare against it, nothing else).
                    const double skipped = std::floor(static_cast<double>(to) / len);
                    // The comparison is made in double before the cast, since converting a value
                    // beyond the int range is undefined.
                    _loops = skipped >= static_cast<double>(INT_MAX - _loops) ? INT_MAX
                                                                             : _loops + static_cast<int>(skipped);
                    to = std::fmod(to, len);
                    break;
                }
                if (!FireEvents(0, len, false, true, owner, serial)) return;
                to -= len;
                _loops = SaturatingAdd(_loops, 1);
            }
            if (!FireEvents(0, to, false, true, owner, serial)) return;
            _time = to;
        }
    }
    if (pose) WriteTracks();
}

// Fires the events in the window from `from` up to but not including `to`, unless includeEnd is
// set. Within one window they run in the clip's list order. Without a clip it returns true, so the
// clock goes on.
bool ClipPlayback::FireEvents(float from, float to, bool includeEnd, bool loop, const Component& owner,
                              std::uint64_t serial) {
    const AnimationClip* clip = _clip.get();
    if (!clip || clip->events.empty()) return true;
    const auto& registry = TypeRegistry::Instance();
    for (std::size_t i = 0; i < clip->events.size(); ++i) {
        const AnimationClip::Event& ev = clip->events[i];
        // In a looping clip the end is the same moment as the start of the next pass.
        const float t = loop && ev.time >= clip->length ? 0.0f : ev.time;
        // The half-open window keeps an event on the border of two steps from firing twice: with
        // steps 0 to 0.5 and 0.5 to 1, an event at 0.5 belongs to the second.
        if (t < from || t > to || (t == to && !includeEnd)) continue;
        SceneObject* object = owner.sceneObject();
        // By index: a called method may add components.
        for (std::size_t c = 0; c < object->components().size(); ++c) {
            Component* target = object->components()[c].get();
            if (!target->isActive() || target->destroyRequested()) continue;
            // The search does not stop at the first match; each active component that has the
            // method gets the call.
            const TypeRegistry::Method* method = registry.FindMethod(*target, ev.method);
            if (!method) continue;
            try {
                (*method)(*target, nullptr);
            } catch (const std::exception& e) {
                // An exception is logged and goes no further, so the other components and events
                // still get their turn.
                Log::Error("animation event " + ev.method + " on \"" + object->path() + "\": " + e.what());
            }
            // Checked after each call, before the loops go on with a clip that the method may have
            // replaced.
            if (_serial != serial || !owner.isActive()) return false;
        }
    }
    return true;
}

void ClipPlayback::WriteTracks() {
    const AnimationClip* clip = _clip.get();
    if (!clip) return;
    // Values are written only when they change, so a clip at rest does not mark transforms moved.
    for (std::size_t i = 0; i < _targets.size() && i < clip->tracks.size(); ++i) {
        Object* target = _targets[i].object.get();
        if (!target) continue;
        const AnimationClip::Track& track = clip->tracks[i];
        const Vec3 v = track.Sample(_time);
        if (_targets[i].bone >= 0) {
            // The cast holds because FindTarget gives a bone index of 0 or more only together with
            // a renderer.
            auto* skin = static_cast<SkinnedMeshRenderer*>(target);
            // The renderer may have been given another mesh since Start.
            if (_targets[i].bone >= skin->boneCount()) continue;
            const SkinnedMeshRenderer::BonePose& now = skin->bonePose(_targets[i].bone);
            // Starts from the current pose, so tracks for position, rotation and scale of the same
            // bone add to each other instead of resetting the other parts.
            SkinnedMeshRenderer::BonePose pose = now;
            switch (track.property) {
                case ClipProperty::LocalPosition: pose.position = v; break;
                case ClipProperty::LocalRotation: pose.rotation = Quat::Euler(v).normalized(); break;
                case ClipProperty::LocalScale: pose.scale = v; break;
            }
            if (pose.position != now.position || pose.rotation != now.rotation || pose.scale != now.scale)
                skin->bonePose(_targets[i].bone, pose);
            continue;
        }
        auto* t = static_cast<Transform*>(target);
        switch (track.property) {
            case ClipProperty::LocalPosition:
                if (t->localPosition() != v) t->localPosition(v);
                break;
            case ClipProperty::LocalRotation: {
                // Compared with what the setter would store (it normalises).
                const Quat q = Quat::Euler(v);
                if (t->localRotation() != q.normalized()) t->localRotation(q);
                break;
            }
            case ClipProperty::LocalScale:
                if (t->localScale() != v) t->localScale(v);
                break;
        }
    }
}

// Uses the same lookup as Start, so a path accepted here binds there if the hierarchy is
// unchanged. It returns at the first problem, tracks before events.
std::string ClipPlayback::CheckTargets(const AnimationClip& clip, const SceneObject& object) {
    const auto& registry = TypeRegistry::Instance();
    // FindTarget needs a mutable Transform for its result, but here it is only used for looking
    // up.
    Transform* root = const_cast<SceneObject&>(object).transform();
    for (const auto& track : clip.tracks)
        if (!FindTarget(root, track.path).object)
            return "a child or a skinned mesh's bone \"" + track.path + "\" below \"" + object.path() +
                   "\" for a track of clip \"" + clip.name() + "\"";
    for (const auto& ev : clip.events) {
        bool found = false;
        for (const auto& c : object.components())
            if (registry.FindMethod(*c, ev.method)) {
                found = true;
                break;
            }
        if (!found)
            return "a component with the method \"" + ev.method + "\" on \"" + object.path() +
                   "\" for the event of clip \"" + clip.name() + "\"";
    }
    return {};
}

}  // namespace Engine
