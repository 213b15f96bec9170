#pragma once
// A scene's light, as its content sets it: the sun (direction it shines and colour), the sky and
// ground ambient, the fog and the sky's colours and clouds. The last one activated is the one drawn;
// without any the renderer keeps its own settings (a clear day). Biomes and times of day are made of
// these, one on each level's scene.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

// What the renderer lights a scene with.
struct LightSettings {
    Vec3 direction = Vec3{0.3f, -1.0f, 0.5f}.normalized();  // where the sun's light travels
    Color light{0.85f, 0.82f, 0.75f, 1};                     // the sun
    // Ambient from above and from below: a surface takes the mix its normal faces.
    Color skyAmbient{0.42f, 0.44f, 0.50f, 1};
    Color groundAmbient{0.30f, 0.30f, 0.31f, 1};
    float fogStart = 30, fogEnd = 150;  // metres from the camera
    // The sky (drawn when the camera clears to its skybox) from straight up to the horizon; the
    // fog fades toward the horizon colour. An alpha of 0 takes the camera's background colour
    // for the horizon and a deeper blue of it for the top.
    Color skyTop{0, 0, 0, 0};
    Color skyHorizon{0, 0, 0, 0};
    float clouds = 0.3f;   // cover, 0 (clear) to 1
    float shadows = 1;     // how much of the sun a shadow takes, 0 (no shadows) to 1
};

class SceneLighting : public Component {
public:
    const LightSettings& lighting() const { return _lighting; }
    LightSettings& lighting() { return _lighting; }
    // The one the renderer uses now, or null.
    static const SceneLighting* Active();

    void Reflect(Reflector& r) override;
    std::string ValidateContent() const override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    LightSettings _lighting;
};

}  // namespace Engine
