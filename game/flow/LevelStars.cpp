/*
 * Rates a win by the castle's remaining health and keeps the best rating of each level in the
 * key-value store. RecordWin and All both read through Get, so a damaged entry is set aside
 * whichever of them meets it first.
 */
#include "game/flow/LevelStars.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/services/SaveKeys.h"

namespace Client {

int LevelStars::ForWin(float castleHealth) {
    // The higher threshold is tested first: 0.95 gives three stars, 0.5 exactly gives two and 0.49
    // one.
    if (castleHealth >= kThreeStars) return 3;
    if (castleHealth >= kTwoStars) return 2;
    return 1;
}

int LevelStars::Get(int level) {
    auto& store = Engine::KeyValueStore::Current();
    const std::string key = SaveKeys::Stars(level);
    if (!store.HasKey(key)) return 0;
    // The fallback of -1 lies outside 1 to 3, so it can never pass for a rating.
    const int stored = store.GetInt(key, -1);
    if (stored >= 1 && stored <= 3) return stored;
    Engine::Log::Error("LevelStars(level=" + std::to_string(level) + ", badStars=" + std::to_string(stored) + ")");
    store.SetInt(SaveKeys::Bad(key), stored);
    // With the key gone, the next Get takes the early return and does not log the same damage
    // again.
    store.DeleteKey(key);
    return 0;
}

int LevelStars::RecordWin(int level, float castleHealth) {
    // A level holding three stars keeps them after a win at 0.6 health, which alone is worth two.
    const int best = std::max(Get(level), ForWin(castleHealth));
    Engine::KeyValueStore::Current().SetInt(SaveKeys::Stars(level), best);
    return best;
}

std::map<int, int> LevelStars::All() {
    std::map<int, int> out;
    for (const std::string& key : Engine::KeyValueStore::Current().Keys()) {
        if (!key.starts_with(SaveKeys::kStarsPrefix)) continue;
        const std::string_view number = std::string_view(key).substr(std::char_traits<char>::length(SaveKeys::kStarsPrefix));
        int level = -1;
        auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), level);
        // "stars.3.bad" and other strays are not a level's stars.
        if (error != std::errc() || end != number.data() + number.size() || level < 0) continue;
        if (int stars = Get(level); stars > 0) out[level] = stars;
    }
    return out;
}

}  // namespace Client
