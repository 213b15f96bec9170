#include "game/battlefield/WaveComposer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Client::Game::WaveComposer {

namespace {

struct Kind {
    const char* name;
    int cost;
    int firstLevel;                        // composed levels bring it from this level on
    float weight, weightPerLevel, minWeight;  // draw weight at level 10, its change per level
};

// Costs in half points of threat: a runner falls to one bolt but comes in crowds and fast, a knight
// takes three, a bomber is weak but takes 15 off the door at once, a harpy skips the road. Runners
// thin out and heavier kinds grow as the levels rise.
constexpr Kind kKinds[] = {
    {"runner", 3, 0, 2.4f, -0.025f, 1.4f},  {"knight", 5, 0, 2.0f, 0, 2.0f},
    {"bomber", 6, 0, 1.0f, 0, 1.0f},       {"impcrown", 6, 0, 0.8f, 0.02f, 0.8f},
    {"brute", 10, 0, 0.8f, 0.04f, 0.8f},   {"harpy", 6, 11, 0.9f, 0.02f, 0.9f},
    {"shaman", 7, 12, 0.35f, 0.01f, 0.35f},
};
constexpr int kBossCost = 40;  // with the runners it calls and the fire it draws
// Healers come a few at a time, among the others; bombers too, as each takes 15 off the door at once,
// and harpies, which strike the wall from the air soon after they set out.
constexpr int kMaxShamansInGroup = 2;
constexpr int kMaxBombersInGroup = 2;
constexpr int kMaxHarpiesInGroup = 3;
constexpr int kRounds = 3;
constexpr float kFirstDelay = 4.5f;
constexpr float kLaneOffset = 3.0f;    // the other spawn points start a little later
constexpr float kRoundPause = 14.0f;

// splitmix64: small, fast and the same everywhere, unlike the standard library's distributions.
struct Draw {
    std::uint64_t state;
    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
};

float Weight(const Kind& k, int level) {
    if (level < k.firstLevel) return 0;
    const float w = k.weight + k.weightPerLevel * static_cast<float>(level - 10);
    return k.weightPerLevel < 0 ? std::max(w, k.minWeight) : w;
}

// Enemies in one group of `kind`: cheap kinds come in crowds, heavy ones in twos and threes.
int GroupCount(const Kind& k, int level) {
    const float size = std::min(10.0f, 3.0f + static_cast<float>(level - 10) / 6.0f);
    int n = std::max(1, static_cast<int>(std::lround(size * 4.0f / static_cast<float>(k.cost + 1))));
    if (std::string(k.name) == "shaman") n = std::min(n, kMaxShamansInGroup);
    if (std::string(k.name) == "bomber") n = std::min(n, kMaxBombersInGroup);
    if (std::string(k.name) == "harpy") n = std::min(n, kMaxHarpiesInGroup);
    return n;
}

void AddKind(std::vector<std::string>& kinds, const std::string& kind) {
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
}

}  // namespace

int EnemyCost(const std::string& kind) {
    if (kind == kBossKind) return kBossCost;
    for (const Kind& k : kKinds)
        if (kind == k.name) return k.cost;
    return 0;
}

std::string KindOfTemplate(const std::string& templatePath) {
    const std::string prefix = "templates/enemies/", suffix = ".json";
    if (templatePath.size() <= prefix.size() + suffix.size() || templatePath.rfind(prefix, 0) != 0 ||
        templatePath.compare(templatePath.size() - suffix.size(), suffix.size(), suffix) != 0)
        return {};
    return templatePath.substr(prefix.size(), templatePath.size() - prefix.size() - suffix.size());
}

std::string TemplateOfKind(const std::string& kind) { return "templates/enemies/" + kind + ".json"; }

int Budget(int level) {
    const double past = std::max(0, level - 10);
    return static_cast<int>(std::lround(560.0 + 12.0 * past + 0.35 * past * past));
}

float ResistantShare(int level) { return std::min(0.8f, 0.46f + 0.006f * static_cast<float>(std::max(0, level - 10))); }

float LaneSpend(int lanes) { return 1.0f / (1.0f + 0.2f * static_cast<float>(std::max(1, lanes) - 1)); }

float MapSpend(int map) {
    // Measured with the built-in player at skill 0.6 over 12 seeds: the castle health it kept on each
    // of the ten maps at the same budget, evened out (the fourth, sixth and ninth cost it the most).
    static constexpr float kFactors[] = {1.15f, 1.05f, 1.03f, 0.85f, 0.97f, 0.84f, 1.04f, 0.88f, 0.75f, 1.08f};
    return map >= 0 && map < static_cast<int>(std::size(kFactors)) ? kFactors[map] : 1.0f;
}

