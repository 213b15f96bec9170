#pragma once
// A debug key that steps through the children of its object: Space turns the current child off and
// the next one on. It stops at the last child.
#include "engine/core/Component.h"

namespace Client::Debugg {

class PlayerWeaponSwither : public Engine::Component {
public:
    int id() const { return _id; }

protected:
    void OnUpdate() override;

private:
    int _id = 0;
};

}  // namespace Client::Debugg
