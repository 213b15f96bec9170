/*
 * Reads and writes animation clips through reflection and samples their tracks. The checks made in
 * the Reflect methods carry the rest: Track::Sample finds its keys by binary search, which needs
 * the ascending order that Track::Reflect asks for.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace Engine {

void AnimationClip::Key::Reflect(Reflector& r) {
    Field(r, "time", time);
    Field(r, "value", value);
}

void AnimationClip::Track::Reflect(Reflector& r) {
    Field(r, "path", path);
    Field(r, "property", property);
    Field(r, "keys", keys,
          [](const std::vector<Key>& k) {
              // Equal times pass, so two keys at 0.5 make the value jump there.
              return std::is_sorted(k.begin(), k.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
          },
          "keys in ascending time order");
    // An empty list counts as sorted, so it needs its own check.
    if (r.reading() && keys.empty()) r.Fail("a track with at least one key");
}

Vec3 AnimationClip::Track::Sample(float t) const {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The returns above leave only times strictly between the first and last key, so `hi` is never
    // begin or end and `hi - 1` exists. With keys 0 at time 0 and 40 at 0.5, a time of 0.25 gives
    // 20.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& k1 = *hi;
    const Key& k0 = *(hi - 1);
    const float span = k1.time - k0.time;
    return span > 0 ? Lerp(k0.value, k1.value, (t - k0.time) / span) : k1.value;
}

void AnimationClip::Event::Reflect(Reflector& r) {
    Field(r, "time", time);
    Field(r, "method", method, [](const std::string& m) { return !m.empty(); }, "the name of a method");
}

void AnimationClip::Reflect(Reflector& r) {
    Field(r, "length", length, [](float v) { return v > 0; }, "a length above 0 seconds");
    Field(r, "loop", loop);
    Field(r, "tracks", tracks);
    // Must follow the "length" field, which the check reads. Starting `last` at 0 also turns down
    // negative times.
    Field(r, "events", events,
          [this](const std::vector<Event>& list) {
              float last = 0;
              for (const Event& e : list) {
                  if (e.time < last || e.time > length) return false;
                  last = e.time;
              }
              return true;
          },
          "events in ascending time order, each within [0, length]");
}

}  // namespace Engine