LevelPlan ComposePlan(int level, int mapCount, int lanes) {
    LevelPlan plan;
    plan.level = level;
    plan.composed = true;
    plan.budget = Budget(level);
    plan.boss = level % 5 == 0;
    plan.resistantShare = ResistantShare(level);
    plan.map = mapCount > 0 ? (level - 1) % mapCount : 0;
    // The biome steps on every level and shifts by one every ten, so a map meets each biome in turn.
    const int k = std::max(0, level - 11);
    plan.biome = Biomes()[static_cast<std::size_t>((k + k / 10) % static_cast<int>(Biomes().size()))];

    Draw draw{static_cast<std::uint64_t>(level) * 0x2545F4914F6CDD1Dull + 17};
    int remaining = static_cast<int>(static_cast<float>(plan.budget) * LaneSpend(lanes) * MapSpend(plan.map)) -
                    (plan.boss ? kBossCost : 0);
    // Each kind gets the share of the spend that drawing it group by group would give it on average
    // (its weight times a group's cost), in groups of its size; the draw only orders the groups. A
    // level's mix then does not swing with its luck: one level drawing twice the harpies of the next
    // made the castle health left jump by a third from level to level. Runners take what is left.
    const Kind& cheapest = kKinds[0];
    float total = 0;
    for (const Kind& kind : kKinds) total += Weight(kind, level) * static_cast<float>(GroupCount(kind, level) * kind.cost);
    const int spend = std::max(0, remaining);
    auto addGroups = [&](const Kind& kind, int count) {
        const int size = GroupCount(kind, level);
        for (; count > 0; count -= size) plan.groups.push_back({kind.name, std::min(size, count)});
    };
    for (const Kind& kind : kKinds) {
        const float share = total > 0 ? Weight(kind, level) * static_cast<float>(GroupCount(kind, level) * kind.cost) / total : 0;
        const int count = static_cast<int>(static_cast<float>(spend) * share) / kind.cost;
        addGroups(kind, count);
        remaining -= count * kind.cost;
    }
    if (remaining >= cheapest.cost) {
        addGroups(cheapest, remaining / cheapest.cost);
        remaining %= cheapest.cost;
    }
    for (std::size_t i = plan.groups.size(); i > 1; --i)
        std::swap(plan.groups[i - 1], plan.groups[static_cast<std::size_t>(draw.Next() % i)]);
    for (const auto& g : plan.groups) AddKind(plan.kinds, g.kind);
    if (plan.boss) AddKind(plan.kinds, kBossKind);
    return plan;
}

std::vector<std::vector<ComposedWave>> ComposeWaves(const LevelPlan& plan, int lanes) {
    lanes = std::max(1, lanes);
    std::vector<std::vector<ComposedWave>> out(static_cast<std::size_t>(lanes));
    for (std::size_t i = 0; i < plan.groups.size(); ++i)
        out[i % static_cast<std::size_t>(lanes)].push_back(
            {0, plan.groups[i].kind, plan.groups[i].count, plan.resistantShare});
    // Each spawn point spreads its waves over the same span: the budget at a pressure (budget per
    // second) that starts below the last authored level's 4.6 and rises slowly, within a
    // level of a few minutes. Fewer points (the first maps have one) mean shorter gaps.
    const float pressure = 4.0f + 0.06f * static_cast<float>(plan.level - 10);
    const float span = std::clamp(static_cast<float>(plan.budget) / pressure, 90.0f, 125.0f);
    for (int lane = 0; lane < lanes; ++lane) {
        auto& waves = out[static_cast<std::size_t>(lane)];
        const std::size_t roundSize = std::max<std::size_t>(1, (waves.size() + kRounds - 1) / kRounds);
        const float first = kFirstDelay + kLaneOffset * static_cast<float>(lane);
        const float steps = static_cast<float>(std::max<std::size_t>(1, waves.size() - std::min<std::size_t>(waves.size(), kRounds)));
        const float gap = std::clamp((span - first - kRoundPause * (kRounds - 1)) / steps, 1.0f, 9.0f);
        for (std::size_t j = 0; j < waves.size(); ++j)
            waves[j].delay = j == 0 ? first : (j % roundSize == 0 ? kRoundPause : gap);
        if (plan.boss && lane == 0) {
            // The boss opens the second round on the first spawn point, so it is met before the last
            // round's crowd; it is never resistant.
            const std::size_t at = std::min(waves.size(), roundSize);
            const float delay = at < waves.size() ? waves[at].delay : kRoundPause;
            if (at < waves.size()) waves[at].delay = gap;
            waves.insert(waves.begin() + static_cast<std::ptrdiff_t>(at), {delay, kBossKind, 1, 0});
        }
    }
    return out;
}

int WavesCost(const std::vector<std::vector<ComposedWave>>& lanes) {
    int total = 0;
    for (const auto& lane : lanes)
        for (const ComposedWave& w : lane) total += EnemyCost(w.kind) * w.count;
    return total;
}

LevelPlan DescribeWaves(int level, int map, const std::vector<std::vector<ComposedWave>>& lanes) {
    LevelPlan plan;
    plan.level = level;
    plan.map = map;
    plan.biome = "day";
    plan.budget = WavesCost(lanes);
    for (const auto& lane : lanes)
        for (const ComposedWave& w : lane) {
            if (w.count <= 0 || w.kind.empty()) continue;
            AddKind(plan.kinds, w.kind);
            plan.boss = plan.boss || w.kind == kBossKind;
            if (w.kind != kBossKind) plan.resistantShare = std::max(plan.resistantShare, w.addResistanceProbability);
        }
    return plan;
}

}  // namespace Client::Game::WaveComposer
