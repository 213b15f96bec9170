#pragma once
// An effect that damages everything within a radius of its object's position (a meteor's impact,
// a splash): what a landing preview needs to draw its ring.
namespace Client::Weapon {

class IAreaDamage {
public:
    virtual float radius() const = 0;

protected:
    virtual ~IAreaDamage() = default;
};

}  // namespace Client::Weapon
