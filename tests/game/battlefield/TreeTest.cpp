// Trees on a ground box break into a physics model and coins; the coins rest, fly to the counter and
// pay into the wallet. Real physics, real coin flight, templates from a temporary content folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/fx/FxTypes.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiTypes.h"
#include "framework/FrameworkTypes.h"
#include "framework/SharedLink.h"
#include "game/battlefield/BattlefieldTypes.h"
#include "game/progression/CoinPartilces.h"
#include "game/progression/Money.h"
#include "game/progression/PhysicCoin.h"
#include "game/battlefield/Tree.h"
#include "game/ui/UiTypes.h"

using namespace Engine;
using Client::Environment::PhysicCoin;
using Client::Environment::Tree;
using Client::Ui::CoinPartilces;

namespace {

// Frame length in seconds handed to World::Frame; loops that count frames turn seconds into frames
// with it, so 60 * 12 frames stand for 12 seconds of play.
constexpr float kDt = 1.0f / 60;

// Both _templates entries refer to the one inactive image child and both _targetPositions to the
// one Target object, so whichever index a coin takes, it copies the same image and heads for the
// same place. SetUp looks the flight up by the name CoinFlight, so that name has to stay in step
// with it.
constexpr const char* kCoinFlight = R"({"objects": [
  {"name": "Camera", "position": [0, 3, -8], "components": [{"type": "Camera", "isMain": true}]},
  {"id": "flight", "name": "CoinFlight", "components": [
     {"type": "SharedObject"},
     {"type": "CoinPartilces", "_templates": [{"ref": "coinImage"}, {"ref": "coinImage"}],
      "_targetPositions": [{"ref": "target"}, {"ref": "target"}]},
     {"type": "CoinParticlesCollector"}],
   "children": [{"id": "coinImage", "name": "CoinImage", "active": false, "components": [{"type": "Image"}]}]},
  {"id": "target", "name": "Target", "position": [1000, 1800, 0]}
]})";

