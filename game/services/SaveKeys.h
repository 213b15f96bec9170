#pragma once
// The keys the game itself stores under, in one list, so that content (an element's saveKey) can be
// kept off them: two writers of one key silently destroy each other's progress.
#include <string>
#include <string_view>

namespace Client {

class SaveKeys {
public:
    static constexpr const char* kMoney = "money";
    static constexpr const char* kLevel = "level";
    static constexpr const char* kPlayerModel = "player-model";
    static constexpr const char* kCastleHealth = "castle-health";
    // 1 once the card that explains a resistant enemy has been shown.
    static constexpr const char* kWeaknessCardShown = "weakness-card-shown";
    // How many of the first-battle tutorial's steps are done; all of them once skipped.
    static constexpr const char* kTutorial = "tutorial";
    // Every setting is "settings.<name>"; the whole family is the game's, also names added later.
    static constexpr const char* kSettingsPrefix = "settings.";
    // "trigger-hint.<element>": the element level whose change of trigger the player was told of.
    static constexpr const char* kTriggerHintPrefix = "trigger-hint.";
    static std::string TriggerHint(std::string_view element) { return kTriggerHintPrefix + std::string(element); }
    // "stars.<level>": the most stars won on that level (level counted from 0), 1 to 3.
    static constexpr const char* kStarsPrefix = "stars.";
    static std::string Stars(int level) { return kStarsPrefix + std::to_string(level); }
    // The element the roulette's draw must include, by name; absent when none is pinned.
    static constexpr const char* kPinnedElement = "pinned-element";

    // "rank.<element saveKey>": ranks bought past the element's last weapon level.
    static constexpr const char* kRankPrefix = "rank.";
    static std::string Rank(std::string_view elementSaveKey) { return kRankPrefix + std::string(elementSaveKey); }
    // "castle-upgrade.<name>": ranks of the castle's upgrades (door, repair, coins).
    static constexpr const char* kCastleUpgradePrefix = "castle-upgrade.";

    // Where a damaged saved value of `key` is kept for a later look.
    static std::string Bad(std::string_view key) { return std::string(key) + kBadSuffix; }

    // Empty when content may store under `key`; else the game's own key (or family of keys) that it
    // would overwrite, as a reader should see it: "\"player-model\"", "\"settings.*\"", "\"<key>.bad\"",
    // "\"trigger-hint.*\"", "\"stars.*\"".
    static std::string GameKeyClash(std::string_view key);

private:
    static constexpr const char* kBadSuffix = ".bad";
};

}  // namespace Client
