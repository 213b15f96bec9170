#pragma once
// Hit points of anything that can be damaged on the battlefield; an inline record of its owner.
#include "engine/content/Reflector.h"
#include "engine/core/Object.h"

namespace Client::Game {

// Readers poll it: it raises no events. Nothing ties current to max (see ResetCurrent).
class Health : public Engine::Object {
public:
    Health() = default;
    explicit Health(int start) : _max(start), _current(start) {}
    Health(int current, int max) : _max(max), _current(current) {}
    // Copies the values; each record keeps its own identity (references stay with the owner's).
    Health(const Health& o) : Engine::Object(), _max(o._max), _current(o._current) {}
    Health& operator=(const Health& o) {
        _max = o._max;
        _current = o._current;
        return *this;
    }

    int max() const { return _max; }
    int current() const { return _current; }
    bool isZero() const { return _current == 0; }
    bool isMax() const { return _current == _max; }
    // Unclamped; a max of 0 divides by zero.
    float normalized() const { return static_cast<float>(_current) / static_cast<float>(_max); }

    // Returns the part of the blow the counter absorbed; never goes below 0.
    int Take(int v);
    // Up to max; lowers a current value that sits above max.
    void Heal(int v);
    void ResetCurrent(int v) { _current = v; }

    void Reflect(Engine::Reflector& r);

private:
    int _max = 0;
    int _current = 0;
};

}  // namespace Client::Game