// SetUp writes small templates into a folder of its own, makes it the content root, links a wallet
// and a coin flight, and lays a ground box. A test then adds trees with MakeTree, hits them, and
// steps the world with Frame or Run. Breaking happens inside TakeDamage, while removal of objects
// waits for the end of a frame, so what a test may still read depends on whether a frame has run
// since the blow.
class TreeTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes running side by side from writing to, or
    // removing, each other's folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sk-tree-" + std::to_string(::getpid()));

    void SetUp() override {
        // The JSON further down names its components by type string, so the types are registered
        // before anything is built from it.
        RegisterPhysicsTypes();
        RegisterNavigationTypes();
        RegisterFxTypes();
        Engine::RegisterUiTypes();
        Tamsel::RegisterFrameworkTypes();
        Client::RegisterBattlefieldTypes();
        Client::RegisterUiTypes();
        // A fixed seed makes the throws repeat from run to run; the tests still check ranges and
        // not exact draws, so another seed should serve as well.
        Random::Seed(21);
        Log::StartCapture();
        std::filesystem::create_directories(dir / "templates");
        // Two loose pieces and a leaf cluster without a body.
        std::ofstream(dir / "templates/broken.json") << R"({"objects": [{"name": "Broken", "children": [
            {"name": "Trunk", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [0.4, 2, 0.4]}, {"type": "Rigidbody"}]},
            {"name": "Crown", "position": [0.3, 2.6, 0], "components": [{"type": "BoxCollider", "size": [1.2, 1, 1.2]}, {"type": "Rigidbody"}]},
            {"name": "Leaves", "position": [-0.5, 2, 0.2]}]}]})";
        // The PhysicCoin finds its body through the object's own id, so "coin" must match in both
        // places. No _reward is given, which means the 10 read later in the tests is the
        // component's default.
        std::ofstream(dir / "templates/coin.json") << R"({"objects": [{"id": "coin", "name": "Coin", "components": [
            {"type": "SharedObject"}, {"type": "BoxCollider", "size": [0.3, 0.06, 0.3]},
            {"type": "Rigidbody", "mass": 0.1, "drag": 0.3, "angularDrag": 0.6},
            {"type": "PhysicCoin", "_rigidbody": {"ref": "coin", "component": "Rigidbody"}}]}]})";
        // MakeTree's text names its model and coin by paths relative to this root, so it must be
        // set before a tree is made.
        Content::SetRoot(dir);

        // The linked wallet is the fixture's own member, which is why tests can read payments
        // straight from money.amount() and why TearDown has to take the link back before the
        // fixture dies.
        SharedLink::AddLink(&money);
        for (auto& r : Content::BuildFromText(kCoinFlight, "scenes/trees.scene.json")) world.Attach(std::move(r));
        flight = world.Find("CoinFlight")->GetComponent<CoinPartilces>();
        SharedLink::AddLink(flight);

        SceneObject* ground = world.CreateObject("Ground");
        ground->AddComponent<BoxCollider>()->size({100, 1, 100});
        // A box 1 high centred at -0.5 has its top face at y = 0, the height at which MakeTree
        // sets a tree's foot by default.
        ground->GetComponent<BoxCollider>()->center({0, -0.5f, 0});
    }
    // The links go first, while the flight and the wallet still exist. The template cache is
    // cleared because the next test in this process writes the same relative paths again and must
    // not be handed templates parsed for this one.
    void TearDown() override {
        SharedLink::DelLink(flight);
        SharedLink::DelLink(&money);
        Log::StopCapture();
        Content::ClearTemplateCache();
        std::filesystem::remove_all(dir);
    }

    // The health given becomes both the maximum and the current value. A non-empty extra is pasted
    // straight after the last field of the Tree component, so it has to begin with a comma. The
    // world owns the result: the returned pointer is dead once the tree's object has been removed
    // at the end of a frame.
    Tree* MakeTree(int health, const std::string& extra = "", Vec3 position = {2, 0, 5}) {
        auto roots = Content::BuildFromText(
            R"({"objects": [{"name": "Tree", "position": [)" + std::to_string(position.x) + "," + std::to_string(position.y) +
                "," + std::to_string(position.z) + R"(], "scale": [1.5, 1.5, 1.5], "components": [
                {"type": "BoxCollider", "size": [0.6, 3, 0.6], "center": [0, 1.5, 0]},
                {"type": "Tree", "_health": {"_max": )" + std::to_string(health) + R"(, "_current": )" + std::to_string(health) +
                R"(}, "_physicModel": {"template": "templates/broken.json"}, "_physicCoinTemplate": {"template": "templates/coin.json"})" +
                extra + "}]}]}",
            "templates/tree.json");
        return world.Attach(std::move(roots.at(0)))->GetComponent<Tree>();
    }
    // Looks at root objects alone, not at their children, and leaves out those already asked to
    // go, since they stay in the list until the frame ends.
    template <class T>
    std::vector<T*> All() const {
        std::vector<T*> out;
        for (auto& r : world.roots())
            if (auto* t = r->GetComponent<T>(); t && !r->destroyRequested()) out.push_back(t);
        return out;
    }
    // Counts by the root name written in broken.json, adding 1 for each match; a tree that broke
    // twice in one frame would show up here as 2.
    int Models() const {
        int n = 0;
        for (auto& r : world.roots()) n += r->name() == "Broken" && !r->destroyRequested();
        return n;
    }
    // The small margin stops rounding in the summed time from adding a frame: for 0.2 s, step 12
    // would start at about 0.2, which is past 0.1999, so exactly 12 frames run.
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kDt) world.Frame(kDt);
    }

    World world;
    Client::Money money;
    CoinPartilces* flight = nullptr;
};

TEST_F(TreeTest, HitsWearTheHealthDownAndTheLastOneBreaksTheTree) {
    struct Case {
        std::vector<int> hits;
        int breaksAt;  // index of the breaking hit, -1 for none
    };
    // With 3 health, three blows of 1 reach zero at index 2, and a blow of 5 overshoots at index
    // 0. Zero and negative blows neither hurt nor heal. In the last case 2 leaves 1, the 0 is
    // ignored, and 7 breaks the tree at index 2.
    const Case cases[] = {{{1, 1, 1}, 2}, {{5}, 0}, {{0, 0, -4}, -1}, {{2, 0, 7}, 2}};
    for (const Case& c : cases) {
        Tree* tree = MakeTree(3);
        // The reference turns false when the object is destroyed, whereas the raw tree pointer
        // would dangle; after the frame below the tree is therefore read only if this still holds.
        Ref<SceneObject> object(tree->sceneObject());
        for (std::size_t i = 0; i < c.hits.size(); ++i) {
            tree->TakeDamage(c.hits[i], nullptr);
            // Once broken, the tree must stay broken for the later blows. The second condition is
            // needed because every index is at or above -1, so the first alone would expect a
            // break in the case without one.
            EXPECT_EQ(tree->broken(), static_cast<int>(i) >= c.breaksAt && c.breaksAt >= 0) << i;
        }
        world.Frame(kDt);
        EXPECT_EQ(static_cast<bool>(object), c.breaksAt < 0);
        if (object) {
            EXPECT_EQ(tree->health().current(), 3) << "non-positive blows change nothing";
        }
        // The coins and the model are cleared away so that the next case starts without them; the
        // frame after these loops is what carries the removals out.
        for (auto* coin : All<PhysicCoin>()) Destroy(coin->sceneObject());
        for (auto& r : world.roots())
            if (r->name() == "Broken") Destroy(r.get());
        world.Frame(kDt);
    }
}

