#pragma once
// The player's weapons, one per carried element, created under the weapon connector; knows the
// current one and lets only it fire, and only while the player may fire.
#include <vector>

#include "engine/core/Object.h"
#include "framework/Behaviour.h"

namespace Engine {
class TemplateRef;
}

namespace Client::Playerr::Skills {
class SkillModel;
}
namespace Client::PlayerWeapon {
class IPlayerWeapon;
class PlayerWeaponConnector;
}  // namespace Client::PlayerWeapon

namespace Client::Playerr {

class Player;

class WeaponContainer : public Tamsel::Behaviour {
public:
    using SkillModel = Skills::SkillModel;

    // Creates the element's weapon for its current level under the connector and appends it. An
    // element whose template is missing or has no weapon is logged and left out.
    void AddWeapon(SkillModel* skillModel);
    // Destroys the weapon at `id` and puts the element's template `weaponId` in its place (a bad
    // template is logged and the old weapon kept). Throws std::out_of_range for a bad `id` or `weaponId`.
    void ReplaceWeapon(int id, SkillModel* skillModel, int weaponId);

    int count() const { return static_cast<int>(_weapons.size()); }
    // Throw std::out_of_range outside 0 .. count-1. A weapon destroyed by someone else reads null.
    PlayerWeapon::IPlayerWeapon* GetWeapon(int i) const;
    SkillModel* GetWeaponSkill(int i) const;
    // Null while no weapon is current.
    SkillModel* GetCurrentWeaponSkill() const;
    int currentWeaponId() const { return _currentWeaponId; }
    // Ignored unless 0 <= value < count and it differs from the current one.
    void currentWeaponId(int value);
    // A new random stamp after every change of the lists.
    int weaponListDirty() const { return _weaponListDirty; }

    void Bind(IInjector& injector) override;
    void StateNeeds(LinkNeeds& needs) const override;

protected:
    void Tick() override;

private:
    // The weapon interface, readable only while its object lives.
    struct WeaponSlot {
        Engine::Ref<Engine::Object> object;
        PlayerWeapon::IPlayerWeapon* weapon = nullptr;
        PlayerWeapon::IPlayerWeapon* get() const { return object ? weapon : nullptr; }
    };
    WeaponSlot CreateWeapon(const Engine::TemplateRef& templ, SkillModel* skillModel);
    void NewStamp();

    std::vector<WeaponSlot> _weapons;
    std::vector<SkillModel*> _skills;
    PlayerWeapon::PlayerWeaponConnector* _weaponConnector = nullptr;
    Player* _player = nullptr;
    int _weaponListDirty = 0;
    int _currentWeaponId = -1;
    bool _pressFromPause = false;  // the pointer went down in a pause and is not yet released
};

}  // namespace Client::Playerr
