// The game's music and sound designs, measured on what the mixer renders.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/SoundMeasures.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "game/services/GameMusic.h"
#include "game/services/GameSounds.h"

namespace {

namespace GS = Client::GameSounds;
constexpr int kRate = Engine::AudioSystem::kSampleRate;

class GameSoundsTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    // Replaces the world and installs the sounds again, so that each rendering starts from the
    // same state. Tests call it between renderings that they compare, since music or voices left
    // over from one would colour the next.
    void Fresh() {
        world = std::make_unique<Engine::World>();
        GS::Install();
    }
    Engine::AudioSystem& audio() { return Engine::AudioSystem::Get(); }
    // Rendering is what moves the sound forward, so a call whose result is dropped, such as
    // Mix(5), simply lets that much time pass. The buffer holds one float per sample.
    std::vector<float> Mix(double seconds) {
        std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
        audio().Mix(out.data(), static_cast<int>(out.size()));
        return out;
    }
    // Music is muted so that the clip holds the effect alone. Every clip is one second long, which
    // lets two of them be compared directly.
    std::vector<float> Effect(const std::string& name) {
        Fresh();
        audio().volume(Engine::AudioBus::Music, 0);
        audio().Play(name);
        return Mix(1.0);
    }
    std::unique_ptr<Engine::World> world;
};

// The strongest correlation of the first `window` seconds with the same length `lag` later, over
// every lag of a whole step up to `span` seconds: near 1 at a lag where the music repeats.
double MaxRepeatCorrelation(const std::vector<float>& music, double stepSeconds, double window, double span) {
    const auto w = static_cast<std::size_t>(window * kRate);
    const auto step = static_cast<std::size_t>(kRate * stepSeconds);
    // Starting at 0 means that a negative correlation, music in opposite phase, never counts as a
    // repeat.
    double worst = 0;
    // Lag 0 is skipped because music always matches itself. The last lag reads up to span plus
    // window seconds, so the caller has to supply that much: 90 + 10 = 100 s in the test below.
    for (std::size_t lag = step; lag <= static_cast<std::size_t>(span * kRate); lag += step)
        worst = std::max(worst, SoundMeasures::Correlation(music, 0, music, lag, w));
    return worst;
}

TEST_F(GameSoundsTest, TheThemesDoNotRepeatFor90Seconds) {
    struct Case {
        const char* music;
        int enemies;
        double stepSeconds;
    };
    // A repeat would have to fall on whole steps of the theme's grid.
    const Case cases[] = {{GS::kMusicBattle, 0, 1.0 / 9}, {GS::kMusicBattle, 12, 1.0 / 9}, {GS::kMusicLobby, 0, 1.0 / 6}};
    for (const Case& c : cases) {
        Fresh();
        GS::EnemiesAlive(c.enemies);
        audio().PlayMusic(c.music);
        const auto music = Mix(100);
        const double worst = MaxRepeatCorrelation(music, c.stepSeconds, 10, 90);
        std::printf("%s with %d enemies: strongest correlation of the first 10 s with any later 10 s up to 90 s: %.3f\n",
                    c.music, c.enemies, worst);
        EXPECT_LT(worst, 0.9) << c.music << " " << c.enemies;
        // Silence would not correlate either, so the level check makes sure that there was music
        // to compare.
        EXPECT_GT(SoundMeasures::Rms(music, 0, music.size()), 0.02) << c.music;
    }
}

