#pragma once
// Content names of the player: the player, its hand view, weapon connector and guns.
namespace Client {
void RegisterPlayerTypes();
}
