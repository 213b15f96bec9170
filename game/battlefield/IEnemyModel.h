#pragma once
// What the enemy's logic tells its visual model: which animation runs, showing and hiding, the sink
// after death, and the mesh that shatter effects emit from.
namespace Engine {
class SkinnedMeshRenderer;
}

namespace Client::Game {

class IEnemyModel {
public:
    virtual void isWalk(bool value) = 0;
    virtual void isDie(bool value) = 0;
    virtual void isAttack(bool value) = 0;
    virtual void isActive(bool value) = 0;
    virtual void TweenDown() = 0;
    // May be null: the shatter then has no surface to emit from.
    virtual Engine::SkinnedMeshRenderer* meshRenderer() const = 0;

protected:
    virtual ~IEnemyModel() = default;
};

}  // namespace Client::Game
