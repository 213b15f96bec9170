#pragma once
// The game's sounds, made at start-up from tones and noise, and the names the game plays them by.
// Everything the game hears goes through the engine's mixer.
namespace Client::GameSounds {

// The generic shot and impact sounds play for a weapon whose content names none of its own.
inline constexpr const char* kShotGun = "shot-gun";
inline constexpr const char* kShotRemote = "shot-remote";
inline constexpr const char* kShotSpray = "shot-spray";
inline constexpr const char* kImpactGun = "impact-gun";
inline constexpr const char* kImpactRemote = "impact-remote";
inline constexpr const char* kImpactSpray = "impact-spray";
// Each weapon's own shot and impact, named in its content as "shot-<weapon>" and "impact-<weapon>".
inline constexpr const char* kWeapons[] = {"fire-gun",    "earth-gun",   "fire-meteor",   "earth-meteor",
                                           "ice-spray",   "ice-splash",  "lightning-wave"};
inline constexpr const char* kEnemyHit = "enemy-hit";
// A hit the enemy is immune to: metal struck, high and ringing, unlike any hit.
inline constexpr const char* kImmune = "immune";
inline constexpr const char* kEnemyDeath = "enemy-death";
// The door's blow by how worn the door is, "door-blow-<stage>": stage 0 whole ... kDoorStages - 1
// nearly broken, each lower, longer and with more splintering than the one before.
inline constexpr const char* kDoorBlow = "door-blow";
inline constexpr int kDoorStages = 4;
void PlayDoorBlow(float healthLeft);  // 0..1 of the door's health before the blow
// An attacker's grunt as it swings, "enemy-grunt-<voice>", one of a few voices.
inline constexpr const char* kEnemyGrunt = "enemy-grunt";
inline constexpr int kGrunts = 3;
void PlayGrunt(int voice);
// Coins arrive in bursts: "coin-<n>" rings a step higher for each pickup in a quick run, and the
// pickups closer together than kCoinGap share one chime, so a burst is a rising run, not a wall of sound.
inline constexpr const char* kCoin = "coin";
inline constexpr int kCoinNotes = 5;
inline constexpr double kCoinGap = 0.06, kCoinRunGap = 0.4;  // seconds of real time
void PlayCoin();
inline constexpr const char* kVictory = "victory";
inline constexpr const char* kDefeat = "defeat";
inline constexpr const char* kClick = "click";
inline constexpr const char* kMusicLobby = "music-lobby";
inline constexpr const char* kMusicBattle = "music-battle";
// Stingers on the victory and defeat screens; the lobby theme follows each.
inline constexpr const char* kMusicVictory = "music-victory";
inline constexpr const char* kMusicDefeat = "music-defeat";

// Makes every sound into the running world's mixer and plays the click on every interface click.
void Install();
// An effect by name; nothing without a running world.
void Play(const char* name, float volume = 1);
// Switches the music; an empty name stops it.
void Music(const char* name);
// Plays a stinger, the lobby theme after it.
void Stinger(const char* name);
// Drives the battle theme's layers.
void EnemiesAlive(int count);

}  // namespace Client::GameSounds
