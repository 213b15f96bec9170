#pragma once
// The game's sounds, made at start-up from tones and noise, and the names the game plays them by.
// Everything the game hears goes through the engine's mixer.
namespace Client::GameSounds {

inline constexpr const char* kShotGun = "shot-gun";
inline constexpr const char* kShotRemote = "shot-remote";
inline constexpr const char* kShotSpray = "shot-spray";
inline constexpr const char* kImpactGun = "impact-gun";
inline constexpr const char* kImpactRemote = "impact-remote";
inline constexpr const char* kImpactSpray = "impact-spray";
inline constexpr const char* kEnemyHit = "enemy-hit";
// A hit the enemy is immune to: metal struck, high and ringing, unlike any hit.
inline constexpr const char* kImmune = "immune";
inline constexpr const char* kEnemyDeath = "enemy-death";
inline constexpr const char* kDoorBlow = "door-blow";
inline constexpr const char* kCoin = "coin";
inline constexpr const char* kVictory = "victory";
inline constexpr const char* kDefeat = "defeat";
inline constexpr const char* kClick = "click";
inline constexpr const char* kMusicLobby = "music-lobby";
inline constexpr const char* kMusicBattle = "music-battle";

// Makes every sound into the running world's mixer and plays the click on every interface click.
void Install();
// An effect by name; nothing without a running world.
void Play(const char* name, float volume = 1);
// Switches the music loop; an empty name stops it.
void Music(const char* name);

}  // namespace Client::GameSounds
