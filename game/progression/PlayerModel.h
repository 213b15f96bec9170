#pragma once
// The player's persistent progression: every element, the element experience, and how many are open.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/content/Reflector.h"
#include "engine/core/Object.h"
#include "game/progression/SkillModel.h"

namespace Client::Playerr {

class PlayerModel : public Engine::Object {
public:
    using SkillModel = Skills::SkillModel;
    using SkillConfig = Skills::SkillConfig;

    PlayerModel() = default;

    // Reads the saved experience from `saveKey` of the store. A text that cannot be read leaves the
    // defaults; experience below 0 is brought to 0. Both are logged as errors and keep the text
    // under "<saveKey>.bad".
    void LoadSaved(const std::string& saveKey);
    // Starts a new, empty element list (a model read back from text has none).
    void Init();
    // One element per configuration, in order, each read back from its saveKey when stored. A stored
    // text that cannot be read, or a level outside the element's range, is mended with an error in
    // the log; a bad text is kept under "<saveKey>.bad".
    void LoadElements(std::span<SkillConfig* const> configs);
    // Writes every element under its saveKey (and a bought rank under SaveKeys::Rank of it); does not
    // flush the store.
    void SaveElements();

    int skillsCount() const { return static_cast<int>(_skillModels.size()); }
    // Throws std::out_of_range outside 0 .. skillsCount-1.
    SkillModel* GetSkill(int i) const;
    int openSkillsCount() const { return _openSkillsCount; }
    bool isAllSkillsOpen() const { return _openSkillsCount >= skillsCount(); }
    SkillModel* GetLastOpenSkill() const;  // null when none is open
    SkillModel* GetNextOpenSkill() const;  // null when all are open
    std::vector<std::string> OpenSkillsToSpriteList() const;
    // One point of experience unless every element is open already.
    void AddSkillsExperience(bool& isOpenElement);
    // Sum of experienceForOpen over elements 0 .. id; 0 for id < 0; throws std::out_of_range past the list.
    int GetSkillExperienceForOpen(int id) const;
    // 0 for a model that is not in the list.
    int GetSkillExperienceForOpen(const SkillModel* skillModel) const;
    // Fill of the bar toward the next element with `offset` extra experience; 0 when all are open.
    float GetExperienceForOpenNextElementNormalized(int offset) const;

    int openElementExperience() const { return _openElementExperience; }

    // The price of opening the next element with coins; 0 when every element is open or the next
    // one opens only by play (its openCost is 0).
    int GetNextSkillOpenCost() const;
    // Opens the next element as if play had earned it: the experience rises to its threshold, so
    // the bar and the order of opening stay as they are. False (and nothing changes) when there is
    // none to buy.
    bool OpenNextSkill();

    // Only "_openElementExperience" is saved: the list comes from the configuration at every start.
    void Reflect(Engine::Reflector& r);

private:
    void AddSkill(std::unique_ptr<SkillModel> skillModel);
    void ApplyOpenElementsCount();

    std::vector<std::unique_ptr<SkillModel>> _skillModels;
    int _openElementExperience = 0;
    int _openSkillsCount = 0;
};

}  // namespace Client::Playerr
