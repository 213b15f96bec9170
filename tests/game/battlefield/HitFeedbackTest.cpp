// What a hit shows and sounds like: the immune cue and its rate, the flash of a damaging hit, and
// damage numbers by element and size that never cover each other.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BattlefieldFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/fx/SkinnedMeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/battlefield/HitFlash.h"
#include "game/services/GameSounds.h"
#include "game/services/LevelStatistics.h"
#include "game/battlefield/CharacterIconsList.h"
#include "game/battlefield/WorldTweenLabel.h"

using Client::Game::Enemy;
using Client::Game::HitFlash;
using Client::Game::LevelStatistics;
using Client::Ui::WorldTweenLabel;

namespace {

// Spawns enemies in a battlefield world, hits them through TakeDamage and reads back what the hit
// left behind: the number labels, the body's glow, the playing voices and the statistics counters.
// Time moves only through Frames, at sixty frames a second, so the frame counts between hits are
// the timing under test. Labels are found among the world's root objects by the name their
// template gives them, and a hit's own label is found by comparing the roots before and after it.
class HitFeedbackTest : public BattlefieldFixture {
protected:
    // The base set-up has to run first, because the steps after it work on its world. The tank's
    // 1000 health outlasts the largest run of hits in these tests, 223 damage in total, so no
    // death interferes with its labels.
    void SetUp() override {
        BattlefieldFixture::SetUp();
        // Labels at the game's own scale (a text unit is a centimetre), so screen sizes are real.
        Write("templates/label.json", R"({"objects": [{"id": "l", "name": "HitLabel", "scale": [0.01, 0.01, 0.01], "components": [
            {"type": "SharedObject"}, {"type": "WorldTweenLabel", "_label": {"ref": "t", "component": "Text"}}],
            "children": [{"id": "t", "name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})");
        Write("templates/tank.json", EnemyTemplate("Tank", R"("_health": {"_max": 1000, "_current": 1000}, "_damage": 1, "_attackDistance": 2)",
                                                   DefaultModel()));
        stats = world->CreateObject("Stats")->AddComponent<LevelStatistics>();
        Client::GameSounds::Install();
    }
    // Looks only at root objects and keeps the order of the roots; the test of added-up hits
    // compares its texts in that order.
    std::vector<WorldTweenLabel*> Labels() const {
        std::vector<WorldTweenLabel*> out;
        for (auto& r : world->roots())
            if (r->name() == "HitLabel") out.push_back(r->GetComponent<WorldTweenLabel>());
        return out;
    }
    // The label a call made.
    template <class Hit>
    WorldTweenLabel* LabelOf(Hit hit) {
        // Returns null when the hit made no new label, for instance because it was added onto a
        // number already showing. Callers use the result unchecked, so each hit they pass must get
        // a number of its own.
        const auto before = Labels();
        hit();
        for (auto* label : Labels())
            if (std::find(before.begin(), before.end(), label) == before.end()) return label;
        return nullptr;
    }
    static Engine::Text* TextOf(WorldTweenLabel* label) { return label->sceneObject()->GetComponentInChildren<Engine::Text>(); }
    static Engine::Color Glow(Enemy* e) {
        return e->sceneObject()->GetComponentInChildren<Engine::SkinnedMeshRenderer>()->material()->emission();
    }

    LevelStatistics* stats = nullptr;
};

// Sixty blocked hits span one second, so a cue at most every half second gives two clanks and two
// labels, from frames 0 and 30, while the statistics still count all sixty.
TEST_F(HitFeedbackTest, ASprayOfImmuneHitsCountsEveryHitButCuesTwiceASecondAndPulsesTheIcon) {
    Enemy* e = Spawn("walker");
    e->blockDamageSourceAbility().AddSource(&fireModel);
    auto* row = e->sceneObject()->GetComponentInChildren<Client::Ui::CharacterIconsList>()->transform();
    Frames(1);
    const float restScale = row->localScale().y;
    const Engine::Color glow = Glow(e);
    // One blocked hit a frame for a second, as the ice spray deals them.
    int clanks = 0;
    float largestIcon = 1;
    for (int frame = 0; frame < 60; ++frame) {
        // The voices are counted straight before and after the hit with no frame between, so a
        // sound ending on its own cannot hide a new one.
        const int voices = Engine::AudioSystem::Get().voicesPlaying();
        e->TakeDamage(3, &iceModel);
        clanks += Engine::AudioSystem::Get().voicesPlaying() > voices;
        Frames(1);
        // Measured against the row's own resting scale, since that need not be 1.
        largestIcon = std::max(largestIcon, row->localScale().y / restScale);
        EXPECT_EQ(Glow(e), glow) << "a hit that takes nothing does not flash, frame " << frame;
    }
    EXPECT_EQ(e->health().current(), 10);
    EXPECT_EQ(stats->immuneHits(), 60);
    EXPECT_EQ(stats->hits(), 0);
    EXPECT_EQ(clanks, 2);
    auto labels = Labels();
    ASSERT_EQ(labels.size(), 2u);
    for (auto* label : labels) {
        EXPECT_EQ(TextOf(label)->text(), "IMMUNE");
        const Engine::Color c = TextOf(label)->color();
        // Grey means the channels nearly agree: 0.70, 0.70, 0.75 differ by 0.05 in sum and pass.
        EXPECT_LT(std::fabs(c.r - c.g) + std::fabs(c.g - c.b), 0.1f) << "grey";
    }
    EXPECT_GT(largestIcon, 1.4f);
    Frames(20);  // the last pulse started at 0.5 s and lasts 0.3 s
    EXPECT_NEAR(row->localScale().y / restScale, 1, 0.01);
}

// The check after the second hit comes nine frames, 0.15 s, after the first, so a flash that was
// not restarted would be out by then. Two frames later the second hit is 0.117 s old and the glow
// must be gone.
TEST_F(HitFeedbackTest, ADamagingHitFlashesTheBodyForATenthOfASecondAndAHitDuringItStartsItOver) {
    Enemy* e = Spawn("walker", {0, 0, 12});
    const Engine::Color rest = Glow(e);
    e->TakeDamage(1, &iceModel);
    EXPECT_EQ(Glow(e), HitFlash::kGlow);
    Frames(4);  // 0.067 s
    e->TakeDamage(1, &iceModel);
    Frames(5);  // 0.083 s after the second hit: still lit
    EXPECT_EQ(Glow(e), HitFlash::kGlow);
    Frames(2);
    EXPECT_EQ(Glow(e), rest);
    // The killing hit leaves the body to its death's material, unlit.
    e->TakeDamage(10, &noneModel);
    // Read without a frame in between: a flash would show at once, as it does after the first hit.
    EXPECT_EQ(Glow(e), rest);
}

TEST_F(HitFeedbackTest, DamageNumbersTakeTheElementsColourAndGrowWithTheDamage) {
    struct Case {
        Client::Playerr::Skills::SkillModel* source;
        int damage;
    };
    Enemy* e = Spawn("tank");
    // The first three cases differ only in element, to compare colours; the last four share one
    // element and differ only in damage, to compare sizes.
    const Case cases[] = {{&iceModel, 1}, {&fireModel, 1}, {&noneModel, 1}, {&noneModel, 4}, {&noneModel, 16}, {&noneModel, 200}};
    std::vector<Engine::Color> colors;
    std::vector<int> sizes;
    for (const Case& c : cases) {
        Engine::Text* text = TextOf(LabelOf([&] { e->TakeDamage(c.damage, c.source); }));
        colors.push_back(text->color());
        sizes.push_back(text->fontSize());
        // Half a second is past the time in which hits of one element add up; without the wait the
        // later hits of the same element would make no new label.
        Frames(30);  // each its own number
    }
    const Engine::Color iceColor = colors[0], fireColor = colors[1], noneColor = colors[2];
    EXPECT_GT(iceColor.b, iceColor.r);
    EXPECT_GT(fireColor.r, fireColor.b + 0.5f);
    EXPECT_NE(noneColor, iceColor);
    EXPECT_NE(noneColor, fireColor);
    EXPECT_EQ(colors[3], noneColor);
    // Ice and none with equal damage must match in size, so size depends on damage alone.
    EXPECT_EQ(sizes[0], sizes[2]);
    EXPECT_LT(sizes[2], sizes[3]);
    EXPECT_LT(sizes[3], sizes[4]);
    EXPECT_LT(sizes[4], sizes[5]);
    EXPECT_LE(sizes[5], 80);
}

TEST_F(HitFeedbackTest, HitsOfOneElementInQuickSuccessionAddUpOnOneNumber) {
    Enemy* e = Spawn("tank");
    e->TakeDamage(3, &iceModel);
    Frames(12);  // the spray's next ray
    e->TakeDamage(3, &iceModel);
    e->TakeDamage(2, &fireModel);  // another element: a number of its own
    Frames(30);
    e->TakeDamage(4, &iceModel);  // too late to add up
    std::vector<std::string> texts;
    for (auto* label : Labels()) texts.push_back(TextOf(label)->text());
    // The second ice hit, 0.2 s after the first, turns -3 into -6 on the first label; the last
    // one, 0.5 s later, starts a new number.
    EXPECT_EQ(texts, (std::vector<std::string>{"-6", "-2", "-4"}));
}

TEST_F(HitFeedbackTest, ANumberIsShrunkRightInFrontOfTheCameraAndGrownFarAway) {
    struct Case {
        Engine::Vec3 at;
        float minShare, maxShare;
    };
    // Where both shares are equal the height is pinned to half a pixel; the middle distance only
    // has to lie between the two.
    const float near = WorldTweenLabel::kNearShare, far = WorldTweenLabel::kFarShare;
    // The camera stands at (0, 5, -2) looking along z; the label of a hit lands 2 m above the feet.
    const Case cases[] = {{{0, 2.5f, -1}, near, near}, {{0, -3, 60}, far, far}, {{0, 0, 12}, far, near}};
    // The geometric mean of the sides, so a screen and the same screen turned on its side give one
    // size: 360 by 640 gives 480.
    const float screenSize = std::sqrt(world->screenSize().x * world->screenSize().y);
    for (const Case& c : cases) {
        Enemy* e = Spawn("tank", c.at);
        const float height = LabelOf([&] { e->TakeDamage(50, &fireModel); })->ScreenRect().height;
        const float perSize = screenSize * 80 / WorldTweenLabel::kShareFontSize;  // 50 damage: size 80
        EXPECT_GE(height, perSize * c.minShare - 0.5f) << c.at.z;
        EXPECT_LE(height, perSize * c.maxShare + 0.5f) << c.at.z;
    }
}

TEST_F(HitFeedbackTest, TheSmallestNumberFarAwayOnTheSmallestPhoneIsStillReadable) {
    world->screenSize({360, 640});
    Enemy* e = Spawn("tank", {0, -3, 60});
    const float height = LabelOf([&] { e->TakeDamage(1, &fireModel); })->ScreenRect().height;
    EXPECT_NEAR(height, WorldTweenLabel::kMinPixels, 0.5f);
}

TEST_F(HitFeedbackTest, NumbersShownTogetherOnEnemiesCloseTogetherDoNotCoverEachOther) {
    std::vector<Enemy*> crowd;
    // Two rows of six, 0.25 apart across and 0.5 in depth; enemy 7 stands at x -1.25, z 12.5.
    for (int i = 0; i < 12; ++i) crowd.push_back(Spawn("walker", {-1.5f + 0.25f * static_cast<float>(i % 6), 0, 12.0f + 0.5f * static_cast<float>(i / 6)}));
    // The rounds alternate elements so that no hit adds onto the number before it. Each walker
    // takes 2 + 3 + 1 of its 10 health and survives all three volleys.
    for (int round = 0; round < 2; ++round)
        for (auto* e : crowd) e->TakeDamage(round == 0 ? 2 : 3, round == 0 ? &fireModel : &iceModel);
    // Then one more volley a little later, while the first numbers still show.
    Frames(6);
    for (auto* e : crowd) e->TakeDamage(1, &fireModel);
    auto labels = Labels();
    ASSERT_EQ(labels.size(), 36u);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const Engine::Rect a = labels[i]->ScreenRect();
        // An empty rectangle would pass the overlap check without proving anything.
        ASSERT_GT(a.height, 5.0f);
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            const Engine::Rect b = labels[j]->ScreenRect();
            // Two rectangles are apart when one ends before the other begins on either axis;
            // touching edges count as apart.
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << "labels " << i << " and " << j;
        }
    }
}

