#pragma once
// A scene's navigation settings: voxel and agent sizes of its mesh and the room its crowd starts
// with. Read when the scene has loaded; a scene without one keeps the settings in force.
#include "engine/core/Component.h"
#include "engine/navigation/NavMeshBuilder.h"

namespace Engine {

class NavigationSettings : public Component {
public:
    const NavMeshBuildSettings& settings() const { return _settings; }
    void settings(const NavMeshBuildSettings& value) { _settings = value; }

    void Reflect(Reflector& r) override;

private:
    NavMeshBuildSettings _settings;
};

}  // namespace Engine
