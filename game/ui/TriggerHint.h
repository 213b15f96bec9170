#pragma once
// After an upgrade changed how an element's weapon fires (held to released, or back), tells the
// player the new way at their first press with it ("Release to drop meteors"), once per save and
// element level. Its first child is the hint panel, whose Label child shows the text.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/player/Player.h"
#include "game/progression/SkillModel.h"

namespace Client::Ui {

class TriggerHint : public Engine::Component {
public:
    // Game seconds the hint stays up.
    static constexpr float kShowSeconds = 3.5f;

    // The hint for the element's current level the first time it is asked for, stored as given;
    // empty when that level fires as the one before it or the player was told already.
    static std::string Take(const Playerr::Skills::SkillModel& skill);

    bool shown() const;
    const std::string& text() const { return _text; }

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnUpdate() override;

private:
    void Show(bool on);

    Engine::Ref<Playerr::Player> _player;
    std::string _text;
    float _shownFor = 0;
};

}  // namespace Client::Ui
