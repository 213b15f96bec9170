/*
 * Checks in which order a World runs the steps of components and when its requests take effect.
 * Probe writes its tag and the name of the step to the list gSteps and then runs a callback if one
 * is set, which lets a test act from inside a step. A test builds objects, often clears the list,
 * runs frames of 1/60 second and compares the recorded steps with the expected ones. Destruction,
 * scene changes and focus notices are requested first and carried out by Frame. Later tests deal
 * with timed calls, routines and very deep trees, and the last group checks names and references
 * without a World.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/Log.h"

#include "engine/core/World.h"

using namespace Engine;

namespace {

// One list for all Probes, whichever world they belong to, so steps of different objects can be
// compared in order. SetUp clears it for each test.
std::vector<std::string> gSteps;

class Probe : public Component {
public:
    std::string tag;
    // An empty callback is skipped. They may be set after the component was added, but onCreate
    // only has an effect if it is set before the creation step runs.
    std::function<void(Probe&)> onCreate, onUpdate, onFirst, onDeactivate, onDestroyed;

protected:
    void OnCreate() override {
        // The step is recorded before the callback runs, so whatever the callback sets off appears
        // after it in the list.
        gSteps.push_back(tag + ".create");
        if (onCreate) onCreate(*this);
    }
    void OnActivate() override { gSteps.push_back(tag + ".activate"); }
    void OnFirstFrame() override {
        gSteps.push_back(tag + ".first");
        if (onFirst) onFirst(*this);
    }
    void OnUpdate() override {
        gSteps.push_back(tag + ".update");
        if (onUpdate) onUpdate(*this);
    }
    void OnLateUpdate() override { gSteps.push_back(tag + ".late"); }
    void OnDeactivate() override {
        gSteps.push_back(tag + ".deactivate");
        if (onDeactivate) onDeactivate(*this);
    }
    void OnDestroyed() override {
        gSteps.push_back(tag + ".destroyed");
        if (onDestroyed) onDestroyed(*this);
    }
    void OnFocus(bool f) override { gSteps.push_back(tag + (f ? ".focus" : ".blur")); }
};

// Gives a Probe a fixed execution order. Lower numbers run earlier, and a plain Probe in these
// tests ranks as 0.
template <int Order>
class ProbeAt : public Probe {
public:
    int executionOrder() const override { return Order; }
};

template <class T = Probe>
T* AddProbe(SceneObject* o, const std::string& tag) {
    auto p = std::make_unique<T>();
    // The tag has to be set before AddComponent, because an active object in a world creates the
    // component during that call and the step would be recorded without a tag.
    p->tag = tag;
    // The pointer is read before the move empties p. The object owns the component from then on,
    // so the returned pointer is valid only while the component lives.
    T* raw = p.get();
    o->AddComponent(std::move(p));
    return raw;
}

class LifecycleTest : public ::testing::Test {
protected:
    // The world needs no reset, as the test library constructs a new fixture object for each test;
    // only the global list carries over.
    void SetUp() override { gSteps.clear(); }
    World world;
    // A fixed step makes time depend on the number of frames alone, so tests can count frames
    // exactly.
    void Frame() { world.Frame(1.0 / 60.0); }
};

// Order comes first and position in the tree second: -10000 in the child beats -100 in the root,
// and among the two at -100 the root's b goes before the child's e.
TEST_F(LifecycleTest, BatchRunsCreationAndActivationByExecutionOrderThenHierarchy) {
    auto root = std::make_unique<SceneObject>("root");
    AddProbe(root.get(), "a0");
    AddProbe<ProbeAt<-100>>(root.get(), "b-100");
    auto child = std::make_unique<SceneObject>("child");
    AddProbe<ProbeAt<-10000>>(child.get(), "c-10000");
    AddProbe(child.get(), "d0");
    AddProbe<ProbeAt<-100>>(child.get(), "e-100");
    root->AdoptChild(std::move(child));
    // The whole tree enters at once, as one batch. Had the components been added to a live object,
    // each would have been created on its own, in the order of adding.
    world.Attach(std::move(root));

    // Creation and activation form a pair for each component before the next one has its turn, so
    // a component may find a later one not yet created.
    EXPECT_EQ(gSteps, (std::vector<std::string>{"c-10000.create", "c-10000.activate", "b-100.create", "b-100.activate",
                                                "e-100.create", "e-100.activate", "a0.create", "a0.activate",
                                                "d0.create", "d0.activate"}));
    gSteps.clear();
    Frame();
    // In a frame it is the other way round: one step runs through all components before the next
    // step begins, in the same order each time.
    EXPECT_EQ(gSteps, (std::vector<std::string>{"c-10000.first", "b-100.first", "e-100.first", "a0.first", "d0.first",
                                                "c-10000.update", "b-100.update", "e-100.update", "a0.update",
                                                "d0.update", "c-10000.late", "b-100.late", "e-100.late", "a0.late",
                                                "d0.late"}));
}

TEST_F(LifecycleTest, ObjectThatStartsInactiveIsCreatedWhenFirstActivated) {
    SceneObject* o = world.CreateObject("sleeper");
    o->SetActive(false);
    // Added to an inactive object, the component is stored but not created, and the frame that
    // follows does not change that.
    Probe* p = AddProbe(o, "p");
    Frame();
    EXPECT_TRUE(gSteps.empty());
    EXPECT_FALSE(p->isCreated());

    // Creation and activation run inside this call; no frame is needed.
    o->SetActive(true);
    EXPECT_EQ(gSteps, (std::vector<std::string>{"p.create", "p.activate"}));
    gSteps.clear();
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(gSteps, (std::vector<std::string>{"p.deactivate", "p.activate"}));  // created once only
    gSteps.clear();
    Frame();
    // The first-frame step waits for a frame and comes once, although the object was activated
    // twice before it.
    EXPECT_EQ(gSteps, (std::vector<std::string>{"p.first", "p.update", "p.late"}));
}

TEST_F(LifecycleTest, InactiveParentKeepsChildrenAsleepUntilItWakes) {
    SceneObject* parent = world.CreateObject("parent");
    parent->SetActive(false);
    SceneObject* kid = world.CreateObject("kid", parent->transform());
    AddProbe(kid, "k");
    EXPECT_TRUE(gSteps.empty());
    // The two answers differ on purpose: the kid's own switch is on, but an inactive parent counts
    // against it in the hierarchy.
    EXPECT_TRUE(kid->activeSelf());
    EXPECT_FALSE(kid->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(gSteps, (std::vector<std::string>{"k.create", "k.activate"}));
}

TEST_F(LifecycleTest, NestedInstantiateReturnsWithTheCopyCreated) {
    SceneObject* outer = world.CreateObject("outer");
    Probe* seenInner = nullptr;
    bool innerWasCreated = false;
    Probe* o = AddProbe(outer, "outer");
    (void)o;
    SceneObject* host = world.CreateObject("host");
    // Switched off before the Probe is added, so that onCreate can be set in time; SetActive(true)
    // then starts the creation step at a known moment.
    host->SetActive(false);
    Probe* h = AddProbe(host, "host");
    h->onCreate = [&](Probe&) {
        auto tree = std::make_unique<SceneObject>("inner");
        seenInner = AddProbe(tree.get(), "inner");
        // Called in the middle of the host's creation step. The inner tree is created and
        // activated before the call returns and does not wait for the batch already under way, so
        // its components can be used on the next line.
        SceneObject* made = Instantiate(std::move(tree));
        innerWasCreated = made->GetComponent<Probe>()->isCreated();
        gSteps.push_back("after-instantiate");
    };
    gSteps.clear();
    host->SetActive(true);
    EXPECT_TRUE(innerWasCreated);
    ASSERT_NE(seenInner, nullptr);
    // The host's own activation comes last, since its creation step has to finish first and the
    // nested instantiation is a part of that.
    EXPECT_EQ(gSteps, (std::vector<std::string>{"host.create", "inner.create", "inner.activate", "after-instantiate",
                                                "host.activate"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateTakesEffectAtTheEndOfTheFrame) {
    SceneObject* victim = world.CreateObject("victim");
    Probe* v = AddProbe(victim, "victim");
    SceneObject* child = world.CreateObject("child", victim->transform());
    AddProbe(child, "child");
    SceneObject* killer = world.CreateObject("killer");
    Probe* k = AddProbe(killer, "killer");
    // Gets the first-frame steps out of the way, so the list below holds the steps of an ordinary
    // frame.
    Frame();
    gSteps.clear();
    Ref<Probe> ref(v);
    Ref<SceneObject> objRef(victim);
    // The killer was made last and updates last. The victim still gets its late update in the same
    // frame; only then is it taken down.
    k->onUpdate = [&](Probe&) { world.Destroy(victim); };
    Frame();
    // The whole tree is deactivated before the first destroyed step, and parents precede children
    // in both rounds. So a destroyed step finds the rest of its tree already inactive.
    EXPECT_EQ(gSteps, (std::vector<std::string>{"victim.update", "child.update", "killer.update", "victim.late",
                                                "child.late", "killer.late", "victim.deactivate", "child.deactivate",
                                                "victim.destroyed", "child.destroyed"}));
    // Both references read null although nobody reset them, while the raw pointers v and victim
    // now dangle.
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(objRef.get(), nullptr);
    EXPECT_FALSE(ref);
    gSteps.clear();
    // The callback holds the raw pointer to the victim, whose memory is gone, so it must not run
    // in the next frame.
    k->onUpdate = nullptr;
    Frame();
    EXPECT_EQ(gSteps, (std::vector<std::string>{"killer.update", "killer.late"}));
}

TEST_F(LifecycleTest, ComponentThatWasNeverCreatedGetsNoDestroyedStep) {
    SceneObject* o = world.CreateObject("o");
    o->SetActive(false);
    AddProbe(o, "never");
    world.Destroy(o);
    Frame();
    // Without a creation step there is nothing to undo, so neither deactivation nor destruction is
    // reported, yet the object itself is removed.
    EXPECT_TRUE(gSteps.empty());
    EXPECT_EQ(world.Find("o"), nullptr);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheRest) {
    SceneObject* o = world.CreateObject("o");
    Probe* a = AddProbe(o, "a");
    AddProbe(o, "b");
    Frame();
    gSteps.clear();
    world.Destroy(a);
    Frame();
    // The component still gets its update and late update in the frame of its destruction, like a
    // whole object would.
    EXPECT_EQ(gSteps, (std::vector<std::string>{"a.update", "b.update", "a.late", "b.late", "a.deactivate", "a.destroyed"}));
    // Only b is left; the transform is not part of this count.
    EXPECT_EQ(o->components().size(), 1u);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsItsTime) {
    SceneObject* o = world.CreateObject("o");
    world.Destroy(o, 0.5f);
    int frames = 0;
    Ref<SceneObject> ref(o);
    // The limit of 100 ends the loop with a failed check instead of an endless run if the object
    // is never destroyed. Frame n starts at time (n - 1) / 60.
    while (ref && frames < 100) {
        Frame();
        ++frames;
    }
    // Time 0.5 s is reached in frame 31 (time = 30/60 at its start).
    EXPECT_EQ(frames, 31);
}

TEST_F(LifecycleTest, FocusNoticeReachesActiveComponentsInTheNextFrame) {
    SceneObject* o = world.CreateObject("o");
    AddProbe(o, "a");
    SceneObject* off = world.CreateObject("off");
    AddProbe(off, "off");
    off->SetActive(false);
    Frame();
    gSteps.clear();
    // Only notes the change; the components hear of it at the start of the next frame, ahead of
    // the updates, which is why the blur is expected at the front of the list.
    world.NotifyFocus(false);
    EXPECT_TRUE(gSteps.empty());
    Frame();
    EXPECT_EQ(gSteps.front(), "a.blur");
    EXPECT_EQ(std::count(gSteps.begin(), gSteps.end(), "off.blur"), 0);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPlacementUnlessAsked) {
    SceneObject* a = world.CreateObject("a");
    a->transform()->position({10, 0, 0});
    a->transform()->localEulerAngles({0, 90, 0});
    SceneObject* b = world.CreateObject("b");
    b->transform()->position({1, 2, 3});
    // With true the world position stays (1, 2, 3), so the local one has to be worked out again
    // from a parent that is moved and turned.
    b->transform()->SetParent(a->transform(), true);
    EXPECT_NEAR(b->transform()->position().x, 1, 1e-4);
    EXPECT_NEAR(b->transform()->position().y, 2, 1e-4);
    EXPECT_NEAR(b->transform()->position().z, 3, 1e-4);
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 0);
    SceneObject* c = world.CreateObject("c");
    c->transform()->localPosition({0, 0, 1});
    // With false the local values stay and the world position changes: the parent's x of 10 plus 1
    // gives 11.
    c->transform()->SetParent(a->transform(), false);
    // Local (0,0,1) under a parent turned 90 degrees about Y lands at +X.
    EXPECT_NEAR(c->transform()->position().x, 11, 1e-4);
    EXPECT_NEAR(c->transform()->position().z, 0, 1e-4);
    // A path from the roots of the world, whereas Find on a transform below starts from that
    // transform.
    EXPECT_EQ(world.Find("a/c"), c);
    // Moves c ahead of b, which had index 0 until now.
    c->transform()->SetSiblingIndex(0);
    EXPECT_EQ(a->GetChild(0), c);
    EXPECT_EQ(a->transform()->Find("b"), b->transform());
}

TEST_F(LifecycleTest, SceneLoadReplacesTheSceneAndKeepsPersistentObjects) {
    // The factory fills roots with detached trees and returns true, or sets the error text and
    // returns false. The world takes over the trees only when the load is carried out.
    world.SetSceneFactory([](const std::string& name, std::vector<std::unique_ptr<SceneObject>>& roots, std::string& err) {
        if (name == "missing") {
            err = "no such scene";
            return false;
        }
        auto o = std::make_unique<SceneObject>(name + "-root");
        AddProbe(o.get(), name);
        roots.push_back(std::move(o));
        return true;
    });
    SceneObject* keeper = world.CreateObject("keeper");
    AddProbe(keeper, "keeper");
    // Takes the keeper out of the set of objects that leave with the scene; "old", created the
    // same way but without this call, goes.
    world.DontDestroyOnLoad(keeper);
    SceneObject* old = world.CreateObject("old");
    AddProbe(old, "old");
    ASSERT_TRUE(world.LoadScene("first"));
    // The refused request must not cancel the one accepted on the line before, which is still
    // waiting for the next frame.
    EXPECT_FALSE(world.LoadScene("missing"));
    gSteps.clear();
    Frame();
    // The old scene is fully taken down before anything of the new one is created. Only the first
    // four steps are compared, because the ordinary steps of the frame follow them.
    EXPECT_EQ(std::vector<std::string>(gSteps.begin(), gSteps.begin() + 4),
              (std::vector<std::string>{"old.deactivate", "old.destroyed", "first.create", "first.activate"}));
    EXPECT_EQ(world.sceneName(), "first");
    EXPECT_NE(world.Find("keeper"), nullptr);
    EXPECT_EQ(world.Find("old"), nullptr);
    EXPECT_NE(world.Find("first-root"), nullptr);
}

TEST_F(LifecycleTest, ErrorInAStepIsLoggedAndTheFrameGoesOn) {
    SceneObject* o = world.CreateObject("o");
    Probe* bad = AddProbe(o, "bad");
    AddProbe(o, "good");
    // Bad was added before good and so updates first; the exception has to be caught per step for
    // good to have its turn.
    bad->onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
    Frame();
    EXPECT_NE(std::find(gSteps.begin(), gSteps.end(), "good.update"), gSteps.end());
}

int Count(const std::string& step) { return static_cast<int>(std::count(gSteps.begin(), gSteps.end(), step)); }

// A step of a tree being torn down tries to bring something to life below it; nothing there may be
// created (it would stay listed after its memory is freed).
TEST_F(LifecycleTest, NothingComesToLifeBelowATreeBeingTornDown) {
    struct Case {
        const char* what;
        // Picks the way the tree goes: by loading another scene, or by destroying the parent.
        bool byUnload;
        std::function<void(SceneObject* doomed, SceneObject* hidden)> act;  // run by the doomed object's step
        bool inDestroyedStep;
    } cases[] = {
        {"a destroyed step adds a component to its own object", false,
         [](SceneObject* doomed, SceneObject*) { AddProbe(doomed, "late"); }, true},
        {"a destroyed step instantiates a child under its object", false,
         [](SceneObject* doomed, SceneObject*) {
             auto kid = std::make_unique<SceneObject>("kid");
             AddProbe(kid.get(), "late");
             Instantiate(std::move(kid), doomed->transform());
         },
         true},
        {"an inactive step shows a hidden sibling while the parent is destroyed", false,
         [](SceneObject*, SceneObject* hidden) { hidden->SetActive(true); }, false},
        {"an inactive step shows a hidden sibling while the scene unloads", true,
         [](SceneObject*, SceneObject* hidden) { hidden->SetActive(true); }, false},
        {"a destroyed step adds a component while the scene unloads", true,
         [](SceneObject* doomed, SceneObject*) { AddProbe(doomed, "late"); }, true},
    };
    for (auto& c : cases) {
        // A world of its own for each case, so that objects and requests left by one case cannot
        // reach the next.
        World w;
        w.SetSceneFactory([](const std::string&, std::vector<std::unique_ptr<SceneObject>>& roots, std::string&) {
            roots.push_back(std::make_unique<SceneObject>("next"));
            return true;
        });
        SceneObject* parent = w.CreateObject("parent");
        SceneObject* doomed = w.CreateObject("doomed", parent->transform());
        SceneObject* hidden = w.CreateObject("hidden", parent->transform());
        // Switched off before its Probe is added, so "late" is not created yet and showing the
        // object later would be its first chance to come to life.
        hidden->SetActive(false);
        AddProbe(hidden, "late");
        Probe* p = AddProbe(doomed, "doomed");
        // The two pointers are copied into the callback, while c is captured by reference; it
        // stays valid because the frames run within the same turn of the loop.
        auto act = [&, doomed, hidden](Probe&) { c.act(doomed, hidden); };
        (c.inDestroyedStep ? p->onDestroyed : p->onDeactivate) = act;
        // Brings the doomed object through its first steps, as a component that was never created
        // would get no destroyed step to act from.
        w.Frame(1.0 / 60);
        gSteps.clear();
        if (c.byUnload)
            ASSERT_TRUE(w.LoadScene("next"));
        else
            w.Destroy(parent);
        // The first frame carries out the teardown. The other two give a component that was
        // wrongly kept on a list the time to show itself.
        for (int i = 0; i < 3; ++i) w.Frame(1.0 / 60);
        EXPECT_EQ(Count("late.create"), 0) << c.what;
        EXPECT_EQ(Count("late.first"), 0) << c.what;
        EXPECT_EQ(w.Find("parent"), nullptr) << c.what;
    }
}

TEST_F(LifecycleTest, ObjectMadeInAnUnloadingScenesDestroyedStepGoesWithThatScene) {
    world.SetSceneFactory([](const std::string&, std::vector<std::unique_ptr<SceneObject>>& roots, std::string&) {
        roots.push_back(std::make_unique<SceneObject>("next"));
        return true;
    });
    Probe* old = AddProbe(world.CreateObject("old"), "old");
    // Runs inside the frame that changes scenes, while the old scene is being unloaded. The new
    // object counts as part of the old scene, so it is removed without being created and does not
    // slip into the next one.
    old->onDestroyed = [](Probe&) { AddProbe(World::Current().CreateObject("orphan"), "orphan"); };
    Frame();
    ASSERT_TRUE(world.LoadScene("next"));
    Frame();
    Frame();
    EXPECT_EQ(world.Find("orphan"), nullptr);
    EXPECT_EQ(Count("orphan.create"), 0);
    EXPECT_NE(world.Find("next"), nullptr);
}

// Switched off by an earlier sibling's first-frame step and on again by a later one, in one batch.
TEST_F(LifecycleTest, EveryComponentGetsOneFirstFrameStepBeforeItsFirstUpdate) {
    auto root = std::make_unique<SceneObject>("root");
    SceneObject* raw = root.get();
    for (const char* name : {"a", "b", "c"}) {
        auto o = std::make_unique<SceneObject>(name);
        AddProbe(o.get(), name);
        root->AdoptChild(std::move(o));
    }
    // All three enter as one batch, so their first-frame steps run one after the other as a, b, c
    // in the same frame.
    world.Attach(std::move(root));
    SceneObject* b = raw->FindChild("b");
    // In frame 1, a switches b off before b has had its turn, and c switches it on again after the
    // turn has passed. So b gets its first-frame step in frame 2, followed by its first update.
    raw->FindChild("a")->GetComponent<Probe>()->onFirst = [b](Probe&) { b->SetActive(false); };
    raw->FindChild("c")->GetComponent<Probe>()->onFirst = [b](Probe&) { b->SetActive(true); };
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(Count("b.first"), 1);
    auto first = std::find(gSteps.begin(), gSteps.end(), "b.first");
    auto update = std::find(gSteps.begin(), gSteps.end(), "b.update");
    EXPECT_LT(first, update);
    // Over three frames a is updated 3 times and b 2 times, in frames 2 and 3.
    EXPECT_EQ(Count("b.update"), Count("a.update") - 1);  // its first frame comes one frame later
}

class Delayed : public Component {
public:
    int* fired = nullptr;  // outlives the component

protected:
    // A delay of 0 makes the call due in the very first frame. It captures this, so running it
    // after the component is gone would read freed memory.
    void OnCreate() override { Invoke([this] { ++*fired; }, 0.0f); }
};

// The timed call is due in the frame of the destruction request; it must not fire.
TEST_F(LifecycleTest, DestroyingTheComponentItsObjectOrAnAncestorStopsTimedCallsAtOnce) {
    struct Case {
        const char* what;
        // Each case destroys one of the three; the component must fall silent whichever of them it
        // is.
        std::function<void(SceneObject* parent, SceneObject* o, Component* c)> destroy;
    } cases[] = {
        {"the component", [](SceneObject*, SceneObject*, Component* c) { Destroy(c); }},
        {"its object", [](SceneObject*, SceneObject* o, Component*) { Destroy(o); }},
        {"an ancestor", [](SceneObject* p, SceneObject*, Component*) { Destroy(p); }},
    };
    for (auto& c : cases) {
        World w;
        SceneObject* parent = w.CreateObject("parent");
        SceneObject* o = w.CreateObject("o", parent->transform());
        int fired = 0;
        auto d = std::make_unique<Delayed>();
        d->fired = &fired;
        Delayed* raw = d.get();
        o->AddComponent(std::move(d));
        Ref<Delayed> ref(raw);
        Probe* killer = AddProbe(w.CreateObject("killer"), "killer");
        bool done = false;
        killer->onUpdate = [&](Probe&) {
            // exchange returns the old value and stores true, so the request is made in the first
            // update and not repeated in a later one with pointers that no longer hold.
            if (!std::exchange(done, true)) c.destroy(parent, o, raw);
        };
        w.Frame(1.0 / 60);
        EXPECT_EQ(fired, 0) << c.what;
        // After the frame the component is gone in all three cases, also where only its object or
        // the parent was named.
        EXPECT_FALSE(ref) << c.what;
    }
}

// Walks over the hierarchy (activation, placement, lookups, paths, teardown) hold on chains far
// deeper than the call stack.
TEST_F(LifecycleTest, DeepChainsAreWalkedWithoutRecursion) {
    // A recursive walk would use one stack frame per level, and 100000 of them can overflow the
    // stack. Functions that go up or down the tree therefore have to loop.
    constexpr int kDepth = 100000;
    auto root = std::make_unique<SceneObject>("n");
    // Sets the switch on a tree that is not in a world yet, so attaching it runs no steps and
    // SetActive below is what wakes the whole chain.
    root->_activeSelfForBuild(false);
    SceneObject* leaf = root.get();
    for (int i = 1; i < kDepth; ++i) {
        auto kid = std::make_unique<SceneObject>("n");
        kid->transform()->localPosition({0, 0.001f, 0});
        SceneObject* raw = kid.get();
        leaf->AdoptChild(std::move(kid));
        leaf = raw;
    }
    Probe* p = AddProbe(leaf, "leaf");
    SceneObject* top = world.Attach(std::move(root));
    EXPECT_FALSE(p->isCreated());
    top->SetActive(true);
    EXPECT_TRUE(p->isCreated());
    // 99999 links of 0.001 each make 99.999. The tolerance is wide because rounding errors of
    // float add up over so many levels.
    EXPECT_NEAR(leaf->transform()->position().y, 0.001f * (kDepth - 1), 0.5f);
    EXPECT_NEAR(leaf->transform()->lossyScale().x, 1.0f, 1e-6f);
    EXPECT_EQ(top->GetComponentInChildren<Probe>(), p);
    // 100000 names of one letter and 99999 slashes between them make 199999 characters.
    EXPECT_EQ(leaf->path().size(), static_cast<std::size_t>(2 * kDepth - 1));
    world.Destroy(top);
    Frame();
    EXPECT_EQ(Count("leaf.destroyed"), 1);
    // The chain must be gone as a whole, which includes freeing the nested owners without one
    // destructor calling the next all the way down.
    EXPECT_TRUE(world.roots().empty());
}

class Untimely : public Component {
public:
    std::vector<std::uint64_t> frames;
    // Notes the frame number, gives up control at co_await, and notes it again when the world
    // resumes it in a later frame. Two entries therefore mean that it ran to its end.
    Routine Count() {
        frames.push_back(World::Current().frameCount());
        co_await WaitFrame{};
        frames.push_back(World::Current().frameCount());
    }

protected:
    // At this point the component is not yet activated, and starting a routine must already work.
    void OnCreate() override { StartRoutine(Count()); }
};

TEST_F(LifecycleTest, RoutineStartedInTheCreationStepRuns) {
    // This fixture does not capture the log, so the test does it itself in order to look for a
    // warning about StartRoutine.
    Log::StartCapture();
    auto* u = world.CreateObject("o")->AddComponent<Untimely>();
    Frame();
    Frame();
    Log::StopCapture();
    EXPECT_EQ(u->frames.size(), 2u);
    EXPECT_FALSE(Log::Contains("StartRoutine", LogLevel::Warning));
}

class LateOnly : public Component {
public:
    int late = 0;

protected:
    void OnLateUpdate() override { ++late; }
};
// Overrides nothing, so it only adds to the number of components that a walk should not have to
// visit.
class NoSteps : public Component {};

// Only components that define the per-frame step are walked by it; the others keep their own steps.
TEST_F(LifecycleTest, PerFrameStepsWalkOnlyTheComponentsThatDefineThem) {
    SceneObject* o = world.CreateObject("o");
    auto* late = o->AddComponent<LateOnly>();
    for (int i = 0; i < 50; ++i) o->AddComponent<NoSteps>();
    AddProbe(o, "p");
    for (int i = 0; i < 3; ++i) Frame();
    // The object carries 52 components: LateOnly, 50 of NoSteps and the Probe. Only the Probe
    // defines OnUpdate, and the count follows that step, so LateOnly is left out although its late
    // update runs.
    EXPECT_EQ(world.liveComponentCount(), 1u);  // the probe
    EXPECT_EQ(late->late, 3);
    EXPECT_EQ(Count("p.update"), 3);
    EXPECT_EQ(Count("p.late"), 3);
    // Switched off and on again, each keeps exactly its own steps.
    o->SetActive(false);
    // A frame while switched off must add nothing, which is why the late count goes from 3 to 4
    // over two more frames.
    Frame();
    o->SetActive(true);
    gSteps.clear();
    Frame();
    EXPECT_EQ(late->late, 4);
    // The first-frame step is not repeated after switching on again, and a component entered twice
    // in a walk would show up here as a doubled step.
    EXPECT_EQ(gSteps, (std::vector<std::string>{"p.update", "p.late"}));
    EXPECT_EQ(world.liveComponentCount(), 1u);
}

}  // namespace

// Names are kept apart and life cells made on the first reference: neither may change what an
// object answers.
TEST(ObjectTest, NamesAndReferencesMadeLateAnswerAsEver) {
    auto o = std::make_unique<SceneObject>("Keep");
    EXPECT_EQ(o->name(), "Keep");
    o->name("");
    EXPECT_EQ(o->name(), "");
    o->name("Gate");
    EXPECT_EQ(o->name(), "Gate");
    // The transform has a name of its own, which is empty; it does not answer with that of its
    // object.
    EXPECT_EQ(o->transform()->name(), "");
    // The names above were set before any reference existed. The first and third references are to
    // the same object and have to share what tells them of its end.
    Ref<SceneObject> first(o.get());
    Ref<Transform> second(o->transform());
    Ref<SceneObject> third(o.get());
    EXPECT_EQ(first.get(), o.get());
    EXPECT_EQ(third.get(), o.get());
    // Frees the object and its transform together, so the reference to the transform has to read
    // null as well.
    o.reset();
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(second.get(), nullptr);
    EXPECT_EQ(third.get(), nullptr);
}

// References copied, moved, reassigned and converted all read the same target, read empty once it
// is gone, and keep its identity for comparison; the last holder frees the cell (the sanitizer build
// reports a leak or a use after free).
TEST(ObjectTest, ReferencesHandedAroundFollowOneTarget) {
    auto o = std::make_unique<SceneObject>("Target");
    auto other = std::make_unique<SceneObject>("Other");
    Ref<SceneObject> a(o.get());
    Ref<SceneObject> copy(a);
    Ref<SceneObject> moved(std::move(copy));
    // Conversion to the base type keeps the same cell, which is what makes references of different
    // types comparable.
    Ref<Object> widened(moved);
    Ref<SceneObject> assigned(other.get());
    // Lets go of Other and takes on Target; other must not be harmed by losing its reference.
    assigned = a;
    Ref<SceneObject> self(o.get());
    Ref<SceneObject>& alias = self;
    // If the old cell were released before the new one is taken, assigning a reference to itself
    // could free the cell that it still needs.
    self = alias;  // onto itself
    Ref<SceneObject> moveAssigned;
    moveAssigned = std::move(assigned);
    for (SceneObject* got : {a.get(), moved.get(), static_cast<SceneObject*>(widened.get()), self.get(), moveAssigned.get()})
        EXPECT_EQ(got, o.get());
    EXPECT_EQ(copy.get(), nullptr);      // moved from
    EXPECT_EQ(assigned.get(), nullptr);  // moved from
    EXPECT_EQ(widened.cell(), a.cell());
    Ref<SceneObject> toOther(other.get());
    EXPECT_NE(toOther.cell(), a.cell());

    auto late = std::make_unique<Ref<SceneObject>>(a);  // outlives its target below
    o.reset();
    for (SceneObject* got : {a.get(), moved.get(), self.get(), moveAssigned.get(), late->get()}) EXPECT_EQ(got, nullptr);
    EXPECT_EQ(widened.get(), nullptr);
    // The cell outlives the object as long as a reference holds it, so two references to the same
    // dead target still compare as equal.
    EXPECT_EQ(late->cell(), a.cell());  // still the dead target's identity
    // Moves a reference from a dead target to a live one, giving up its share of the old cell.
    a.reset(other.get());
    EXPECT_EQ(a.get(), other.get());
    late.reset();
    EXPECT_EQ(toOther.get(), other.get());
}

// Scene objects keep their name in place, every other object (component, transform, plain record)
// in a table aside: either way a name is set, replaced, taken from the pool, cleared and dropped
// with its object, and ids stay as they were.
TEST(ObjectTest, EveryKindOfObjectKeepsTheNameItIsGiven) {
    struct Plain : Object {};
    auto o = std::make_unique<SceneObject>("Holder");
    auto plain = std::make_unique<Plain>();
    // One of each kind of storage: the scene object with the name in place, then a transform, a
    // component and a bare record that use the table.
    Object* kinds[] = {o.get(), o->transform(), o->AddComponent<Probe>(), plain.get()};
    const std::string* pooled = Object::PooledName("Pooled");
    for (Object* k : kinds) {
        std::uint64_t id = k->id();
        k->name("First");
        EXPECT_EQ(k->name(), "First");
        k->name("Second");
        EXPECT_EQ(k->name(), "Second");
        k->pooledName(pooled);
        // Compares addresses, not text: a pooled name is shared and no copy of it is made.
        EXPECT_EQ(&k->name(), pooled);  // the pool's copy, not one of its own
        k->name("Own again");
        // The object has to drop the shared name and start one of its own, since writing into the
        // pool would rename whatever else uses it.
        EXPECT_EQ(k->name(), "Own again");
        EXPECT_EQ(pooled->data(), std::string("Pooled"));  // the pool's copy was not written over
        k->name("");
        EXPECT_EQ(k->name(), "");
        // Leaves a name set at the end of each turn, so the checks after the loop can tell whether
        // removing one object disturbs the names of the others.
        k->name("Last");
        EXPECT_EQ(k->id(), id);
    }
    Ref<Object> still(plain.get());
    EXPECT_EQ(kinds[1]->name(), "Last");
    plain.reset();  // its name goes with it; a new object at the same place starts nameless
    EXPECT_EQ(still.get(), nullptr);
    // May be given the memory just freed. A table entry that was found by address and not removed
    // would then pass the old name "Last" on to it.
    auto fresh = std::make_unique<Plain>();
    EXPECT_EQ(fresh->name(), "");
    EXPECT_EQ(o->name(), "Last");
    EXPECT_EQ(o->transform()->name(), "Last");
}
