// activeInHierarchy is kept on each object instead of walked to the root: after every change of
// an active flag or of a parent, each object must read what a walk to the root would say.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace Engine;

namespace {

// Starts at the object itself, so its own flag counts along with those of its ancestors. The first
// inactive one settles the answer, and a null parent ends the walk above a root.
bool Walked(const SceneObject* o) {
    for (; o; o = o->parent())
        if (!o->activeSelf()) return false;
    return true;
}

// Uses EXPECT, not ASSERT, so one stale object does not hide the others; the message gives the
// object and the change that left it wrong.
void ExpectAllAgree(const std::vector<SceneObject*>& objects, const std::string& step) {
    for (SceneObject* o : objects) EXPECT_EQ(o->activeInHierarchy(), Walked(o)) << o->name() << " after " << step;
}

TEST(ActiveInHierarchyTest, EveryObjectAgreesWithAWalkAfterEachActivationAndReparenting) {
    World world;
    //  a - b - c - d      e - f
    //        \ g
    SceneObject* a = world.CreateObject("a");
    SceneObject* b = world.CreateObject("b", a->transform());
    SceneObject* c = world.CreateObject("c", b->transform());
    SceneObject* d = world.CreateObject("d", c->transform());
    SceneObject* g = world.CreateObject("g", b->transform());
    SceneObject* e = world.CreateObject("e");
    SceneObject* f = world.CreateObject("f", e->transform());
    const std::vector<SceneObject*> all{a, b, c, d, g, e, f};
    struct Step {
        const char* what;
        std::function<void()> run;
    };
    // The steps share one world and build on each other, so their order matters. With c off,
    // switching a off and on again must bring back b and g but leave c and d inactive. Later c
    // goes under f, whose own flag is on but whose parent e is off, so c and d must turn inactive
    // through the move alone.
    const Step steps[] = {
        {"c off", [&] { c->SetActive(false); }},
        {"a off (c stays off below)", [&] { a->SetActive(false); }},
        {"a on", [&] { a->SetActive(true); }},
        {"c on", [&] { c->SetActive(true); }},
        {"e off", [&] { e->SetActive(false); }},
        {"c moved under inactive f", [&] { c->transform()->SetParent(f->transform(), false); }},
        {"e on", [&] { e->SetActive(true); }},
        {"d off, then e off", [&] { d->SetActive(false); e->SetActive(false); }},
        {"c moved back under b", [&] { c->transform()->SetParent(b->transform(), true); }},
        {"d on", [&] { d->SetActive(true); }},
        {"b off", [&] { b->SetActive(false); }},
        {"g made a root", [&] { g->transform()->SetParent(nullptr, true); }},
        {"f moved under g", [&] { f->transform()->SetParent(g->transform(), false); }},
        {"g off, b on", [&] { g->SetActive(false); b->SetActive(true); }},
    };
    // Checked once before any step, so a wrong starting value is not blamed on the first change.
    ExpectAllAgree(all, "building");
    for (const Step& s : steps) {
        // A step may make two changes before the check, as with d and then e off; moving c back
        // under b must then revive c but not d.
        s.run();
        ExpectAllAgree(all, s.what);
    }
}

TEST(ActiveInHierarchyTest, ADetachedTreeBeingBuiltReadsItsFlagsToo) {
    auto root = std::make_unique<SceneObject>("root");
    auto child = std::make_unique<SceneObject>("child");
    SceneObject* c = child.get();
    root->AdoptChild(std::move(child));
    root->_activeSelfForBuild(false);
    EXPECT_FALSE(c->activeInHierarchy());
    root->_activeSelfForBuild(true);
    EXPECT_TRUE(c->activeInHierarchy());
    std::unique_ptr<SceneObject> released = c->Release();
    released->_activeSelfForBuild(false);
    EXPECT_FALSE(released->activeInHierarchy());
    EXPECT_TRUE(root->activeInHierarchy());
}

}  // namespace