TEST_F(GameSoundsTest, TheBattleThemeRisesWithTheEnemiesAlive) {
    // The intensity runs from 0 with no enemies to 1 at kFullBattle and stays at 1 beyond it, as
    // the call with 500 shows.
    EXPECT_EQ(Client::GameMusic::BattleIntensity(0), 0.0f);
    EXPECT_LT(Client::GameMusic::BattleIntensity(3), Client::GameMusic::BattleIntensity(6));
    EXPECT_EQ(Client::GameMusic::BattleIntensity(Client::GameMusic::kFullBattle), 1.0f);
    EXPECT_EQ(Client::GameMusic::BattleIntensity(500), 1.0f);
    std::vector<double> loudness;
    for (int enemies : {0, 3, 6, 10}) {
        Fresh();
        audio().PlayMusic(GS::kMusicBattle);
        Mix(5);
        GS::EnemiesAlive(enemies);  // from the quiet start, as a battle begins
        Mix(3);                     // the layers' glide
        // Averaging over 20 s evens out loud and soft passages, so the figures reflect the number
        // of enemies more than the moment measured.
        const auto music = Mix(20);
        loudness.push_back(SoundMeasures::Rms(music, 0, music.size()));
        std::printf("battle theme with %d enemies alive: RMS %.4f, peak %.3f\n", enemies, loudness.back(), SoundMeasures::Peak(music));
    }
    // The enemy counts rise through the list, so each entry must be at least 5% louder than the
    // one before. The check after it asks for half as much again between none and ten, more than
    // three steps of 5% would give.
    for (std::size_t i = 1; i < loudness.size(); ++i) EXPECT_GT(loudness[i], loudness[i - 1] * 1.05) << i;
    EXPECT_GT(loudness.back(), 1.5 * loudness.front());
}

TEST_F(GameSoundsTest, TheStingersLeadIntoTheLobbyTheme) {
    for (const char* stinger : {GS::kMusicVictory, GS::kMusicDefeat}) {
        Fresh();
        audio().PlayMusic(GS::kMusicBattle);
        Mix(1);
        GS::Stinger(stinger);
        EXPECT_EQ(audio().music(), stinger);
        GS::Music(GS::kMusicLobby);  // the lobby opening meanwhile lets it finish
        std::vector<float> heard;
        double switchedAt = -1;
        // Listens for 10 s in parts of 0.05 s. The switch is noted at the end of the part in which
        // it is first seen, so it is accurate to one part. If it never comes, the value stays at
        // -1 and fails the lower bound.
        for (int i = 0; i < 200; ++i) {
            const auto part = Mix(0.05);
            heard.insert(heard.end(), part.begin(), part.end());
            if (switchedAt < 0 && audio().music() == GS::kMusicLobby) switchedAt = 0.05 * (i + 1);
        }
        std::printf("%s: %.2f s, then the lobby theme\n", stinger, switchedAt);
        EXPECT_GT(switchedAt, 2.0) << stinger;
        EXPECT_LT(switchedAt, 7.0) << stinger;
        // No dead stop: the longest quiet stretch (50 ms windows) is short.
        int quiet = 0, longest = 0;
        // A window is a twentieth of a second of samples. A quiet window lengthens the current run
        // and a louder one resets it to 0, so `longest` holds the longest unbroken run; six
        // windows are 300 ms.
        for (std::size_t at = 0; at + kRate / 20 <= heard.size(); at += kRate / 20) {
            quiet = SoundMeasures::Rms(heard, at, at + kRate / 20) < 0.005 ? quiet + 1 : 0;
            longest = std::max(longest, quiet);
        }
        EXPECT_LE(longest, 6) << stinger << ": " << longest * 50 << " ms of silence";
    }
}

TEST_F(GameSoundsTest, EveryWeaponHasItsOwnShotAndImpact) {
    for (const char* kind : {"shot-", "impact-"}) {
        std::vector<std::vector<float>> clips;
        for (const char* weapon : GS::kWeapons) {
            // Stops at a missing sound and names it, before an empty rendering could be compared
            // with the others.
            ASSERT_TRUE(audio().HasSound(std::string(kind) + weapon)) << kind << weapon;
            clips.push_back(Effect(std::string(kind) + weapon));
            EXPECT_EQ(SoundMeasures::FullScale(clips.back()), 0);
        }
        double worst = 0;
        // Takes each pair once and never a clip with itself. Clips are stored in the order of
        // kWeapons, so the same index gives the weapon's name in the message.
        for (std::size_t a = 0; a < clips.size(); ++a)
            for (std::size_t b = a + 1; b < clips.size(); ++b) {
                const double c = SoundMeasures::ClipCorrelation(clips[a], clips[b]);
                worst = std::max(worst, c);
                EXPECT_LT(c, 0.5) << kind << GS::kWeapons[a] << " / " << GS::kWeapons[b];
            }
        std::printf("%s: the strongest pairwise correlation of the %zu weapons: %.3f\n", kind, clips.size(), worst);
    }
}

