#pragma once
// The source an effect object hands on with its damage (the element's model that fired it).
namespace Engine {
class Object;
}

namespace Client::Weapon {

class ISourceDamageComponent {
public:
    virtual Engine::Object* source() const = 0;
    virtual void source(Engine::Object* value) = 0;

protected:
    virtual ~ISourceDamageComponent() = default;
};

}  // namespace Client::Weapon
