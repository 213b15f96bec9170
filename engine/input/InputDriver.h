#pragma once
// A source of input polled by the frame loop: an input script, the autoplayer. (The window feeds
// events between frames through InputFeed instead and needs no polling.)
namespace Engine {

class World;

class InputDriver {
public:
    virtual ~InputDriver() = default;
    // At step 1 of every frame, before the queued events are applied: the driver may queue events
    // for this very frame (InputFeed), notify focus or ask the world to quit.
    virtual void Poll(World& world) = 0;
};

}  // namespace Engine
