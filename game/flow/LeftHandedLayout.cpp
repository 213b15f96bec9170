/*
 * Compares the left-handed setting with the one last applied and, when they differ, rearranges the
 * weapon row and moves the hand.
 */
#include "game/flow/LeftHandedLayout.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "framework/SharedLink.h"
#include "game/services/GameSettings.h"
#include "game/player/Player.h"
#include "game/player/ChooseWidget.h"

namespace Client::Game {

void LeftHandedLayout::OnUpdate() {
    auto* settings = GameSettings::Current();
    if (!settings) return;
    const int left = settings->leftHanded() ? 1 : 0;
    // The initial -1 matches neither 0 nor 1, so the first frame with settings gets past this
    // check even for a right-handed player.
    if (left == _applied) return;
    auto* widget = SharedLink::GetLink<Ui::ChooseWidget>();
    auto* player = SharedLink::GetLink<Playerr::Player>();
    if (!widget || !player) return;  // tried again next frame
    // Recorded only once both links exist; set any earlier, a frame without the player would count
    // as done.
    _applied = left;
    if (auto* row = widget->sceneObject()->GetComponent<Engine::HorizontalLayoutGroup>()) row->reverseArrangement(left);
    if (auto* hand = player->sceneObject()->Find("CameraPivot/Hand")) {
        Engine::Vec3 p = hand->transform()->localPosition();
        // The sign is set from the absolute value rather than flipped, so the result does not
        // depend on the previous side: 0.3 and -0.3 both become -0.3 for the left hand.
        p.x = left ? -std::fabs(p.x) : std::fabs(p.x);
        hand->transform()->localPosition(p);
    }
}

}  // namespace Client::Game