TEST_F(GameSoundsTest, TheDoorSoundsHeavierAsItWeakensAndGruntsVary) {
    // These carry the figures of the previous blow into the next pass. Health falls through the
    // list, so each blow must have over 10% more energy and ring longer than the one before; the
    // zeros let any audible first blow pass.
    double energy = 0, length = 0;
    for (float health : {1.0f, 0.7f, 0.45f, 0.1f}) {
        Fresh();
        GS::PlayDoorBlow(health);
        const auto s = Mix(1.0);
        double e = 0;
        std::size_t last = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            e += static_cast<double>(s[i]) * s[i];
            // The length runs to the last sample above 0.01, which leaves out the silence that
            // fills the rest of the second.
            if (std::fabs(s[i]) > 0.01f) last = i;
        }
        std::printf("door blow at %.0f%% health: energy %.1f, %.2f s\n", health * 100, e, static_cast<double>(last) / kRate);
        EXPECT_GT(e, energy * 1.1) << health;
        EXPECT_GT(static_cast<double>(last), length) << health;
        energy = e, length = static_cast<double>(last);
    }
    std::vector<std::vector<float>> grunts;
    for (int v = 0; v < GS::kGrunts; ++v) {
        Fresh();
        GS::PlayGrunt(v);
        grunts.push_back(Mix(0.3));
        EXPECT_GT(SoundMeasures::Rms(grunts.back(), 0, grunts.back().size()), 0.02);
    }
    EXPECT_LT(SoundMeasures::ClipCorrelation(grunts[0], grunts[1]), 0.9);
    Fresh();
    GS::PlayGrunt(-1);  // any number picks a voice
    // Exactly one voice shows that the odd number neither went silent nor started several grunts.
    EXPECT_EQ(audio().voicesPlaying(), 1);
}

TEST_F(GameSoundsTest, ABurstOfCoinsRingsARisingRunNotAWall) {
    for (int i = 0; i < 20; ++i) GS::PlayCoin();  // twenty coins in one frame
    // Twenty calls without a frame between them give a single voice, so the pickups do not pile up
    // in loudness.
    EXPECT_EQ(audio().voicesPlaying(), 1);
    std::vector<std::vector<float>> chimes{Mix(0.1)};
    for (int i = 0; i < 3; ++i) {
        // The frame moves the world's time on by 0.3 s, so the next coin counts as a new pickup
        // and is not merged with the last.
        world->Frame(0.3);  // the chime before has ended; the next pickup comes within the run
        GS::PlayCoin();
        chimes.push_back(Mix(0.1));
    }
    // Each chime is compared with its neighbour: one note struck again would correlate strongly.
    EXPECT_LT(SoundMeasures::ClipCorrelation(chimes[0], chimes[1]), 0.5);
    EXPECT_LT(SoundMeasures::ClipCorrelation(chimes[1], chimes[2]), 0.5);
}

TEST_F(GameSoundsTest, TheSameStartGivesTheSameSound) {
    auto render = [&] {
        Fresh();
        audio().PlayMusic(GS::kMusicBattle);
        GS::EnemiesAlive(7);
        audio().Play("shot-fire-gun");
        return Mix(12);
    };
    // The samples are compared for exact equality, so any random or leftover state that survives
    // Fresh would show up here.
    EXPECT_EQ(render(), render());
}

// Every sound a weapon's content names is one the game makes.
TEST_F(GameSoundsTest, TheWeaponContentNamesSoundsThatExist) {
    // A set, so a sound named by several files counts once.
    std::set<std::string> named;
    for (const char* folder : {"templates/weapons", "templates/projectiles"})
        for (const auto& file : std::filesystem::directory_iterator(std::string(SPELLKEEP_SOURCE_DIR) + "/content/" + folder)) {
            std::ifstream in(file.path());
            const auto json = nlohmann::json::parse(in);
            for (const auto& object : json["objects"])
                for (const auto& component : object["components"])
                    for (const char* key : {"_shotSound", "_impactSound"})
                        if (component.contains(key)) {
                            named.insert(component[key].get<std::string>());
                            EXPECT_TRUE(audio().HasSound(component[key].get<std::string>())) << file.path() << " " << key;
                        }
        }
    // One shot and one impact for each weapon. Two weapons sharing a sound would make the count
    // too small, and a name outside those pairs would make it too large.
    EXPECT_EQ(named.size(), 2 * std::size(GS::kWeapons));
}

}  // namespace
