// The type test answers from a table by the object's class after the first look: the answers must
// stay those of dynamic_cast for every class and target (bases, interfaces on a second base,
// unrelated types), also for an object that is still being built. The world's lists of active
// components follow activation, deactivation and destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace Engine;

namespace {

class IHurtable {
public:
    virtual ~IHurtable() = default;
    virtual int hurt() const = 0;
};
class Marker {  // an interface no component here implements
public:
    virtual ~Marker() = default;
};

class Base : public Component {};
class Walker : public Base {};
// The interface comes second: its part sits at an offset inside the object.
class Knight : public Walker, public IHurtable {
public:
    int hurt() const override { return 7; }
};
class Tower : public Component, public IHurtable {
public:
    int hurt() const override { return 3; }
};

// Looks itself up while its Walker part is being built, before it is a Knight.
class EarlyLooker;
bool gEarlyWasKnight = true;
class EarlyLookerBase : public Walker {
public:
    EarlyLookerBase();
};
class EarlyLooker : public EarlyLookerBase, public IHurtable {
public:
    int hurt() const override { return 1; }
};
EarlyLookerBase::EarlyLookerBase() { gEarlyWasKnight = As<EarlyLooker>(this) != nullptr || As<IHurtable>(this) != nullptr; }

template <class T>
void ExpectSameAsDynamicCast(Object* o, const char* what) {
    for (int round = 0; round < 3; ++round)  // the first answer is looked up, the later ones read back
        EXPECT_EQ(As<T>(o), dynamic_cast<T*>(o)) << what << " round " << round;
}

TEST(ComponentLookupTest, TheTypeTestAnswersAsDynamicCastForEveryClassAndTarget) {
    Knight knight;
    Tower tower;
    Walker walker;
    Base base;
    struct Case {
        Object* object;
        const char* what;
    };
    for (const Case& c : {Case{&knight, "knight"}, Case{&tower, "tower"}, Case{&walker, "walker"}, Case{&base, "base"}}) {
        ExpectSameAsDynamicCast<IHurtable>(c.object, c.what);
        ExpectSameAsDynamicCast<Knight>(c.object, c.what);
        ExpectSameAsDynamicCast<Walker>(c.object, c.what);
        ExpectSameAsDynamicCast<Base>(c.object, c.what);
        ExpectSameAsDynamicCast<Component>(c.object, c.what);
        ExpectSameAsDynamicCast<Tower>(c.object, c.what);
        ExpectSameAsDynamicCast<Marker>(c.object, c.what);
        ExpectSameAsDynamicCast<const IHurtable>(c.object, c.what);
    }
    EXPECT_EQ(As<IHurtable>(&knight)->hurt(), 7);  // the interface part, not the object's start
    EXPECT_EQ(As<IHurtable>(static_cast<Object*>(nullptr)), nullptr);

    // Built after the table learnt Knight and IHurtable: still not a Knight while being built.
    EarlyLooker early;
    EXPECT_FALSE(gEarlyWasKnight);
    EXPECT_EQ(As<EarlyLooker>(&early), &early);
    EXPECT_EQ(As<IHurtable>(&early)->hurt(), 1);
}

TEST(ComponentLookupTest, LookupsOnObjectsFindTheFirstMatchingComponentByInterfaceToo) {
    World world;
    SceneObject* o = world.CreateObject("Unit");
    auto* walker = o->AddComponent<Walker>();
    auto* tower = o->AddComponent<Tower>();
    auto* knight = o->AddComponent<Knight>();
    EXPECT_EQ(o->GetComponent<Walker>(), walker);
    EXPECT_EQ(o->GetComponent<IHurtable>(), static_cast<IHurtable*>(tower));
    EXPECT_EQ(o->GetComponent<Knight>(), knight);
    std::vector<IHurtable*> all;
    o->GetComponents(all);
    EXPECT_EQ(all, (std::vector<IHurtable*>{tower, knight}));
    EXPECT_EQ(o->GetComponent<Marker>(), nullptr);
}

TEST(ComponentLookupTest, TheWorldListsTheActiveComponentsOfATypeAsTheyComeAndGo) {
    World world;
    SceneObject* early = world.CreateObject("Early");
    auto* earlyTower = early->AddComponent<Tower>();
    // The first request finds what is active already.
    const auto& hurtable = world.ActiveComponents<IHurtable>();
    EXPECT_EQ(hurtable, (std::vector<IHurtable*>{earlyTower}));

    SceneObject* parent = world.CreateObject("Parent");
    SceneObject* child = world.CreateObject("Child", parent->transform());
    auto* knight = child->AddComponent<Knight>();
    child->AddComponent<Walker>();  // not hurtable: never listed
    EXPECT_EQ(hurtable, (std::vector<IHurtable*>{earlyTower, knight}));

    parent->SetActive(false);  // an ancestor switched off takes it out
    EXPECT_EQ(hurtable, (std::vector<IHurtable*>{earlyTower}));
    parent->SetActive(true);
    EXPECT_EQ(hurtable, (std::vector<IHurtable*>{earlyTower, knight}));

    // Starting inactive, then activated: listed once created.
    SceneObject* late = world.CreateObject("Late");
    late->SetActive(false);
    auto* lateTower = late->AddComponent<Tower>();
    EXPECT_EQ(hurtable.size(), 2u);
    late->SetActive(true);
    EXPECT_EQ(hurtable, (std::vector<IHurtable*>{earlyTower, knight, lateTower}));

    // Destruction takes effect at the end of the frame.
    world.Destroy(early);
    world.Destroy(knight);
    EXPECT_EQ(hurtable.size(), 3u);
    world.Frame(1.0 / 60);
    EXPECT_EQ(hurtable, (std::vector<IHurtable*>{lateTower}));
    EXPECT_EQ(&world.ActiveComponents<IHurtable>(), &hurtable);  // the same list on every request
}

}  // namespace
