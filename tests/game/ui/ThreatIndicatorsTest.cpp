// The edge marks of threats out of view, in level 1 of the game's own content on a 540 by 960
// screen: the battle started from the lobby, its runners walking the road and striking the door.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/GameContentTest.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/SharedLink.h"
#include "game/battlefield/Castle.h"
#include "game/battlefield/CastleAttackerAiBehaviour.h"
#include "game/battlefield/Enemy.h"
#include "game/player/Player.h"
#include "game/progression/PlayerModel.h"
#include "game/player/ChooseWidget.h"
#include "game/ui/ThreatIndicators.h"

namespace {

using Client::Game::Enemy;
using Client::Ui::ThreatIndicators;
using Attacker = Client::EnemyBehaviours::CastleAttackerAiBehaviour;
constexpr double kDt = 1.0 / 60;
constexpr const char* kRunner = "templates/enemies/runner.json";

class ThreatIndicatorsTest : public QuietGameContentTest {
protected:
    ThreatIndicatorsTest() : QuietGameContentTest("sk-threat-marks") {}

    void StartLevel1() {
        world->screenSize({540, 960});
        ASSERT_TRUE(world->LoadScene("level01"));
        world->Frame(kDt);
        world->Find("lobby-screen/StartButton")->GetComponent<Engine::Button>()->OnPointerClick({});
        world->Frame(kDt);
        marks = world->Find("game-screen/ThreatIndicators")->GetComponent<ThreatIndicators>();
        castle = SharedLink::GetLink<Client::Game::Castle>();
        player = SharedLink::GetLink<Client::Playerr::Player>();
        ASSERT_TRUE(marks && castle && player);
    }
    std::vector<Enemy*> Living() const {
        std::vector<Enemy*> out;
        for (auto& root : world->roots())
            if (auto* e = root->GetComponent<Enemy>(); e && e->state() == Enemy::State::Default) out.push_back(e);
        return out;
    }
    static bool Striking(Enemy* e) { return static_cast<Attacker*>(e->aiBehaviour())->state() == Attacker::State::AttackDoor; }
    // Runs until the first runner strikes the door.
    void RunToTheFirstBlow() {
        for (int i = 0; i < 60 * 60 && castle->blows() == 0; ++i) world->Frame(kDt);
        ASSERT_EQ(castle->blows(), 1);
    }
    // The marks that stand on the bottom edge (the door is below the view).
    int MarksBelow() const {
        int n = 0;
        for (auto& m : marks->shown()) n += std::fabs(m.edge.y - 420 * 0.5f) < 0.5f && m.edge.x > 0 && m.edge.x < 540;
        return n;
    }
    const ThreatIndicators::Shown* MarkOf(const Enemy* e) const {
        for (auto& m : marks->shown())
            if (m.enemy.get() == e) return &m;
        return nullptr;
    }
    // A sideways drag across the screen's middle, as a finger turns the view.
    void Drag(float dx) {
        auto& input = Engine::Input::Get();
        input.Queue({Engine::InputEventType::PointerDown, {270, 480}, {}});
        world->Frame(kDt);
        for (int i = 1; i <= 10; ++i) {
            input.Queue({Engine::InputEventType::PointerMove, {270 + dx * i / 10, 480}, {}});
            world->Frame(kDt);
        }
        input.Queue({Engine::InputEventType::PointerUp, {270 + dx, 480}, {}});
        world->Frame(kDt);
    }
    Engine::Color MarkColour(std::size_t i) const {
        return world->Find("game-screen/ThreatIndicators")->GetChild(static_cast<int>(i))->GetComponent<Engine::Image>()->color();
    }

