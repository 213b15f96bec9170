#pragma once
// The victory screen's view: reward and progress labels, the next element's icon and name, the
// progress bar and its animation, and the two content groups (elements left to open, all open).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Client::Game {

class WinScreen : public Engine::Component {
public:
    static constexpr float kProgressBarSeconds = 1.5f;

    Engine::SceneObject* nextButton() const { return _nextButton.get(); }
    void SetRewardText(const std::string& v);
    // 0 shows the first group, 1 the second; any other id hides both.
    void SetState(int id);
    Engine::Vec3 GetRewardPoint() const;
    void SetElementName(const std::string& name);
    void SetElementSprite(const std::string& sprite);
    // Runs the bar from `from` to `to` over 1.5 s of frame time; the last value set is `to`.
    void PlayProgressBar(float from, float to);

    void Reflect(Engine::Reflector& r) override;

private:
    void SetProgressBarAmount(float value);
    Engine::Routine ProgressBar(float from, float to);

public:
    Engine::Ref<Engine::Text> rewardLabel;

private:
    Engine::Ref<Engine::Text> _progressBarLabel;
    Engine::Ref<Engine::Image> _progressBarAmountImage;
    Engine::Ref<Engine::Image> _elementIconImage;
    Engine::Ref<Engine::Image> _elementIconBackgroundImage;
    Engine::Ref<Engine::Text> _elementNameLabel;
    Engine::Ref<Engine::Transform> _rewardPoint;
    Engine::Ref<Engine::SceneObject> _nextButton;
    Engine::Ref<Engine::SceneObject> _state1;
    Engine::Ref<Engine::SceneObject> _state2;
    float _time = 0;  // elapsed fraction of the bar animation
};

}  // namespace Client::Game
