/*
 * Tracks which elements are open and carries their progress to and from the store. One experience
 * number drives the opening: elements open in list order, each when the number reaches the sum of
 * the requirements up to and including its own, and the open count is derived from that. For
 * loading, LoadSaved comes before LoadElements, since the latter computes the count from the
 * experience; Init comes before LoadElements too, because that one appends to the list.
 */
#include "game/progression/PlayerModel.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Saturating.h"
#include "engine/store/JsonSerializer.h"
#include "engine/store/KeyValueStore.h"
#include "game/services/SaveKeys.h"

namespace Client::Playerr {

void PlayerModel::LoadSaved(const std::string& saveKey) {
    auto& store = Engine::KeyValueStore::Current();
    // Without a save the experience keeps the value it has.
    if (!store.HasKey(saveKey)) return;
    std::string text = store.GetString(saveKey);
    std::string error;
    if (!Engine::JsonSerializer::FromJson(text, *this, &error)) {
        // Start from the defaults but keep the damaged text for a later look.
        Engine::Log::Error("PlayerModel.LoadSaved(badSave=" + saveKey + "): " + error);
        store.SetString(SaveKeys::Bad(saveKey), text);
        // Set explicitly, so that nothing the failed read may have left in the field is used.
        _openElementExperience = 0;
    } else if (_openElementExperience < 0) {
        // Experience only grows from 0, and sums with it must not overflow.
        Engine::Log::Error("PlayerModel.LoadSaved(experienceOutOfRange=" + saveKey + ", " +
                           std::to_string(_openElementExperience) + ")");
        store.SetString(SaveKeys::Bad(saveKey), text);
        _openElementExperience = 0;
    }
}

void PlayerModel::Init() { _skillModels.clear(); }

void PlayerModel::LoadElements(std::span<SkillConfig* const> configs) {
    auto& store = Engine::KeyValueStore::Current();
    for (SkillConfig* config : configs) {
        auto model = std::make_unique<SkillModel>();
        if (store.HasKey(config->saveKey)) {
            std::string text = store.GetString(config->saveKey);
            std::string error;
            if (!Engine::JsonSerializer::FromJson(text, *model, &error)) {
                // Damaged progress of one element must not cost the rest: start it afresh, keep the text.
                Engine::Log::Error("PlayerModel.LoadElements(badSave=" + config->saveKey + "): " + error);
                store.SetString(SaveKeys::Bad(config->saveKey), text);
                // A fresh model replaces the one the failed read was given, and then goes through
                // the same Init and checks as the others.
                model = std::make_unique<SkillModel>();
            }
        }
        model->Init(config);
        // Read before the clamp changes it, so that the log shows the saved value.
        int stored = model->levelIndex();
        if (model->ClampLevelIndex()) {
            Engine::Log::Error("PlayerModel.LoadElements(levelOutOfRange=" + config->saveKey + ", " +
                               std::to_string(stored) + ")");
            // The store still holds the text as it was saved: the corrected level is not written
            // back here.
            store.SetString(SaveKeys::Bad(config->saveKey), store.GetString(config->saveKey));
        }
        const std::string rankKey = SaveKeys::Rank(config->saveKey);
        model->rank(store.GetInt(rankKey, 0));
        if (model->ClampRank()) {
            Engine::Log::Error("PlayerModel.LoadElements(rankOutOfRange=" + rankKey + ", " +
                               std::to_string(store.GetInt(rankKey, 0)) + ")");
            // As with the level, the store still has the rank from before the clamp.
            store.SetInt(SaveKeys::Bad(rankKey), store.GetInt(rankKey, 0));
        }
        AddSkill(std::move(model));
    }
    ApplyOpenElementsCount();
}

void PlayerModel::SaveElements() {
    auto& store = Engine::KeyValueStore::Current();
    for (auto& model : _skillModels) {
        store.SetString(model->config()->saveKey, Engine::JsonSerializer::ToJson(*model));
        // A save that never bought a rank keeps the keys it had.
        const std::string rankKey = SaveKeys::Rank(model->config()->saveKey);
        // The HasKey test matters for a rank of 0: where a key exists it has to be overwritten, or
        // the old rank would return on the next load.
        if (model->rank() > 0 || store.HasKey(rankKey)) store.SetInt(rankKey, model->rank());
    }
}

int PlayerModel::GetNextSkillOpenCost() const {
    const SkillModel* next = GetNextOpenSkill();
    // 0 stands for two cases, no element left to open and a next one without a price;
    // OpenNextSkill refuses both.
    return next ? next->config()->openCost : 0;
}

bool PlayerModel::OpenNextSkill() {
    if (GetNextSkillOpenCost() <= 0) return false;
    // Opening means lifting the experience to the next element's threshold, so the count stays
    // derivable from the saved number. With requirements 0, 5 and 10 and an experience of 7, two
    // elements are open and the third lifts it to 15. No coins are taken here; that is up to the
    // caller.
    _openElementExperience = std::max(_openElementExperience, GetSkillExperienceForOpen(_openSkillsCount));
    ApplyOpenElementsCount();
    return true;
}

PlayerModel::SkillModel* PlayerModel::GetSkill(int i) const {
    if (i < 0 || i >= skillsCount()) throw std::out_of_range("PlayerModel.GetSkill(" + std::to_string(i) + ")");
    return _skillModels[static_cast<std::size_t>(i)].get();
}

PlayerModel::SkillModel* PlayerModel::GetLastOpenSkill() const {
    return _openSkillsCount == 0 ? nullptr : GetSkill(_openSkillsCount - 1);
}

PlayerModel::SkillModel* PlayerModel::GetNextOpenSkill() const {
    return isAllSkillsOpen() ? nullptr : GetSkill(_openSkillsCount);
}

std::vector<std::string> PlayerModel::OpenSkillsToSpriteList() const {
    std::vector<std::string> sprites;
    sprites.reserve(static_cast<std::size_t>(_openSkillsCount));
    for (int i = 0; i < _openSkillsCount; ++i) sprites.push_back(GetSkill(i)->sprite());
    return sprites;
}

void PlayerModel::AddSkillsExperience(bool& isOpenElement) {
    isOpenElement = false;
    if (isAllSkillsOpen()) return;
    int before = _openSkillsCount;
    // Stops at the int limit, where another increment would overflow.
    if (_openElementExperience < std::numeric_limits<int>::max()) ++_openElementExperience;
    ApplyOpenElementsCount();
    // Compared by count, not by one step: a following element that requires 0 opens together with
    // the one before it.
    isOpenElement = _openSkillsCount > before;
}

int PlayerModel::GetSkillExperienceForOpen(int id) const {
    if (id >= skillsCount())
        throw std::out_of_range("PlayerModel.GetSkillExperienceForOpen(" + std::to_string(id) + ")");
    int sum = 0;
    // The sum includes the element's own requirement. A negative id skips the loop and gives 0,
    // which the overload below relies on.
    for (int i = 0; i <= id; ++i) sum = Engine::SaturatingAdd(sum, GetSkill(i)->config()->experienceForOpen);
    return sum;
}

int PlayerModel::GetSkillExperienceForOpen(const SkillModel* skillModel) const {
    // Stays -1 for null or a model not in this list, so the threshold comes out as 0. That is the
    // right lower end when no element is open yet.
    int index = -1;
    for (int i = 0; i < skillsCount(); ++i)
        if (skillModel && _skillModels[static_cast<std::size_t>(i)].get() == skillModel) index = i;
    return GetSkillExperienceForOpen(index);
}

float PlayerModel::GetExperienceForOpenNextElementNormalized(int offset) const {
    if (isAllSkillsOpen()) return 0;
    int a = GetSkillExperienceForOpen(GetNextOpenSkill());
    int b = GetSkillExperienceForOpen(GetLastOpenSkill());
    // Above 0 while the open count is current: the next element is closed, so a is greater than
    // the experience, and b is at most the experience.
    int span = a - b;
    // The offset counts like experience already gained. With a = 15, b = 5 and an experience of 7,
    // offset 0 leaves 8 and gives 0.2, while offset 2 leaves 6 and gives 0.4.
    int remaining = std::max(Engine::SaturatingSub(Engine::SaturatingSub(a, offset), _openElementExperience), 0);
    return static_cast<float>(span - remaining) / static_cast<float>(span);
}

// The open count is left out of the save because it follows from the experience.
void PlayerModel::Reflect(Engine::Reflector& r) { Engine::Field(r, "_openElementExperience", _openElementExperience); }

void PlayerModel::AddSkill(std::unique_ptr<SkillModel> skillModel) { _skillModels.push_back(std::move(skillModel)); }

// Has to run after a change to the experience or the list. With requirements 0, 5 and 10 and an
// experience of 7, the sums 0 and 5 are reached and 15 is not, so the count is 2. Stopping at the
// first sum not reached makes the open elements an unbroken run from the start, which lets other
// methods use the count as the next element's index.
void PlayerModel::ApplyOpenElementsCount() {
    _openSkillsCount = 0;
    int sum = 0;
    for (int i = 0; i < skillsCount(); ++i) {
        sum = Engine::SaturatingAdd(sum, GetSkill(i)->config()->experienceForOpen);
        if (_openElementExperience < sum) break;
        _openSkillsCount = i + 1;
    }
}

}  // namespace Client::Playerr
