#pragma once
// The game's music as songs for the engine's sequencer: a lobby theme, a battle theme whose layers
// come in as more enemies are alive, and the victory and defeat stingers that end on the lobby
// theme's key and lead into it.
#include "engine/audio/MusicSequencer.h"

namespace Client::GameMusic {

Engine::SequencerSong LobbyTheme();
Engine::SequencerSong BattleTheme();
Engine::SequencerSong VictoryStinger();
Engine::SequencerSong DefeatStinger();

// The battle theme's intensity for this many enemies alive: quiet with none, every layer in from
// kFullBattle on.
inline constexpr int kFullBattle = 10;
float BattleIntensity(int enemiesAlive);

}  // namespace Client::GameMusic