    ThreatIndicators* marks = nullptr;
    Client::Game::Castle* castle = nullptr;
    Client::Playerr::Player* player = nullptr;
};

TEST_F(ThreatIndicatorsTest, AnAttackerBelowTheViewIsMarkedOnTheBottomEdgeWithinAFifthOfASecondOfItsFirstBlow) {
    StartLevel1();
    RunToTheFirstBlow();
    int strikers = 0;
    for (Enemy* e : Living()) strikers += Striking(e);
    ASSERT_GE(strikers, 1);
    // The blow swells the marks of the runners at the door.
    auto* layer = world->Find("game-screen/ThreatIndicators");
    for (std::size_t i = 0; i < marks->shown().size(); ++i)
        if (marks->shown()[i].striking) {
            EXPECT_GT(layer->GetChild(static_cast<int>(i))->transform()->localScale().x, 1.3f);
        }
    // 0.2 s after the blow, at the latest, every runner at the door has its mark below.
    for (int i = 0; i < 12 && MarksBelow() < strikers; ++i) world->Frame(kDt);
    EXPECT_GE(MarksBelow(), strikers);
    for (auto& m : marks->shown()) {
        EXPECT_EQ(m.templatePath, kRunner);
        EXPECT_EQ(m.striking, Striking(m.enemy.get()));
    }
    // Drawn: the marks are live objects, as many as listed, their arrows turned to point down.
    int drawn = 0;
    for (int i = 0; i < layer->childCount(); ++i) drawn += layer->GetChild(i)->activeSelf();
    EXPECT_EQ(drawn, static_cast<int>(marks->shown().size()));
    for (std::size_t i = 0; i < marks->shown().size(); ++i)
        if (std::fabs(marks->shown()[i].edge.y - 210) < 0.5f) {
            Engine::Vec3 down = layer->GetChild(static_cast<int>(i))->Find("Arrow")->transform()->rotation() * Engine::Vec3::right();
            EXPECT_LT(down.y, -0.9f) << "the arrow points at the door below";
        }
}

// A mark is 120 units, 60 px here, wide; over 20 s of the battle after the first blow.
TEST_F(ThreatIndicatorsTest, RunnersSideBySideAtTheDoorGetMarksSideBySideNoneCoveringAnother) {
    StartLevel1();
    RunToTheFirstBlow();
    int most = 0;
    float closest = INFINITY;
    for (int f = 0; f < 60 * 20; ++f) {
        world->Frame(kDt);
        const auto& shown = marks->shown();
        most = std::max(most, MarksBelow());
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                closest = std::min(closest, std::hypot(shown[i].edge.x - shown[j].edge.x, shown[i].edge.y - shown[j].edge.y));
    }
    EXPECT_GE(most, 2);
    EXPECT_GE(closest, 0.9f * 60 - 0.01f);
}

TEST_F(ThreatIndicatorsTest, AnEnemyInViewGetsNoMarkAndGetsOneOnTheSideItIsOnOnceTheViewTurnsAway) {
    StartLevel1();
    // The first runner on its way down the road, in the middle of the view.
    Enemy* runner = nullptr;
    for (int i = 0; i < 60 * 30 && !runner; ++i) {
        world->Frame(kDt);
        for (Enemy* e : Living())
            if (e->transform()->position().z < 40) runner = e;
    }
    ASSERT_NE(runner, nullptr);
    world->Frame(kDt);
    EXPECT_EQ(MarkOf(runner), nullptr);

    // The view turned as far right as it goes: the road is off to the left.
    Drag(400);
    ASSERT_GE(player->transform()->localEulerAngles().y, player->rotateBehaviour().constraintAngleY() - 0.01f);
    const ThreatIndicators::Shown* mark = MarkOf(runner);
    ASSERT_NE(mark, nullptr);
    EXPECT_FLOAT_EQ(mark->edge.x, 70 * 0.5f) << "on the left edge";
    EXPECT_EQ(mark->templatePath, kRunner);
}

TEST_F(ThreatIndicatorsTest, AMarkIsRedWhileTheCurrentWeaponHurtsItsEnemyAndGreyWhileItCannot) {
    store->SetString("player-model", R"({"_openElementExperience":3})");  // ice and fire open
    StartLevel1();
    RunToTheFirstBlow();
    std::vector<Enemy*> living = Living();
    ASSERT_GE(living.size(), 2u);
    auto* model = SharedLink::GetLink<Client::Playerr::PlayerModel>();
    // Only fire hurts the first, only ice the second.
    living[0]->blockDamageSourceAbility().AddSource(model->GetSkill(1));
    living[1]->blockDamageSourceAbility().AddSource(model->GetSkill(0));
    auto& weapons = player->weaponContainer();
    const Engine::Color red{1, 0x52 / 255.0f, 0x52 / 255.0f, 1}, grey{0x9e / 255.0f, 0x9e / 255.0f, 0x9e / 255.0f, 1};
    // The view turned away, so that every enemy is out of it.
    Drag(400);
    for (int slot : {0, 1}) {
        SCOPED_TRACE(slot);
        // Tapped on the slot row, as a player switches weapons.
        auto* row = world->Find("game-screen/ChooseWidget")->GetComponent<Client::Ui::ChooseWidget>();
        row->OnClick(row->GetSlot(slot));
        world->Frame(kDt);
        ASSERT_EQ(weapons.GetCurrentWeaponSkill(), model->GetSkill(slot));
        living = Living();
        ASSERT_EQ(marks->shown().size(), living.size());
        for (std::size_t i = 0; i < living.size(); ++i) {
            bool hurts = !living[i]->blockDamageSourceAbility().NeedIgnoreDamage(model->GetSkill(slot));
            EXPECT_EQ(marks->shown()[i].hurts, hurts) << i;
            EXPECT_EQ(MarkColour(i), hurts ? red : grey) << i;
        }
        EXPECT_EQ(marks->shown()[0].hurts, slot == 1);
        EXPECT_EQ(marks->shown()[1].hurts, slot == 0);
    }
}

}  // namespace
