/*
 * Checks how the injector on a scene object answers typed requests: from its own entries, from a
 * plain record it makes on demand and, for external requests, from a registry and events shared by
 * the process. The fixture registers the framework types, then each test builds objects in its own
 * World and asks their injectors. The registry is not tied to that World, so the test that adds
 * links to it also removes them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "framework/Behaviour.h"
#include "framework/FrameworkTypes.h"
#include "framework/SharedLink.h"
#include "framework/SharedObject.h"

namespace {

using Engine::SceneObject;

// Has no Engine::Object base and a pure method, so it tests a match by interface alone and can
// never be constructed to satisfy a request.
struct IWeapon {
    virtual ~IWeapon() = default;
    virtual int damage() const = 0;
};
struct Weapon : Engine::Object, IWeapon {
    int damage() const override { return 3; }
};
struct Sword : Weapon {};
struct WeaponData : Engine::Object {
    int shots = 0;
};
// Only its type matters: it selects an event, and the tests compare event addresses without
// raising one.
struct Tick {
    int count = 0;
};

// Two plain behaviours of one object that both need the same plain record.
struct Shooter : Tamsel::Behaviour {
    WeaponData* data = nullptr;
    void Bind(IInjector& injector) override { data = injector.GetInternalLink<WeaponData>(); }
};

// Turns a missing throw into "(no error)", so it shows up as a plain text mismatch. Exceptions not
// derived from std::exception pass through.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

class SharedObjectTest : public ::testing::Test {
protected:
    // Runs before each test, so registering the same types again in one process has to be
    // harmless.
    void SetUp() override { Tamsel::RegisterFrameworkTypes(); }
    SharedObject& MakeInjector(const std::string& name) {
        return *world.CreateObject(name)->AddComponent<SharedObject>();
    }
    Engine::World world;
};

TEST_F(SharedObjectTest, APlainRecordIsMadeOnFirstRequestAndSharedByLaterOnes) {
    SharedObject& injector = MakeInjector("Gun");
    Shooter a, b;
    a.Bind(injector);
    b.Bind(injector);
    ASSERT_NE(a.data, nullptr);
    EXPECT_EQ(a.data, b.data);
    EXPECT_EQ(injector.GetInternalLink<WeaponData>(), a.data);
    // A second object has its own injector, which makes its own record instead of finding the
    // first one.
    EXPECT_NE(MakeInjector("OtherGun").GetInternalLink<WeaponData>(), a.data);
}

TEST_F(SharedObjectTest, ARegisteredObjectIsFoundByItsBaseAndInterfaceUnlessAnEarlierEntryMatches) {
    SharedObject& injector = MakeInjector("Player");
    Sword sword;
    injector.AddInterLink(&sword);
    EXPECT_EQ(injector.GetInternalLink<Sword>(), &sword);
    EXPECT_EQ(injector.GetInternalLink<Weapon>(), &sword);
    // IWeapon is a second base of Weapon, so &sword is converted to IWeapon* before the addresses
    // are compared.
    EXPECT_EQ(injector.GetInternalLink<IWeapon>(), &sword);

    SharedObject& other = MakeInjector("Enemy");
    Weapon plain;
    other.AddInterLink(&plain);
    other.AddInterLink(&sword);
    // Both entries are an IWeapon and `plain` was added first, so it wins. The Sword request below
    // passes over it, because `plain` is not a Sword.
    EXPECT_EQ(other.GetInternalLink<IWeapon>(), &plain);
    EXPECT_EQ(other.GetInternalLink<Sword>(), &sword);
}

TEST_F(SharedObjectTest, AnUnregisteredEngineObjectOrInterfaceIsANotFindLinkError) {
    SharedObject& injector = MakeInjector("Player");
    EXPECT_EQ(ErrorOf([&] { injector.GetInternalLink<Engine::Transform>(); }),
              "SharedObject.GetInternalLink(NotFindLink Engine::Transform)");
    // An injector does not count itself among its entries.
    EXPECT_EQ(ErrorOf([&] { injector.GetInternalLink<SharedObject>(); }),
              "SharedObject.GetInternalLink(NotFindLink SharedObject)");
    // Interfaces cannot be made on demand; the owner must register them.
    EXPECT_EQ(ErrorOf([&] { injector.GetInternalLink<IWeapon>(); }),
              "SharedObject.GetInternalLink(NotFindLink (anonymous namespace)::IWeapon)");

    // Nothing was added: once the owner registers its transform it is the one found.
    injector.AddInterLink(injector.transform());
    EXPECT_EQ(injector.GetInternalLink<Engine::Transform>(), injector.transform());
}

TEST_F(SharedObjectTest, InternalEventsArePerObjectAndExternalEventsPerProcess) {
    SharedObject& a = MakeInjector("A");
    SharedObject& b = MakeInjector("B");
    EXPECT_EQ(&a.GetInternalEvent<Tick>(), &a.GetInternalEvent<Tick>());
    EXPECT_NE(&a.GetInternalEvent<Tick>(), &b.GetInternalEvent<Tick>());
    // The two events have different types, so their addresses can only be compared as void*.
    EXPECT_NE(static_cast<void*>(&a.GetInternalEvent<Tick>()), static_cast<void*>(&a.GetInternalEvent<int>()));

    // The address is kept so that it can be compared with the one seen from an object of the next
    // scene.
    auto* external = &a.GetExternalEvent<Tick>();
    EXPECT_EQ(&b.GetExternalEvent<Tick>(), external);
    EXPECT_NE(external, &a.GetInternalEvent<Tick>());

    world.SetSceneFactory([](const std::string&, std::vector<std::unique_ptr<SceneObject>>& roots, std::string&) {
        auto root = std::make_unique<SceneObject>("NextScene");
        root->AddComponent<SharedObject>();
        roots.push_back(std::move(root));
        return true;
    });
    ASSERT_TRUE(world.LoadScene("next"));
    world.Frame(1.0f / 60);
    auto* next = world.Find("NextScene")->GetComponent<SharedObject>();
    EXPECT_EQ(&next->GetExternalEvent<Tick>(), external);
}

TEST_F(SharedObjectTest, ComponentsFindTheInjectorOnTheirObjectOrAnAncestor) {
    SceneObject* root = world.CreateObject("Enemy");
    auto* injector = root->AddComponent<SharedObject>();
    SceneObject* child = world.CreateObject("Hand", root->transform());
    EXPECT_EQ(child->GetComponentInParent<IInjector>(), injector);
    EXPECT_EQ(injector->executionOrder(), -100);
}

TEST_F(SharedObjectTest, ExternalLinksForwardToTheRegistry) {
    SharedObject& injector = MakeInjector("Player");
    Sword sword;
    // Holds only while no other test leaves an IWeapon in the registry. A missing type gives null
    // here.
    EXPECT_EQ(injector.GetExternalLink<IWeapon>(), nullptr);
    SharedLink::AddLink(&sword);
    SharedLink::AddNamedLink("test-injector-sword", &sword);
    EXPECT_EQ(injector.GetExternalLink<IWeapon>(), &sword);
    EXPECT_EQ(injector.GetExternalLink<Sword>("test-injector-sword"), &sword);
    // A known name with the wrong type gives null, while an unknown name throws.
    EXPECT_EQ(injector.GetExternalLink<WeaponData>("test-injector-sword"), nullptr);
    EXPECT_THROW(injector.GetExternalLink<Sword>("test-injector-missing"), std::out_of_range);
    // `sword` lives on the stack, so both entries must go before the test returns.
    SharedLink::DelLink(&sword);
    SharedLink::DelNamedLink("test-injector-sword");
}

}  // namespace
