#pragma once
// The player's coin wallet, one per process.
#include "engine/core/Object.h"

namespace Client {

// No bounds: a Take without a check may go below zero, and callers test IsSufices first.
class Money : public Engine::Object {
public:
    Money() = default;
    explicit Money(int amount) : _amount(amount) {}

    int amount() const { return _amount; }
    void amount(int value) { _amount = value; }

    bool IsSufices(int cost) const { return _amount >= cost; }
    bool IsZero() const { return _amount == 0; }
    // Amounts of 0 or less change nothing; the sum stops at the int limits instead of wrapping.
    void Add(int amount);
    void Take(int amount);
    // False, with no change, when the wallet holds less than `amount`.
    bool TakeIfIsSufices(int amount);

private:
    int _amount = 0;
};

}  // namespace Client
