/*
 * Checks SharedLink, a process-wide registry in which objects are looked up by type or by name.
 * Tests fill it directly with static calls, or through SharedLink components, whose lists are
 * published when they are created and withdrawn when they are destroyed. Entries can outlive a
 * test, so the fixture removes the names it was told of through Named(), while links added by type
 * are left to the tests. Consumer looks the registry up during its own creation, which shows the
 * order within a batch.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/FrameworkTypes.h"
#include "framework/SharedLink.h"

namespace {

using Engine::SceneObject;

// Unrelated to Engine::Object; the virtual destructor makes it polymorphic, as a run-time cast
// from one base of LevelLoader to the other needs.
struct ILoader {
    virtual ~ILoader() = default;
};
struct Wallet : Engine::Object {};
struct LevelLoader : Engine::Object, ILoader {};
struct Marker : Engine::Component {};

// Looks the registry up in its own creation step, as the game's components do.
struct Consumer : Engine::Component {
    Wallet* seenWallet = nullptr;
    SceneObject* seenScreen = nullptr;
    void OnCreate() override {
        // The results are kept, because by the time a test checks them the registry would be
        // filled whatever the creation order was.
        seenWallet = SharedLink::GetLink<Wallet>();
        seenScreen = SharedLink::GetNamedLink<SceneObject>("test-screen");
    }
};

class SharedLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tamsel::RegisterFrameworkTypes();
        Engine::TypeRegistry::Instance().AddComponent<Marker>("TestMarker");
    }
    void TearDown() override {
        // The registry is process-wide: leave no names behind for other tests.
        for (auto& name : _names) SharedLink::DelNamedLink(name);
    }
    // Records the name for TearDown and returns it, so a call can wrap the argument in place.
    std::string Named(std::string name) { return _names.emplace_back(std::move(name)); }

    // Registry components are added to a detached tree that is then attached, so creation runs as
    // one batch in execution order, like a scene load.
    static SharedLink* AddRegistry(SceneObject& object, std::vector<Engine::Ref<Engine::Object>> list,
                                   std::vector<SharedLink::NamedLink> named = {}) {
        auto* link = object.AddComponent<SharedLink>();
        // Both lists must be set before the tree is attached, since they are published at
        // creation.
        link->list(std::move(list));
        link->namedLinks(std::move(named));
        return link;
    }

    Engine::World world;
    std::vector<std::string> _names;
};

TEST_F(SharedLinkTest, TypeLookupReturnsTheEarliestMatchInRegistrationOrder) {
    Wallet first, second;
    LevelLoader loader;
    SharedLink::AddLink(&first);
    SharedLink::AddLink(&loader);
    SharedLink::AddLink(&second);

    EXPECT_EQ(SharedLink::GetLink<Wallet>(), &first);
    EXPECT_EQ(SharedLink::GetLink<ILoader>(), &loader);  // by an interface it implements
    // All three objects match the common base type, so the earliest one wins.
    EXPECT_EQ(SharedLink::GetLink<Engine::Object>(), &first);

    SharedLink::DelLink(&first);
    EXPECT_EQ(SharedLink::GetLink<Wallet>(), &second);

    SharedLink::DelLink(&second);
    SharedLink::DelLink(&loader);
    SharedLink::DelLink(&loader);  // absent: nothing happens
    EXPECT_EQ(SharedLink::GetLink<Wallet>(), nullptr);
    EXPECT_EQ(SharedLink::GetLink<ILoader>(), nullptr);
}

TEST_F(SharedLinkTest, AnObjectAddedTwiceNeedsTwoRemovals) {
    Wallet wallet;
    SharedLink::AddLink(&wallet);
    // The registry keeps duplicates, so each add has to be matched by a removal.
    SharedLink::AddLink(&wallet);
    SharedLink::DelLink(&wallet);
    EXPECT_EQ(SharedLink::GetLink<Wallet>(), &wallet);
    SharedLink::DelLink(&wallet);
    EXPECT_EQ(SharedLink::GetLink<Wallet>(), nullptr);
}

TEST_F(SharedLinkTest, ADestroyedObjectReadsEmptyAndIsPassedOver) {
    auto gone = std::make_unique<Wallet>();
    Wallet kept;
    SharedLink::AddLink(gone.get());
    SharedLink::AddLink(&kept);
    // Destroyed without a DelLink, and added ahead of `kept`: the lookup has to step over it.
    gone.reset();
    EXPECT_EQ(SharedLink::GetLink<Wallet>(), &kept);
    SharedLink::DelLink(&kept);
}

TEST_F(SharedLinkTest, NamedLookupFailsForAnUnknownNameAndIsEmptyForTheWrongType) {
    Wallet wallet, other;
    SharedLink::AddNamedLink(Named("test-wallet"), &wallet);

    EXPECT_EQ(SharedLink::GetNamedLink<Wallet>("test-wallet"), &wallet);
    // The name exists but holds a Wallet, so the result is null, not the exception that an unknown
    // name raises.
    EXPECT_EQ(SharedLink::GetNamedLink<LevelLoader>("test-wallet"), nullptr);
    try {
        SharedLink::GetNamedLink<Wallet>("test-missing");
        FAIL() << "expected std::out_of_range";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("\"test-missing\""), std::string::npos) << e.what();
    }

    try {
        // A second add under a used name must fail and leave the first object in place. Named() is
        // not needed again, as the name is already recorded.
        SharedLink::AddNamedLink("test-wallet", &other);
        FAIL() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("\"test-wallet\""), std::string::npos) << e.what();
    }
    EXPECT_EQ(SharedLink::GetNamedLink<Wallet>("test-wallet"), &wallet);  // unchanged

    SharedLink::DelNamedLink("test-missing");  // absent: nothing happens
    SharedLink::DelNamedLink("test-wallet");
    EXPECT_THROW(SharedLink::GetNamedLink<Wallet>("test-wallet"), std::out_of_range);
}

TEST_F(SharedLinkTest, RegistryPublishesBeforeTheOtherComponentsOfItsBatchAreCreated) {
    Wallet wallet;
    auto root = std::make_unique<SceneObject>("Root");
    auto* consumer = root->AddComponent<Consumer>();  // earlier in component order, later in execution order
    auto screen = std::make_unique<SceneObject>("Screen");
    // Taken before the move, after which `screen` is empty.
    SceneObject* screenRaw = screen.get();
    root->AdoptChild(std::move(screen));
    // Consumer was added first, so creation in component order would let it look before anything
    // is published.
    AddRegistry(*root, {&wallet}, {{Named("test-screen"), screenRaw}});

    world.Attach(std::move(root));
    EXPECT_EQ(consumer->seenWallet, &wallet);
    EXPECT_EQ(consumer->seenScreen, screenRaw);
    // Takes the entry out while `wallet` is alive: `world` is a fixture member and is destroyed
    // only after the test's locals.
    SharedLink::DelLink(&wallet);
}

TEST_F(SharedLinkTest, ASceneObjectIsFoundByItsOwnTypeOnlyAndAComponentByItsType) {
    auto root = std::make_unique<SceneObject>("Root");
    auto* marker = root->AddComponent<Marker>();
    auto screen = std::make_unique<SceneObject>("Screen");
    SceneObject* screenRaw = screen.get();
    // Gives the listed object a Marker of its own, to show that the lookup does not search a
    // listed object's components.
    screen->AddComponent<Marker>();
    root->AdoptChild(std::move(screen));
    AddRegistry(*root, {screenRaw});
    world.Attach(std::move(root));

    EXPECT_EQ(SharedLink::GetLink<SceneObject>(), screenRaw);
    EXPECT_EQ(SharedLink::GetLink<Marker>(), nullptr);  // not through the listed object's components

    auto second = std::make_unique<SceneObject>("Second");
    // This time a Marker is listed itself, the one on Root and not the one on Screen.
    AddRegistry(*second, {marker});
    world.Attach(std::move(second));
    EXPECT_EQ(SharedLink::GetLink<Marker>(), marker);
}

TEST_F(SharedLinkTest, DeactivatingChangesNothingAndDestroyingWithdrawsExactlyItsOwnEntries) {
    Wallet service;
    SharedLink::AddLink(&service);  // by code, like a start-up service
    auto root = std::make_unique<SceneObject>("Registry");
    auto* marker = root->AddComponent<Marker>();
    // `service` is now in the registry twice, once by code and once through this component, while
    // `marker` is there both by type and by name.
    AddRegistry(*root, {&service, marker}, {{Named("test-registry"), marker}});
    SceneObject* registry = world.Attach(std::move(root));
    ASSERT_EQ(SharedLink::GetLink<Marker>(), marker);

    registry->SetActive(false);
    EXPECT_EQ(SharedLink::GetLink<Marker>(), marker);
    EXPECT_EQ(SharedLink::GetNamedLink<Marker>("test-registry"), marker);
    registry->SetActive(true);

    world.Destroy(registry);
    // A frame runs between Destroy and the checks, so they do not rely on the withdrawal being
    // immediate.
    world.Frame(1.0f / 60);
    EXPECT_EQ(SharedLink::GetLink<Marker>(), nullptr);
    EXPECT_THROW(SharedLink::GetNamedLink<Marker>("test-registry"), std::out_of_range);
    EXPECT_EQ(SharedLink::GetLink<Wallet>(), &service);  // one of its two occurrences withdrawn
    SharedLink::DelLink(&service);
    EXPECT_EQ(SharedLink::GetLink<Wallet>(), nullptr);
}

TEST_F(SharedLinkTest, SceneUnloadWithdrawsTheScenesEntriesWhileServicesStay) {
    Wallet service;
    // Lives past the unload, so an empty lookup afterwards proves that the entry was withdrawn,
    // not merely that its object died.
    LevelLoader outlivesTheScene;
    SharedLink::AddLink(&service);
    // Recorded up front because the name is published from inside the factory; TearDown then
    // clears it even if an assertion ends the test early.
    Named("test-scene-screen");
    world.SetSceneFactory([&](const std::string& name, std::vector<std::unique_ptr<SceneObject>>& roots, std::string&) {
        if (name == "level") {
            auto root = std::make_unique<SceneObject>("Registry");
            // The pointer from root.get() stays valid after the move below, since only ownership
            // changes hands.
            AddRegistry(*root, {&outlivesTheScene}, {{"test-scene-screen", root.get()}});
            roots.push_back(std::move(root));
        }
        // Another name, such as "empty", succeeds with no roots, so loading it replaces the level
        // with nothing.
        return true;
    });

    ASSERT_TRUE(world.LoadScene("level"));
    world.Frame(1.0f / 60);
    EXPECT_EQ(SharedLink::GetLink<LevelLoader>(), &outlivesTheScene);
    EXPECT_NE(SharedLink::GetNamedLink<SceneObject>("test-scene-screen"), nullptr);

    ASSERT_TRUE(world.LoadScene("empty"));
    world.Frame(1.0f / 60);
    EXPECT_EQ(SharedLink::GetLink<LevelLoader>(), nullptr);
    EXPECT_THROW(SharedLink::GetNamedLink<SceneObject>("test-scene-screen"), std::out_of_range);
    EXPECT_EQ(SharedLink::GetLink<Wallet>(), &service);
    SharedLink::DelLink(&service);
}

TEST_F(SharedLinkTest, ATakenNameStopsPublishingTheLaterNamesAndIsNotWithdrawnLater) {
    Wallet owner;
    SharedLink::AddNamedLink(Named("test-taken"), &owner);
    Engine::Log::StartCapture();
    Engine::Log::Echo(false);

    auto root = std::make_unique<SceneObject>("Registry");
    // The names go in by list order: "test-before" is published, "test-taken" collides and ends
    // the publishing, so "test-after" does not appear.
    AddRegistry(*root, {}, {{Named("test-before"), root.get()}, {"test-taken", root.get()}, {Named("test-after"), root.get()}});
    SceneObject* registry = world.Attach(std::move(root));

    EXPECT_TRUE(Engine::Log::Contains("\"test-taken\"", Engine::LogLevel::Error));
    EXPECT_EQ(SharedLink::GetNamedLink<SceneObject>("test-before"), registry);
    EXPECT_THROW(SharedLink::GetNamedLink<SceneObject>("test-after"), std::out_of_range);

    world.Destroy(registry);
    world.Frame(1.0f / 60);
    EXPECT_THROW(SharedLink::GetNamedLink<SceneObject>("test-before"), std::out_of_range);
    // Withdrawal covers only what this component published; deleting by its whole list would take
    // the owner's entry too.
    EXPECT_EQ(SharedLink::GetNamedLink<Wallet>("test-taken"), &owner);
    Engine::Log::Echo(true);
    Engine::Log::StopCapture();
}

TEST_F(SharedLinkTest, AuthoredEntriesLoadFromContent) {
    auto roots = Engine::Content::BuildFromText(R"({"objects": [
        {"id": "screen", "name": "Screen", "components": [{"type": "TestMarker"}]},
        {"id": "reg", "name": "Registry", "components": [{"type": "SharedLink",
            "_list": [{"ref": "screen", "component": "TestMarker"}],
            "_namedLinks": [{"name": "test-json-screen", "link": {"ref": "screen"}}]}]}
    ]})",
                                                "test.json");
    // The name is written in the JSON text, so it has to be recorded separately for TearDown.
    Named("test-json-screen");
    ASSERT_EQ(roots.size(), 2u);
    // The roots follow the document's order: roots[0] is Screen, and roots[1] is the Registry that
    // refers to it.
    SceneObject* screen = world.Attach(std::move(roots[0]));
    SceneObject* registry = world.Attach(std::move(roots[1]));

    EXPECT_EQ(SharedLink::GetLink<Marker>(), screen->GetComponent<Marker>());
    EXPECT_EQ(SharedLink::GetNamedLink<SceneObject>("test-json-screen"), screen);
    world.Destroy(registry);
    world.Frame(1.0f / 60);
    // Screen and its Marker still exist, so an empty result means the registry withdrew its entry.
    EXPECT_EQ(SharedLink::GetLink<Marker>(), nullptr);
}

}  // namespace
