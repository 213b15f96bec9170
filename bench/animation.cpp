// Cost of the animation step: many animators playing a looping clip with tracks and an event, and
// many tweens. Reports allocations per frame, which should be 0 in steady state.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Tween.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"

namespace {
// Counts every call to the replaced operator new in the whole program; atomic because any thread
// may allocate.
std::atomic<long> gAllocations{0};
}  // namespace

// Not inlined, so that the compiler does not pair malloc/free with the new/delete at call sites.
__attribute__((noinline)) void* operator new(std::size_t n) {
    ++gAllocations;
    // malloc(0) may return null, which would look like a failure here, so a zero size asks for one
    // byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace Engine;

namespace {

// Receives the clip's event through the method name registered in Animators.
class Swinger : public Component {
public:
    int hits = 0;
    void OnAnimAttack() { ++hits; }
};

void Animators(benchmark::State& state) {
    RegisterAnimationTypes();
    TypeRegistry::Instance().AddComponent<Swinger>("BenchSwinger");
    TypeRegistry::Instance().AddMethod<Swinger>("OnAnimAttack", &Swinger::OnAnimAttack);
    World world;
    AnimationClip clip;
    clip.length = 1;
    clip.tracks.resize(3);
    const ClipProperty props[] = {ClipProperty::LocalPosition, ClipProperty::LocalRotation, ClipProperty::LocalScale};
    for (int i = 0; i < 3; ++i) {
        clip.tracks[i].path = "Arm";
        clip.tracks[i].property = props[i];
        // The last key equals the first, so the clip loops without a jump.
        clip.tracks[i].keys = {{0, {0, 0, 0}}, {0.5f, {1, 20, 1}}, {1, {0, 0, 0}}};
    }
    clip.events = {{0.4f, "OnAnimAttack"}};
    AnimatorController c;
    // "attack" starts out true, which meets the only transition's condition, so the animators
    // leave Idle for the looping clip without any input.
    c.parameters = {{"attack", AnimatorParameterType::Bool, true}, {"walk", AnimatorParameterType::Bool, false}};
    c.states = {{"Idle", nullptr, 1, true}, {"Attack", &clip, 1, true}};
    AnimatorController::Transition t;
    t.from = "Idle";
    t.to = "Attack";
    t.conditions = {{"attack", true}};
    c.transitions = {t};
    // Linked once all states and transitions are in place, before any animator gets the
    // controller.
    c.Link();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        SceneObject* o = world.CreateObject("Enemy");
        o->AddComponent<Swinger>();
        // The child's name must match the tracks' path, or they would have nothing to move.
        world.CreateObject("Arm", o->transform());
        o->AddComponent<Animator>()->controller(&c);
    }
    // 120 frames are 2 s, two lengths of the 1 s clip.
    for (int i = 0; i < 120; ++i) world.Frame(1.0f / 60);  // warm up past the first loop
    AnimationWorld& anim = world.System<AnimationWorld>();
    // Sampled after setup and warm-up, so only allocations made during the measured loop count.
    long before = gAllocations;
    std::int64_t frames = 0;
    for (auto _ : state) {
        // Calls the animation system alone, so the rest of a world frame is not timed.
        anim.Animate(world, 1.0f / 60);
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(gAllocations - before) / static_cast<double>(frames);
    // One item is one animator advanced by one frame: 1000 animators over 50 frames make 50,000
    // items.
    state.SetItemsProcessed(frames * n);
}
BENCHMARK(Animators)->Arg(100)->Arg(1000);

void Tweens(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    std::vector<Transform*> targets;
    for (int i = 0; i < n; ++i) targets.push_back(world.CreateObject("T")->transform());
    AnimationWorld& anim = world.System<AnimationWorld>();
    // A third each of moves, jumps and shakes, restarted when done so the count stays steady.
    auto start = [&](int i) {
        Transform* t = targets[static_cast<std::size_t>(i)];
        if (i % 3 == 0) Tween::LocalMove(t, {0, -2, 0}, 1e9f).SetEase(Ease::InCubic);
        else if (i % 3 == 1) Tween::LocalJump(t, {0, -1, -3.5f}, 1.5f, 1, 1e9f);
        else Tween::ShakeRotation(t, 1e9f, {1.5f, 1.5f, 1.5f}, 10, 90, true);
    };
    // With durations of 1e9 seconds no tween ends during the run, so one start per target keeps
    // the load constant.
    for (int i = 0; i < n; ++i) start(i);
    // Lets allocations made in the first frames happen before counting begins.
    for (int i = 0; i < 10; ++i) anim.Animate(world, 1.0f / 60);
    long before = gAllocations;
    std::int64_t frames = 0;
    for (auto _ : state) {
        anim.Animate(world, 1.0f / 60);
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(gAllocations - before) / static_cast<double>(frames);
    state.SetItemsProcessed(frames * n);
}
BENCHMARK(Tweens)->Arg(100)->Arg(1000);

}  // namespace
