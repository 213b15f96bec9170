#include "game/services/Difficulty.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/services/SaveKeys.h"

namespace Client {

namespace {
struct Entry {
    Difficulty::Level level;
    const char* name;
    const char* shown;
    Difficulty::Factors factors;
};
// Easy and Hard move health most, speed less (a fast crowd is hard to aim at for anyone), and pay
// in proportion to the risk.
constexpr Entry kEntries[] = {
    {Difficulty::Level::Easy, "easy", "Easy", {0.35f, 0.75f, 0.75f, 0.5f}},
    {Difficulty::Level::Normal, "normal", "Normal", {1.0f, 1.0f, 1.0f, 1.0f}},
    {Difficulty::Level::Hard, "hard", "Hard", {1.5f, 1.15f, 1.5f, 1.0f}},
};

const Entry& EntryOf(Difficulty::Level level) { return kEntries[static_cast<int>(level)]; }
}  // namespace

const char* Difficulty::Name(Level level) { return EntryOf(level).name; }

bool Difficulty::FromName(const std::string& name, Level& level) {
    for (const Entry& e : kEntries)
        if (name == e.name) {
            level = e.level;
            return true;
        }
    return false;
}

Difficulty::Factors Difficulty::FactorsOf(Level level) { return EntryOf(level).factors; }

Difficulty::Level Difficulty::Current() {
    auto& store = Engine::KeyValueStore::Current();
    if (!store.HasKey(kStoreKey)) return Level::Normal;
    Level level = Level::Normal;
    std::string stored = store.GetString(kStoreKey, "\x01");
    if (stored == "\x01") stored = std::to_string(store.GetInt(kStoreKey));  // an int, not a name
    if (FromName(stored, level)) return level;
    // Only the three names are ever written: anything else (a number too) is damaged data.
    Engine::Log::Error(std::string("Difficulty(badValue=") + stored + "): playing on normal");
    store.SetString(SaveKeys::Bad(kStoreKey), stored);
    store.SetString(kStoreKey, Name(Level::Normal));
    return Level::Normal;
}

void Difficulty::Set(Level level) {
    auto& store = Engine::KeyValueStore::Current();
    store.SetString(kStoreKey, Name(level));
    store.Flush();
}

void Difficulty::Cycle() { Set(static_cast<Level>((static_cast<int>(Current()) + 1) % 3)); }

int Difficulty::Coins(int reward) {
    const double scaled = std::round(static_cast<double>(reward) * CurrentFactors().coins);
    if (scaled <= 0) return 0;
    return scaled >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(scaled);
}

std::string Difficulty::Label() { return std::string("Difficulty: ") + EntryOf(Current()).shown; }

}  // namespace Client