TEST_F(TreeTest, ATreeHitTwiceInTheFrameItBreaksBreaksOnce) {
    Tree* tree = MakeTree(3);
    tree->TakeDamage(3, nullptr);
    tree->TakeDamage(3, nullptr);  // its object goes only at the frame's end
    tree->TakeDamage(1, nullptr);
    // No frame has run yet, so both counts see exactly what the three TakeDamage calls created:
    // one model and one set of the default three coins.
    EXPECT_EQ(Models(), 1);
    EXPECT_EQ(All<PhysicCoin>().size(), 3u);
}

TEST_F(TreeTest, ThePiecesFlyOutFromTheCrownAndVanishAfterFourSeconds) {
    Tree* tree = MakeTree(1);
    const Vec3 foot = tree->transform()->position();
    tree->TakeDamage(1, nullptr);
    ASSERT_EQ(Models(), 1);
    SceneObject* model = nullptr;
    for (auto& r : world.roots())
        if (r->name() == "Broken") model = r.get();
    Ref<SceneObject> alive(model);
    EXPECT_NEAR(model->transform()->localScale().x, 1.5f, 1e-6f) << "scaled like the tree";
    // The test works out the point the pieces are thrown from by itself. No frame runs before the
    // checks below, so positions and velocities are still those of the launch.
    const Vec3 centre = foot + Vec3::up() * Tree::kPiecesCentreHeight;
    for (const char* name : {"Trunk", "Crown"}) {
        auto* body = model->FindChild(name)->GetComponent<Rigidbody>();
        const Vec3 v = body->velocity();
        const Vec3 away = (body->position() - centre).normalized();
        EXPECT_GE(v.magnitude(), 2 - 1e-3f) << name;
        EXPECT_LE(v.magnitude(), 6 + 1e-3f) << name;
        // The dot product of two unit vectors is 1 only when they point the same way, so this
        // checks direction apart from speed, whose range of 2 to 6 is checked above.
        EXPECT_NEAR(Dot(v.normalized(), away), 1, 1e-3f) << name << " flies away from the centre";
    }
    Transform* leaves = model->FindChild("Leaves")->transform();
    const Vec3 leavesAt = leaves->position();
    // The two runs add up to 4.1 s and fall on either side of the four second lifetime: still
    // there after 3.9, gone after another 0.2.
    Run(3.9f);
    EXPECT_TRUE(alive);
    EXPECT_NEAR(Distance(leaves->position(), leavesAt), 0, 1e-4f) << "a child without a body keeps its place";
    Run(0.2f);
    EXPECT_FALSE(alive);
}

TEST_F(TreeTest, ADefaultTreeThrowsThreeCoinsThatRestFlyToTheCounterAndPayThirty) {
    Tree* tree = MakeTree(2);
    EXPECT_EQ(tree->physicCoinsCount(), 3) << "the default count";
    const Vec3 foot = tree->transform()->position();
    // More damage than the 2 health left must still give the normal number of coins.
    tree->TakeDamage(9, nullptr);
    auto coins = All<PhysicCoin>();
    ASSERT_EQ(coins.size(), 3u);
    for (auto* coin : coins) {
        EXPECT_NEAR(Distance(coin->transform()->position(), foot + Vec3::up() * Tree::kCoinsHeight), 0, 1e-4f);
        const Vec3 v = coin->velocity();
        // (0, 0.9, 0.5) turned about the vertical, times 6 to 8.
        const float k = v.y / 0.9f;
        EXPECT_GE(k, 6 - 1e-3f);
        EXPECT_LE(k, 8 + 1e-3f);
        // Turning about the vertical keeps the horizontal length, so the strength k recovered from
        // the height must explain it too: a throw of strength 7 has v.y = 6.3 and a horizontal
        // speed of 3.5, whatever its heading.
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.z * v.z), 0.5f * k, 1e-3f);
        EXPECT_EQ(coin->reward(), 10);
    }
    // Holds the first frame at which no coin is left among the roots, and stays -1 if that never
    // happens. The loop allows 12 seconds but ends as soon as all three rewards of 10 have
    // arrived.
    int restFrames = -1;
    for (int f = 0; f < 60 * 12 && money.amount() < 30; ++f) {
        world.Frame(kDt);
        if (restFrames < 0 && All<PhysicCoin>().empty()) restFrames = f;
        EXPECT_LE(money.amount(), 30);
    }
    EXPECT_GE(restFrames, 0) << "every coin came to rest and left the battlefield";
    EXPECT_EQ(money.amount(), 30);
    EXPECT_EQ(flight->coinsInFlight(), 0);
    // Two more seconds give a late second payment the time to show itself.
    Run(2);
    EXPECT_EQ(money.amount(), 30) << "each coin pays once";
}

