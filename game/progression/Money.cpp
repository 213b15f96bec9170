/*
 * Changes the balance by positive amounts, held at the int limits.
 */
#include "game/progression/Money.h"

#include "engine/core/Saturating.h"

namespace Client {

void Money::Add(int amount) {
    if (amount > 0) _amount = Engine::SaturatingAdd(_amount, amount);
}

void Money::Take(int amount) {
    if (amount > 0) _amount = Engine::SaturatingSub(_amount, amount);
}

bool Money::TakeIfIsSufices(int amount) {
    // An amount of 0 or less passes with a balance of 0 or more, and Take then changes nothing.
    if (_amount < amount) return false;
    Take(amount);
    return true;
}

}  // namespace Client
