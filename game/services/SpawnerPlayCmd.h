#pragma once
// Raised once when a battle begins: spawn points start their waves.

namespace Client {

struct SpawnerPlayCmd {};

}  // namespace Client
