#pragma once
// The damage an effect object will deal; set by the weapon that creates it.
namespace Client::Weapon {

class IDamageComponent {
public:
    virtual int value() const = 0;
    virtual void value(int damage) = 0;

protected:
    virtual ~IDamageComponent() = default;
};

}  // namespace Client::Weapon
