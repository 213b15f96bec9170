#pragma once
// An enemy's internal event, raised at the hit moment of its attack animation.
namespace Client::Game {
struct AnimAttackEvent {};
}  // namespace Client::Game
