#pragma once
// What the pieces of one level scene share: whether the player waits, and the elements carried.
#include <vector>

#include "engine/core/Object.h"

// Declared only: the services floor sits below progression, which owns the models.
namespace Client::Playerr::Skills {
class SkillModel;
}

namespace Client {

// Made fresh by every scene's ServicesInit, so each level starts with an idle player and no elements.
class SharedData : public Engine::Object {
public:
    bool playerNeedIdle = true;
    // In arming order; the models belong to the PlayerModel.
    std::vector<Playerr::Skills::SkillModel*> playerRuntimeSkills;
};

}  // namespace Client
