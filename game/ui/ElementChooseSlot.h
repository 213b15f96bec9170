#pragma once
// A scroll view cell showing one element: its background marks the selected cell, and the cell
// shrinks to 80 % and fades to half opacity as it moves 130 units or more from the middle.
#include <string>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "game/ui/ScrollView2.h"

namespace Client::Ui {

class ElementChooseSlot : public Engine::Component, public ScrollView2::ICell {
public:
    static constexpr float kFadeDistance = 130;

    void OnSelected() override;
    void OnUnselected() override;
    void OnMoved(float distanceToCenter) override;
    void SetIcon(const std::string& sprite);
    void SetReloadImageAmount(float v);

    void Reflect(Engine::Reflector& r) override;

private:
    Engine::Ref<Engine::Image> _backgroundimage;
    Engine::Ref<Engine::Image> _iconImage;
    Engine::Ref<Engine::Image> _reloadImage;
    std::string _selectedSprite;
    std::string _unselectedSprite;
};

}  // namespace Client::Ui
