#pragma once
// Holds the element carousel (a ScrollView2 of ElementChooseSlot cells).
#include <string>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "game/ui/ScrollView2.h"

namespace Client::Ui {

class PlayerElementsChoosePopup : public Engine::Component {
public:
    ScrollView2* scrollView() const { return _scrollView.get(); }
    // Part of the popup's interface, with no effect: the carousel's cells show the elements.
    void SetSpriteLeft(const std::string&) {}
    void SetSpriteCurrent(const std::string&) {}
    void SetSpriteRight(const std::string&) {}

    void Reflect(Engine::Reflector& r) override { Engine::Field(r, "_scrollView", _scrollView); }

private:
    Engine::Ref<ScrollView2> _scrollView;
};

}  // namespace Client::Ui
