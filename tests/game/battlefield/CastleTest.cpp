/*
 * Checks how a castle takes blows, keeps its health between levels, and shows it through a camera
 * shake and a health bar. Each test builds its castle with MakeCastle, adds the bar's controller
 * with MakeBar when it needs one, and then moves time on by hand through world frames. The parts
 * are published in a link registry reached by static calls, and the remaining health goes through
 * a key-value store, so both outlive a single world. For that reason SetUp starts from a deleted
 * health key, and a test that makes a second castle first removes the link of the first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkTypes.h"
#include "framework/SharedLink.h"
#include "framework/SharedObject.h"
#include "game/battlefield/BattlefieldTypes.h"
#include "game/battlefield/CameraShake.h"
#include "game/battlefield/Castle.h"
#include "game/services/SaveKeys.h"
#include "game/battlefield/CastleHealthBarController.h"

using namespace Client::Game;
using Engine::SceneObject;

namespace {

// Every frame in these tests is this long, so 10 frames are about 0.17 s and the results do not
// depend on the machine's speed.
constexpr float kDt = 1.0f / 60;

Engine::KeyValueStore& Store() { return Engine::KeyValueStore::Current(); }

// A level's castle with its camera shake and its health bar (fill image, percentage label), as the
// scene's link registry publishes them.
class CastleTest : public ::testing::Test {
protected:
    // The types are registered before any object is made. The fixed random seed makes each run
    // repeat, and the deleted key means that a castle with shared health finds nothing stored
    // unless the test puts it there.
    void SetUp() override {
        Tamsel::RegisterFrameworkTypes();
        Client::RegisterBattlefieldTypes();
        Engine::Random::Seed(7);
        Store().DeleteKey(Client::SaveKeys::kCastleHealth);

        camera = world.CreateObject("Camera");
        shake = world.CreateObject("Shake")->AddComponent<CameraShake>();
        shake->cameraTransform(camera->transform());
        SharedLink::AddLink(shake);

        bar = world.CreateObject("castle-health-bar");
        fill = world.CreateObject("Fill", bar->transform())->AddComponent<Engine::Image>();
        label = world.CreateObject("Label", bar->transform())->AddComponent<Engine::Text>();
        SharedLink::AddNamedLink(CastleHealthBarController::kBarLinkName, bar);
    }
    // The links point at objects of this test's world, so they are removed before that world is
    // destroyed. A test may end without a castle, hence the check.
    void TearDown() override {
        if (castle) SharedLink::DelLink(castle);
        SharedLink::DelLink(shake);
        SharedLink::DelNamedLink(CastleHealthBarController::kBarLinkName);
        Store().DeleteKey(Client::SaveKeys::kCastleHealth);
    }

    // Built inactive so the authored values are in place before it becomes active.
    Castle* MakeCastle(int current, int max, bool shared = false, Engine::Vec3 position = {}) {
        SceneObject* o = world.CreateObject("Castle");
        o->SetActive(false);
        o->transform()->position(position);
        o->AddComponent<SharedObject>();
        castle = o->AddComponent<Castle>();
        // The health, the shared flag and the width are set before SetActive(true), because
        // activation is when a shared castle reads or writes the stored health.
        castle->health() = Health(current, max);
        castle->useLevelSharedHealth(shared);
        castle->sizeX(6);
        // The castle is linked before it becomes active. The member now points at the newest
        // castle, the only one TearDown will unlink.
        SharedLink::AddLink(castle);
        o->SetActive(true);
        return castle;
    }
    CastleHealthBarController* MakeBar() {
        SceneObject* ui = world.CreateObject("game-screen");
        ui->AddComponent<SharedObject>();
        return ui->AddComponent<CastleHealthBarController>();
    }
    // Compares with the identity rotation, the camera's pose at rest. The small threshold keeps
    // rounding from counting as a turn.
    bool CameraTurned() const { return Engine::Angle(camera->transform()->localRotation(), Engine::Quat::identity()) > 0.01f; }
    // Runs whole frames until the summed time reaches the given seconds, so it may overshoot by up
    // to one frame.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kDt) world.Frame(kDt);
    }

    Engine::World world;
    SceneObject* camera = nullptr;
    CameraShake* shake = nullptr;
    SceneObject* bar = nullptr;
    Engine::Image* fill = nullptr;
    Engine::Text* label = nullptr;
    Castle* castle = nullptr;
};

TEST_F(CastleTest, ABlowTakesHealthShakesTheCameraAndTheBarShowsTheRoundedUpPercentage) {
    MakeCastle(100, 100);
    MakeBar();
    world.Frame(kDt);
    EXPECT_EQ(label->text(), "100%");

    castle->TakeDamage(33);
    EXPECT_EQ(castle->health().current(), 67);
    // Remembered over ten frames, because a shake can pass through the rest pose in a single
    // frame.
    bool turned = false;
    for (int i = 0; i < 10; ++i) {
        world.Frame(kDt);
        turned = turned || CameraTurned();
    }
    EXPECT_TRUE(turned);
    EXPECT_EQ(label->text(), "67%");
    // 100 - 33 leaves 67, so the fill is 67 / 100 = 0.67 while the label shows the same value as a
    // whole percentage.
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.67f);

    // Ten frames of the shake have already run, so this ends about 0.77 s after the blow.
    Run(0.6f);
    EXPECT_FALSE(CameraTurned()) << "the shake comes to rest after half a second";
}

TEST_F(CastleTest, EveryBlowFlashesTheBarWhiteAndTheFlashFadesBackToTheFillsColour) {
    const Engine::Color red{0.9f, 0.22f, 0.21f, 1};
    fill->color(red);
    MakeCastle(100, 100);
    auto* controller = MakeBar();
    world.Frame(kDt);
    EXPECT_FALSE(controller->flashing());
    EXPECT_EQ(fill->color(), red);

    // Counts the frames in which flashing goes from off to on. A flash already running at the call
    // is not counted, since the starting state is read first.
    auto flashes = [&](float seconds) {
        int n = 0;
        bool was = controller->flashing();
        for (float t = 0; t < seconds; t += kDt) {
            world.Frame(kDt);
            n += controller->flashing() && !was;
            was = controller->flashing();
        }
        return n;
    };
    castle->TakeDamage(5);
    // The flash is seen after one more frame, not directly after the blow.
    world.Frame(kDt);
    EXPECT_TRUE(controller->flashing());
    EXPECT_GT(fill->color().g, 0.8f) << "close to white";
    // The flash under way must run out without a second one starting. The extra 0.05 s covers the
    // frame in which it ends.
    EXPECT_EQ(flashes(CastleHealthBarController::kFlashSeconds + 0.05f), 0);
    EXPECT_FALSE(controller->flashing());
    EXPECT_EQ(fill->color(), red);

    // Three blows apart, three flashes; a blow of nothing does not flash.
    castle->TakeDamage(0);
    // The zero blow came just before this call, so a flash caused by it would show up here as a
    // start.
    EXPECT_EQ(flashes(0.5f), 0);
    int seen = 0;
    for (int i = 0; i < 3; ++i) {
        castle->TakeDamage(1);
        // Half a second lets each flash end before the next blow. Flashes that ran into each other
        // would count as one start.
        seen += flashes(0.5f);
    }
    EXPECT_EQ(seen, 3);
    // The blow of 5 and the three blows of 1 make four, so the zero blow is not counted.
    EXPECT_EQ(castle->blows(), 4);
}

TEST_F(CastleTest, TheLabelRoundsEveryFractionUp) {
    struct Case {
        int current, max;
        const char* text;
    };
    // 1/3 is 33.3 % and shows 34, and 1/200 is 0.5 % and shows 1, so a living castle never reads 0
    // %. 37/50 is exactly 74 and must not be pushed up to 75. 60/50 shows that health above the
    // maximum is not cut to 100 %.
    const Case cases[] = {{1, 3, "34%"}, {2, 3, "67%"}, {1, 200, "1%"}, {50, 50, "100%"}, {37, 50, "74%"}, {60, 50, "120%"}};
    MakeCastle(1, 1);
    MakeBar();
    for (const Case& c : cases) {
        // The health is replaced directly, without a blow, so the label has to follow the value
        // itself by the next frame.
        castle->health() = Health(c.current, c.max);
        world.Frame(kDt);
        EXPECT_EQ(label->text(), c.text) << c.current << "/" << c.max;
        EXPECT_TRUE(bar->activeSelf());
    }
}

TEST_F(CastleTest, AFallenCastleHidesItsBarAndIgnoresFurtherBlows) {
    MakeCastle(5, 10);
    MakeBar();
    castle->TakeDamage(5);  // the blow that fells it still shakes
    world.Frame(kDt);
    EXPECT_FALSE(castle->isAlive());
    EXPECT_FALSE(bar->activeSelf());
    // Lets the shake of the felling blow die out. Otherwise a turned camera after the second blow
    // would prove nothing.
    Run(0.6f);
    ASSERT_FALSE(CameraTurned());

    castle->TakeDamage(5);
    world.Frame(kDt);
    world.Frame(kDt);
    EXPECT_FALSE(CameraTurned());
    // The second blow of 5 leaves the health at 0 and does not take it to -5.
    EXPECT_EQ(castle->health().current(), 0);
}

// A zero blow shakes the camera although it neither flashes the bar nor counts among the blows.
TEST_F(CastleTest, AZeroBlowShakesButChangesNothingElse) {
    MakeCastle(10, 10);
    castle->TakeDamage(0);
    world.Frame(kDt);
    world.Frame(kDt);
    EXPECT_TRUE(CameraTurned());
    EXPECT_EQ(castle->health().current(), 10);
}

TEST_F(CastleTest, TheAttackPointLiesOnTheDoorLineAtTheCallersHeight) {
    MakeCastle(10, 10, false, {2, 0, 5});
    // With the centre at x = 2 and a width of 6, the door line runs from 2 - 3 = -1 to 2 + 3 = 5.
    // Height comes from the caller and depth from the castle, so the caller's z of -9 has no
    // effect. Fifty calls sample the range.
    for (int i = 0; i < 50; ++i) {
        Engine::Vec3 p = castle->GetAttackPoint({40, 1.5f, -9});
        EXPECT_GE(p.x, -1.0f);
        EXPECT_LE(p.x, 5.0f);
        EXPECT_EQ(p.y, 1.5f);
        EXPECT_EQ(p.z, 5.0f);
    }
    // Without width the line shrinks to one point, the castle's own x.
    castle->sizeX(0);
    Engine::Vec3 p = castle->GetAttackPoint({0, 2, 0});
    EXPECT_EQ(p.x, 2.0f);
    EXPECT_EQ(p.z, 5.0f);
}

TEST_F(CastleTest, SharedHealthStartsFullOnTheFirstLevelAndContinuesAfterAWin) {
    MakeCastle(50, 50, true);
    // With nothing stored, activation writes the full health at once, before any blow.
    EXPECT_EQ(Store().GetInt(Client::SaveKeys::kCastleHealth), 50);
    castle->TakeDamage(13);
    castle->sceneObject()->SetActive(false);  // what a scene unload does
    // The blow alone is not what is checked here: the value is read after deactivation, when 50 -
    // 13 = 37 is stored.
    EXPECT_EQ(Store().GetInt(Client::SaveKeys::kCastleHealth), 37);

    // Must come before MakeCastle, which overwrites the pointer and would leave the first castle
    // linked.
    SharedLink::DelLink(castle);
    MakeCastle(50, 50, true);
    MakeBar();
    world.Frame(kDt);
    EXPECT_EQ(castle->health().current(), 37);
    // The second castle takes over 37 of 50, which is 74 %.
    EXPECT_EQ(label->text(), "74%");
}

TEST_F(CastleTest, AFallenSharedCastleLetsTheRetriedLevelStartFull) {
    MakeCastle(20, 20, true);
    // 25 from 20 stops at 0, so 0 is what gets stored and not -5. The next castle takes a stored 0
    // as a fresh start with its full 20.
    castle->TakeDamage(25);
    castle->sceneObject()->SetActive(false);
    EXPECT_EQ(Store().GetInt(Client::SaveKeys::kCastleHealth), 0);

    SharedLink::DelLink(castle);
    MakeCastle(20, 20, true);
    EXPECT_EQ(castle->health().current(), 20);
}

TEST_F(CastleTest, ACastleWithoutSharedHealthStillStoresWhatItHasLeft) {
    MakeCastle(30, 30, false);
    castle->TakeDamage(12);
    // Puts a wrong value in the store to show that deactivation writes the castle's own 30 - 12 =
    // 18 over it, even with shared health off.
    Store().SetInt(Client::SaveKeys::kCastleHealth, 99);
    castle->sceneObject()->SetActive(false);
    EXPECT_EQ(Store().GetInt(Client::SaveKeys::kCastleHealth), 18);

    SharedLink::DelLink(castle);
    MakeCastle(40, 40, true);
    // The next castle shares health and has a maximum of 40, yet it begins with the 18 left by the
    // castle before it.
    EXPECT_EQ(castle->health().current(), 18);
}

TEST_F(CastleTest, AStoredValueBelowZeroIsLoggedKeptAndTheCastleStartsFullAndCanFall) {
    // -5 is an ordinary negative value and INT_MIN the lowest one an int can hold.
    for (int stored : {-5, INT_MIN}) {
        SCOPED_TRACE(stored);
        Engine::Log::StartCapture();
        Store().SetInt(Client::SaveKeys::kCastleHealth, stored);
        // Only the second round has a castle from the round before, which must be unlinked before
        // it is replaced.
        if (castle) SharedLink::DelLink(castle);
        MakeCastle(50, 50, true);
        EXPECT_EQ(castle->health().current(), 50);
        EXPECT_TRUE(Engine::Log::Contains("healthOutOfRange=" + std::to_string(stored), Engine::LogLevel::Error));
        // The refused value is kept under a second key, so it can still be looked up after the
        // castle has started with 50.
        EXPECT_EQ(Store().GetInt("castle-health.bad"), stored);
        // The largest possible blow must fell the castle like any other and not wrap round to a
        // positive health.
        castle->TakeDamage(INT_MAX);
        EXPECT_FALSE(castle->isAlive());
        Engine::Log::StopCapture();
    }
    // TearDown deletes only the health key itself, so the second key is removed here.
    Store().DeleteKey("castle-health.bad");
}

// The upper side is treated differently from the lower: 80 stays 80 on a castle whose maximum is
// 50.
TEST_F(CastleTest, AStoredValueAboveMaxIsTakenOverUnchanged) {
    Store().SetInt(Client::SaveKeys::kCastleHealth, 80);
    MakeCastle(50, 50, true);
    EXPECT_EQ(castle->health().current(), 80);
}

}  // namespace
