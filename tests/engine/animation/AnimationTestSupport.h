#pragma once
// Small helpers shared by the animation tests: a component whose methods clip events call, and
// clip builders.
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace AnimTest {

// Records the events that reach it, with the frame they arrived in.
class EventLog : public Engine::Component {
public:
    std::vector<std::string> calls;
    std::vector<std::uint64_t> frames;
    std::function<void()> onHit;  // extra work done inside the OnHit event
    void OnHit() { Record("OnHit"); if (onHit) onHit(); }
    void OnOther() { Record("OnOther"); }

private:
    void Record(const char* name) {
        calls.emplace_back(name);
        frames.push_back(Engine::World::Current().frameCount());
    }
};

inline void RegisterTestTypes() {
    Engine::RegisterAnimationTypes();
    auto& reg = Engine::TypeRegistry::Instance();
    reg.AddComponent<EventLog>("AnimTestEventLog");
    reg.AddMethod<EventLog>("OnHit", &EventLog::OnHit);
    reg.AddMethod<EventLog>("OnOther", &EventLog::OnOther);
}

inline Engine::AnimationClip::Track MakeTrack(std::string path, Engine::ClipProperty property,
                                              std::vector<Engine::AnimationClip::Key> keys) {
    Engine::AnimationClip::Track t;
    t.path = std::move(path);
    t.property = property;
    t.keys = std::move(keys);
    return t;
}

}  // namespace AnimTest
