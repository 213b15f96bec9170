#pragma once
// Where the player watches from, so that work on what is far away or out of view can be done more
// cheaply: the main camera writes its view here after the per-frame steps, navigation and animation
// read it the next frame. Without a view everything counts as near (tests, tools).
// Reach it as world.System<DetailFocus>().
#include <cstdint>
#include <limits>

#include "engine/core/FrameSystem.h"
#include "engine/core/Math.h"

namespace Engine {

enum class Detail : std::uint8_t { Near, Far, Unseen };

class DetailFocus : public FrameSystem {
public:
    void View(Vec3 eye, const Mat4& viewProjection);
    bool hasView() const { return _hasView; }
    Vec3 eye() const { return _eye; }

    // Within this many metres of the eye things keep full detail; infinity keeps it everywhere.
    float nearDistance() const { return _nearDistance; }
    void nearDistance(float metres) { _nearDistance = metres > 0 ? metres : 0; }

    // How much detail a thing of about `radius` metres at `p` deserves. A thing that was far comes
    // near again only a little inside the near distance, so that one walking along it does not flip.
    Detail At(Vec3 p, float radius, Detail was = Detail::Near) const;
    // Far or out of view.
    bool IsFar(Vec3 p, bool wasFar) const;

    void SceneUnloading(World&) override { _hasView = false; }

private:
    bool InView(Vec3 p, float radius) const;

    bool _hasView = false;
    Vec3 _eye;
    Mat4 _viewProjection;
    float _nearDistance = 20.0f;
};

}  // namespace Engine