// The clank is a ringing metal tone well above 1 kHz; every hit sound is a low thud or a noise burst.
TEST_F(HitFeedbackTest, TheImmuneClankRingsHighAndTonalUnlikeEveryHitSound) {
    // The strongest frequency and the share of the energy within 60 Hz of it, over the first 0.2 s.
    auto spectrum = [&](const char* name) {
        // Each sound is measured in a new world with the sounds installed again. This replaces the
        // fixture's world, so nothing made in SetUp may be used after the first call.
        world = std::make_unique<Engine::World>();
        Client::GameSounds::Install();
        auto& audio = Engine::AudioSystem::Get();
        audio.Play(name);
        std::vector<float> s(8820);
        audio.Mix(s.data(), static_cast<int>(s.size()));
        std::vector<double> power;
        // Correlates the samples with a cosine and a sine at every 20 Hz step. The sum of the
        // squares is the power there, whatever point of its cycle the tone starts at.
        for (int hz = 20; hz <= 8000; hz += 20) {
            double re = 0, im = 0;
            for (std::size_t i = 0; i < s.size(); ++i) {
                const double phase = 2 * M_PI * hz * static_cast<double>(i) / Engine::AudioSystem::kSampleRate;
                re += s[i] * std::cos(phase);
                im += s[i] * std::sin(phase);
            }
            power.push_back(re * re + im * im);
        }
        std::size_t peak = 0;
        double total = 0;
        for (std::size_t i = 0; i < power.size(); ++i) {
            total += power[i];
            if (power[i] > power[peak]) peak = i;
        }
        double nearPeak = 0;
        // Three steps of 20 Hz either side make the 60 Hz. Both ends are clamped, because the
        // index is unsigned and peak - 3 would wrap around for a peak below 3.
        for (std::size_t i = peak >= 3 ? peak - 3 : 0; i <= std::min(peak + 3, power.size() - 1); ++i) nearPeak += power[i];
        // Index 0 stands for 20 Hz, hence the + 1: index 49 is 1000 Hz.
        return std::pair{20.0 * static_cast<double>(peak + 1), nearPeak / total};
    };
    auto [clankHz, clankShare] = spectrum(Client::GameSounds::kImmune);
    EXPECT_GT(clankHz, 1000);
    EXPECT_GT(clankShare, 0.3);
    std::vector<std::string> hits{Client::GameSounds::kEnemyHit, Client::GameSounds::kImpactGun, Client::GameSounds::kImpactRemote,
                                  Client::GameSounds::kImpactSpray};
    for (const char* weapon : Client::GameSounds::kWeapons) hits.push_back(std::string("impact-") + weapon);
    for (const std::string& name : hits) {
        const char* hit = name.c_str();
        auto [hz, share] = spectrum(hit);
        std::printf("%s: peak %.0f Hz, %.2f of the energy near it (clank %.0f Hz, %.2f)\n", hit, hz, share, clankHz, clankShare);
        // A hit sound may differ in either way, by a low peak or by spread-out energy: with a
        // clank share of 0.5, a high-pitched hit must stay under 0.25.
        EXPECT_TRUE(hz < 600 || share < clankShare / 2) << hit;
    }
}

}  // namespace
