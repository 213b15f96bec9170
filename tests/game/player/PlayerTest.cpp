/*
 * Plays the fixture's player frame by frame and checks battle entry and exit, firing, reloading,
 * weapon choice, aiming and view limits. Most tests call StartBattle first, then queue input or a
 * drag and step the world, since the player reacts during a frame. Many expectations are exact
 * frame counts at 60 frames a second, so they depend on the guns' timing and on the order in which
 * player and weapon routines run within a frame.
 */
#include "PlayerFixture.h"

namespace PlayerTesting {
namespace {

using Client::Playerr::Player;

TEST_F(PlayerFixture, BeforeTheBattleNothingFiresAndDraggingDoesNotTurn) {
    player->weaponContainer().AddWeapon(&ice);
    Hold();
    // In a battle this drag would turn the view by about 27.8 degrees (300 / 1080 * 100), so a yaw
    // of 0 shows that it was ignored.
    touch->OnDrag({{}, {300, 0}, {}});
    Frames(30);
    EXPECT_EQ(player->state(), Player::State::WaitGame);
    EXPECT_FALSE(player->canFire());
    EXPECT_TRUE(shots.frames.empty());
    EXPECT_FLOAT_EQ(playerObject->transform()->localEulerAngles().y, 0);
    EXPECT_FALSE(widget->sceneObject()->activeSelf()) << "a behaviour never switched on hides nothing and shows nothing";
    EXPECT_FALSE(pages->activeSelf()) << "the book opens with the battle";
}

TEST_F(PlayerFixture, BattleStartOpensTheBookAndMakesTheFirstWeaponCurrent) {
    StartBattle();
    EXPECT_EQ(player->state(), Player::State::Default);
    EXPECT_TRUE(player->canFire());
    EXPECT_TRUE(widget->sceneObject()->activeSelf());
    EXPECT_EQ(player->weaponContainer().currentWeaponId(), 0);
    EXPECT_TRUE(hand->GetBool("book-open"));
    EXPECT_TRUE(pages->activeSelf());
    EXPECT_TRUE(Glowing("IceGlow"));
    EXPECT_FALSE(Glowing("FireGlow"));
    EXPECT_FALSE(hand->GetBool("change-page")) << "the first weapon lights its glow without a page turn";
}

TEST_F(PlayerFixture, HoldingFiresAtTheRateEmptiesTheClipReloadsAndReachesTheHand) {
    StartBattle();
    Hold();
    // 260 frames: ten shots at 19 frames take 190, the reload 60, and 10 are spare for the
    // eleventh shot to leave.
    Frames(10 * 19 + 70);
    ASSERT_GE(shots.frames.size(), 11u);
    // Each shot waits the 0.3 s pause (18 frames) and one more frame.
    for (int i = 1; i < 10; ++i) EXPECT_EQ(shots.frames[i] - shots.frames[i - 1], 19u) << "shot " << i;
    // After the tenth shot's pause the 1 s reload runs, then the next shot leaves in the refill frame.
    const auto gap = shots.frames[10] - shots.frames[9];
    // That makes 79 or 80 frames; the one frame of slack allows for rounding in the summed frame
    // times.
    EXPECT_GE(gap, 19u + 60u);
    EXPECT_LE(gap, 19u + 61u);
    // The fixture's hand controller has no transitions that could consume a trigger, so a raised
    // "shot" stays readable through GetBool.
    EXPECT_TRUE(hand->GetBool("shot"));
    EXPECT_EQ(Gun(1)->weaponData().clipAmount, 4) << "the other gun kept its clip";
    EXPECT_GE(Projectiles(), 1);
}

TEST_F(PlayerFixture, ReloadShowsAsACooldownFillAndEndsWithAFullClip) {
    StartBattle();
    Hold();
    while (shots.frames.size() < 10) world.Frame(kDt);
    Release();
    // Lets the pause after the tenth shot run out, which is when the reload begins.
    Frames(19);
    GunWeapon* gun = Gun(0);
    EXPECT_TRUE(gun->isCooldown()) << "the reload starts even with the pointer released";
    EXPECT_EQ(gun->weaponData().clipAmount, 0);
    // Half of the 60 reload frames, so the fill should be near 0.5; the bounds of 0.3 and 0.7
    // leave room for the frame offsets.
    Frames(30);
    // The player draws before the routine steps, so the fill trails by one frame.
    EXPECT_NEAR(CooldownFill(0)->fillAmount(), gun->cooldownNormalized(), kDt + 1e-5f);
    EXPECT_GT(CooldownFill(0)->fillAmount(), 0.3f);
    EXPECT_LT(CooldownFill(0)->fillAmount(), 0.7f);
    // Now 81 frames after the last shot, just past the 79 or 80 that pause and reload need.
    Frames(32);
    EXPECT_FALSE(gun->isCooldown());
    EXPECT_EQ(gun->weaponData().clipAmount, 10);
    EXPECT_GE(gun->cooldownNormalized(), 1.0f) << "keeps its last value";
    EXPECT_EQ(CooldownFill(0)->fillAmount(), 0);
}

TEST_F(PlayerFixture, TappingTheSecondSlotMakesItsWeaponCurrentAndOnlyItFires) {
    StartBattle();
    widget->OnClick(widget->GetSlot(1));
    world.Frame(kDt);
    EXPECT_EQ(player->weaponContainer().currentWeaponId(), 1);
    EXPECT_TRUE(hand->GetBool("change-page"));
    EXPECT_TRUE(Glowing("FireGlow"));
    EXPECT_FALSE(Glowing("IceGlow"));

    Hold();
    // At 0.1 s a shot takes about 7 frames, so the clip of 4 is empty by about frame 28. The 0.5 s
    // reload needs 30 more, so at frame 40 the clip has not been refilled.
    Frames(40);
    EXPECT_EQ(Gun(0)->weaponData().clipAmount, 10);
    EXPECT_LT(Gun(1)->weaponData().clipAmount, 4);
    EXPECT_FALSE(shots.frames.empty());
}

TEST_F(PlayerFixture, ProjectilesLandOnTheAimedTargetWithTheElementAsSource) {
    StartBattle();
    Hold();
    // The pointer is held for a single frame, which lets one shot go and makes the exact hit count
    // possible.
    world.Frame(kDt);
    Release();
    // The flight takes 0.75 s, or 45 frames, so 60 leave a margin.
    Frames(60);  // 30 units at 40 units per second of flight time
    EXPECT_EQ(receiver->hits, 1);
    EXPECT_EQ(receiver->lastDamage, 12);
    EXPECT_EQ(receiver->lastSource, &ice);
}

TEST_F(PlayerFixture, AfterTheBattleNoWeaponMayFireAndTheChoiceIsHidden) {
    StartBattle();
    // Raising the flag again is what ends the battle; the player picks it up in the next frame.
    shared.playerNeedIdle = true;
    world.Frame(kDt);
    EXPECT_EQ(player->state(), Player::State::WaitGame);
    EXPECT_FALSE(widget->sceneObject()->activeSelf());
    Hold();
    Frames(30);
    EXPECT_TRUE(shots.frames.empty());
    EXPECT_TRUE(hand->GetBool("book-open")) << "the book stays open";
}

TEST_F(PlayerFixture, ADragTurnsTheViewWithinItsLimits) {
    StartBattle();
    // 1080 px wide: a drag of 108 px is a tenth of the shorter side, 10 degrees at sensitivity 100.
    touch->OnDrag({{}, {108, 54}, {}});
    world.Frame(kDt);
    EXPECT_NEAR(playerObject->transform()->localEulerAngles().y, 10, 1e-3f);
    Transform* pivot = playerObject->Find("CameraPivot")->transform();
    // 54 px make 5 degrees, and the pitch of -5 reads back as 355.
    EXPECT_NEAR(pivot->localEulerAngles().x, 360 - 5, 1e-3f) << "an upward drag lowers the pitch";

    // 1080 px make 100 degrees on both axes: yaw goes from 10 to 110 and is cut to 30, pitch from
    // -5 to 95 and is cut to 80.
    touch->OnDrag({{}, {1080, -1080}, {}});
    world.Frame(kDt);
    EXPECT_NEAR(playerObject->transform()->localEulerAngles().y, 30, 1e-3f) << "held at the yaw limit";
    EXPECT_NEAR(pivot->localEulerAngles().x, 80, 1e-3f) << "held at the pitch limit";

    // 5 degrees back from the limit gives 25. Had the yaw been stored as 110 and limited just for
    // display, the view would still stand at 30.
    touch->OnDrag({{}, {-54, 0}, {}});
    world.Frame(kDt);
    EXPECT_NEAR(playerObject->transform()->localEulerAngles().y, 25, 1e-3f) << "turns back at once";
    // A drag must be used up by the frame that applies it, or the view would keep turning.
    world.Frame(kDt);
    EXPECT_NEAR(playerObject->transform()->localEulerAngles().y, 25, 1e-3f) << "no drag, no turn";
}

TEST_F(PlayerFixture, PitchIsReadBackFromThePivotAndClamped) {
    StartBattle();
    Transform* pivot = playerObject->Find("CameraPivot")->transform();
    struct Case {
        float authored, expected;
    };
    // 350 is -10 (inside), 300 is -60 (pulled up to -50), 85 is pulled down to 80.
    for (Case c : {Case{350, 350}, Case{300, 310}, Case{85, 80}, Case{70, 70}, Case{40, 40}}) {
        // The pitch is set behind the player's back. A player working from its own stored pitch
        // would overwrite it, and 350, 70 and 40 would not survive the frame. The limit of -50
        // reads back as 310.
        pivot->localEulerAngles({c.authored, 0, 0});
        world.Frame(kDt);
        EXPECT_NEAR(pivot->localEulerAngles().x, c.expected, 1e-3f) << c.authored;
    }
}

TEST_F(PlayerFixture, ReactivationWaitsForTheNextBattleEntryAndStartsHandAndChoiceAfresh) {
    StartBattle();
    widget->OnClick(widget->GetSlot(1));
    world.Frame(kDt);
    // The tap above raised this trigger and nothing consumes it here. Left set, it would make the
    // later check for no page turn fail.
    hand->ResetTrigger("change-page");
    // No frame runs between the two calls, so the WaitGame state below comes from the switching
    // itself and not from a step of the player.
    playerObject->SetActive(false);
    playerObject->SetActive(true);
    EXPECT_EQ(player->state(), Player::State::WaitGame);
    world.Frame(kDt);  // the battle is still on: Default again
    EXPECT_EQ(player->state(), Player::State::Default);
    // The widget is shown again at slot 0, and the hand starts afresh: glow without a page turn.
    EXPECT_EQ(player->weaponContainer().currentWeaponId(), 0);
    EXPECT_FALSE(hand->GetBool("change-page"));
    EXPECT_TRUE(Glowing("IceGlow"));
    EXPECT_FALSE(Glowing("FireGlow"));
}

}  // namespace
}  // namespace PlayerTesting
