/*
 * Changes the balance, testing each limit before the arithmetic because signed overflow is
 * undefined: INT_MAX - 5 plus 10 stops at INT_MAX.
 */
#include "game/progression/Money.h"

#include <climits>

namespace Client {

void Money::Add(int amount) {
    if (amount > 0) _amount = _amount > INT_MAX - amount ? INT_MAX : _amount + amount;
}

void Money::Take(int amount) {
    if (amount > 0) _amount = _amount < INT_MIN + amount ? INT_MIN : _amount - amount;
}

bool Money::TakeIfIsSufices(int amount) {
    if (_amount < amount) return false;
    Take(amount);
    return true;
}

}  // namespace Client
