#pragma once
// A platform subsystem (physics, navigation, animation, interface, drawing) hooked into the frame
// loop. Each hook runs at its fixed step of the frame; the world owns the systems.
namespace Engine {

class World;

class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    // Step 1: platform events (input, focus, window size) and pointer routing.
    virtual void PlatformEvents(World&) {}
    // Step 3: physics.
    virtual void Physics(World&, float /*dt*/) {}
    // Step 8: navigation, animation, tweens, particles.
    virtual void Animate(World&, float /*dt*/) {}
    // Step 10: drawing and the debug interface.
    virtual void Draw(World&) {}
    // Called before the old scene's objects are destroyed, and after the new scene is built.
    virtual void SceneUnloading(World&) {}
    virtual void SceneLoaded(World&) {}
};

}  // namespace Engine