TEST_F(TreeTest, CoinCountsAndRewardsPastTheirBoundsAreRefusedAtTheirField) {
    // The loop wraps each component in a single object, which is why every pointer starts with
    // /objects/0/components/0. The values are the largest 32-bit int and a negative one, beyond
    // either end of the range; the error must name both the field and the range it accepts.
    struct Case {
        const char* components;
        const char* pointer;
        const char* expected;
    } cases[] = {
        {R"({"type": "Tree", "_physicCoinsCount": 2147483647})", "/objects/0/components/0/_physicCoinsCount",
         "a _physicCoinsCount of 0 to 100"},
        {R"({"type": "Tree", "_physicCoinsCount": -1})", "/objects/0/components/0/_physicCoinsCount",
         "a _physicCoinsCount of 0 to 100"},
        {R"({"type": "PhysicCoin", "_reward": 2147483647})", "/objects/0/components/0/_reward", "a _reward of 0 to 1000000"},
        {R"({"type": "PhysicCoin", "_reward": -10})", "/objects/0/components/0/_reward", "a _reward of 0 to 1000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.components);
        try {
            Content::BuildFromText(std::string(R"({"objects": [{"name": "X", "components": [)") + c.components + "]}]}",
                                   "templates/bad.json");
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.pointer(), c.pointer);
            EXPECT_EQ(e.expected(), c.expected);
        }
    }
}

TEST_F(TreeTest, ACoinThatNeverRestsNeverPays) {
    SceneObject* coin = Instantiate(TemplateRef(Content::LoadTemplate("templates/coin.json")), {0, 5, 0}, Quat::identity());
    // Without gravity or drag nothing slows the coin: at 3 units a second it travels 45 in the 15
    // seconds, staying at height 5, clear of the ground.
    auto* body = coin->GetComponent<Rigidbody>();
    body->useGravity(false);
    body->drag(0);
    // Well above the speed below which physics counts a body as still.
    coin->GetComponent<PhysicCoin>()->velocity({3, 0, 0});
    Ref<SceneObject> alive(coin);
    Run(15);
    ASSERT_TRUE(alive);
    EXPECT_TRUE(coin->GetComponent<PhysicCoin>()->isActive());
    EXPECT_EQ(money.amount(), 0);
}

// The authored tree, its model and its coin, as the level scenes place them.
TEST_F(TreeTest, TheAuthoredTreeBreaksIntoPiecesAndThreeCoinsThatPayThirty) {
    // The macro is a string literal, joined to "/content" by the compiler. From here on templates
    // are read from the project's own content and not from the files SetUp wrote.
    Content::SetRoot(SPELLKEEP_SOURCE_DIR "/content");
    SceneObject* object = Instantiate(TemplateRef(Content::LoadTemplate("templates/battlefield/tree.json")), {6, 0, 12},
                                      Quat::Euler(0, 40, 0));
    auto* tree = object->GetComponent<Tree>();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->physicCoinsCount(), 3);
    const int health = tree->health().current();
    EXPECT_GT(health, 0);
    // Leaves exactly 1 health, so the pair of blows tests the boundary itself, whatever health the
    // template holds. Were it 1, this blow would be 0 and change nothing.
    tree->TakeDamage(health - 1, nullptr);
    EXPECT_FALSE(tree->broken());
    tree->TakeDamage(1, nullptr);
    EXPECT_TRUE(tree->broken());
    ASSERT_EQ(All<PhysicCoin>().size(), 3u);
    SceneObject* model = nullptr;
    // The authored model has another root name than the test template's, so Models() would not
    // count it.
    for (auto& r : world.roots())
        if (r->name() == "BrokenTree") model = r.get();
    ASSERT_NE(model, nullptr);
    std::vector<Rigidbody*> pieces;
    model->GetComponentsInChildren<Rigidbody>(pieces);
    EXPECT_GE(pieces.size(), 3u);
    Run(10);
    EXPECT_EQ(money.amount(), 30);
    Content::SetRoot(dir);
}

}  // namespace
