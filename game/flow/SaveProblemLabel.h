#pragma once
// Tells the player on a banner that progress will not be saved and why (the store could not open
// its file, or the file is read-only); the banner is hidden while saving works. Polls every frame,
// since a store can give up its file while the game runs.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace Client::Game {

class SaveProblemLabel : public Engine::Component {
public:
    void Reflect(Engine::Reflector& r) override;
    std::string ValidateContent() const override;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Show(const std::string& problem);

    Engine::Ref<Engine::SceneObject> _banner;
    Engine::Ref<Engine::Text> _label;
    std::string _shown;
};

}  // namespace Client::Game
