// Fuzz harness: the store's value readers. The text is stored (in a store that lives in memory) as
// the saved player model and as every element record, read back as the game does at start, and
// the numbers the game derives from the values are computed (sums, costs, the experience bar).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/JsonSerializer.h"
#include "engine/store/KeyValueStore.h"
#include "game/progression/PlayerModel.h"

namespace {
using Client::Playerr::PlayerModel;
using Client::Playerr::Skills::SkillConfig;

std::vector<std::unique_ptr<SkillConfig>> MakeConfigs() {
    std::vector<std::unique_ptr<SkillConfig>> configs;
    const char* names[] = {"ice", "fire", "stone"};
    const int thresholds[] = {0, 3, 5};
    for (int i = 0; i < 3; ++i) {
        auto c = std::make_unique<SkillConfig>();
        c->name(names[i]);
        c->saveKey = std::string("skill-") + names[i];
        c->experienceForOpen = thresholds[i];
        c->maxLevel = 3;
        c->playerWeaponTemplates.resize(3);
        configs.push_back(std::move(c));
    }
    return configs;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::unique_ptr<SkillConfig>> configs = [] {
        Engine::Log::Echo(false);
        return MakeConfigs();
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto& store = Engine::KeyValueStore::Current();
    store.SetString("player-model", text);
    std::vector<SkillConfig*> list;
    for (auto& c : configs) {
        store.SetString(c->saveKey, text);
        list.push_back(c.get());
    }
    PlayerModel model;
    model.LoadSaved("player-model");
    model.Init();
    model.LoadElements(list);
    volatile float fill = model.GetExperienceForOpenNextElementNormalized(1);
    (void)fill;
    for (int i = 0; i < model.skillsCount(); ++i) {
        auto* skill = model.GetSkill(i);
        volatile int cost = skill->GetUpgradeCost() + skill->levelNumber() + model.GetSkillExperienceForOpen(i);
        (void)cost;
        skill->Upgrade();
    }
    bool opened = false;
    model.AddSkillsExperience(opened);
    model.SaveElements();
    return 0;
}
