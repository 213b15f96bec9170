#include "game/services/SaveKeys.h"

namespace Client {

std::string SaveKeys::GameKeyClash(std::string_view key) {
    for (const char* own : {kMoney, kLevel, kPlayerModel, kCastleHealth, kWeaknessCardShown, kTutorial, kPinnedElement})
        if (key == own) return std::string("\"") + own + "\"";
    for (const char* family : {kSettingsPrefix, kTriggerHintPrefix, kStarsPrefix, kRankPrefix, kCastleUpgradePrefix})
        if (key.starts_with(family)) return std::string("\"") + family + "*\"";
    // Any key's backup copy is the game's, so no content key may end like one.
    if (key.ends_with(kBadSuffix)) return std::string("\"<key>") + kBadSuffix + "\"";
    return {};
}

}  // namespace Client
