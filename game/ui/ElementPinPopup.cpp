/*
 * Lets the player pin one open element and keeps the lobby button and the texts in step with that
 * choice. Clicks arrive by name in OnClick and open or close the screen, or change the pin through
 * PinnedElement. No click handler writes a text: OnUpdate compares the current pin and centred
 * cell with those last shown and rewrites the texts when either differs. The component must stay
 * active while the screen is hidden, since the click that opens it is handled here too.
 */
#include "game/ui/ElementPinPopup.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "framework/SharedLink.h"
#include "framework/SharedObject.h"
#include "game/progression/PinnedElement.h"
#include "game/progression/PlayerModel.h"
#include "game/progression/SkillModel.h"
#include "game/ui/ElementChooseSlot.h"

namespace Client::Ui {

namespace {
using ClickHandler = Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickEvent>::Action;
constexpr int kHandlerOrder = 100;
constexpr float kLeadingMargin = 25;

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void SetText(Engine::Text* text, const std::string& shown) {
    if (text && text->text() != shown) text->text(shown);
}
}  // namespace

void ElementPinPopup::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_screen", _screen);
    Engine::Field(r, "_popup", _popup);
    Engine::Field(r, "_caption", _caption);
    Engine::Field(r, "_status", _status);
    Engine::Field(r, "_lobbyButton", _lobbyButton);
    Engine::Field(r, "_lobbyButtonLabel", _lobbyButtonLabel);
}

// Only these two are required; the texts and the lobby button are checked for null wherever they
// are used.
std::string ElementPinPopup::ValidateContent() const {
    return _screen && _popup ? std::string() : std::string("a _screen object and a _popup");
}

void ElementPinPopup::OnCreate() {
    if (auto* injector = sceneObject()->GetComponentInParent<SharedObject>())
        _clickEvent = &injector->GetExternalEvent<Tamsel::ClickEvent>();
    else
        Engine::Log::Error("ElementPinPopup(notFound=SharedObject)");
}

void ElementPinPopup::OnActivate() {
    if (_clickEvent) _clickEvent->Add(ClickHandler::Make(this, &ElementPinPopup::OnClick), kHandlerOrder);
}

void ElementPinPopup::OnDeactivate() {
    if (_clickEvent) _clickEvent->Del(ClickHandler::Make(this, &ElementPinPopup::OnClick), kHandlerOrder);
}

// Looked up at each use instead of being kept, so callers must handle null every time.
Playerr::PlayerModel* ElementPinPopup::model() const { return SharedLink::GetLink<Playerr::PlayerModel>(); }

int ElementPinPopup::openCount() const {
    auto* m = model();
    return m ? m->openSkillsCount() : 0;
}

void ElementPinPopup::Open() {
    auto* screen = _screen.get();
    auto* popup = _popup.get();
    auto* m = model();
    // With three open elements or fewer this does nothing, even if the click still arrives.
    if (!screen || !popup || !m || openCount() <= kCarried) return;
    screen->SetActive(true);
    ScrollView2* view = popup->scrollView();
    if (!view) return;
    const int open = openCount();
    view->cellsCount(open);
    for (int i = 0; i < open; ++i) {
        Engine::SceneObject* cell = view->GetCellTransform(i)->sceneObject();
        cell->name(std::to_string(i));  // copies come named as the first cell
        if (auto* slot = cell->GetComponent<ElementChooseSlot>()) slot->SetIcon(m->GetSkill(i)->sprite());
    }
    // The row is as wide as its cells, so a drag stops at the last one.
    if (auto* content = view->GetCellTransform(0)->parent()->sceneObject()->GetComponent<Engine::RectTransform>()) {
        Engine::Vec2 size = content->sizeDelta();
        // Each cell takes its own width plus one spacing, and the margin is added once: five open
        // elements give five such steps plus 25.
        size.x = (view->spacing() + ScrollView2::_cellSizeX) * static_cast<float>(open) + kLeadingMargin;
        content->sizeDelta(size);
    }
    // IndexAmongOpen is negative when no open element is pinned; max turns that into 0, the first
    // cell.
    view->Select(std::max(PinnedElement::IndexAmongOpen(*m), 0));
    // centreIndex in OnUpdate is -1 or a cell index, so -2 forces the texts to be written again
    // after opening.
    _shownCentre = -2;
}

void ElementPinPopup::Close() {
    if (auto* screen = _screen.get()) screen->SetActive(false);
}

// The result points at the model's own string and is not a copy, so use it at once and do not
// store it.
const std::string* ElementPinPopup::centred() const {
    auto* screen = _screen.get();
    auto* popup = _popup.get();
    auto* m = model();
    if (!screen || !screen->activeInHierarchy() || !popup || !popup->scrollView() || !m) return nullptr;
    const int index = popup->scrollView()->undragCellIndex();
    // Guards GetSkill against an index outside the open elements.
    if (index < 0 || index >= openCount()) return nullptr;
    return &m->GetSkill(index)->name();
}

void ElementPinPopup::PinCentred() {
    if (const std::string* element = centred()) PinnedElement::Pin(*element);
}

void ElementPinPopup::OnUpdate() {
    const bool roulette = openCount() > kCarried;
    // Runs before the early return below, because the number of open elements can change while pin
    // and centre stay the same. Four open elements show the button, three hide it.
    if (auto* button = _lobbyButton.get(); button && button->activeSelf() != roulette) button->SetActive(roulette);
    auto* m = model();
    // A pinned element that is not among the open ones gives a negative index and is shown as
    // nothing pinned.
    const int pinnedIndex = m ? PinnedElement::IndexAmongOpen(*m) : -1;
    const std::string pinned = pinnedIndex >= 0 ? m->GetSkill(pinnedIndex)->name() : std::string();
    const std::string* centre = centred();
    const int centreIndex = centre && _popup ? _popup->scrollView()->undragCellIndex() : -1;
    // Pinning the centred element changes only the first value and dragging only the second, so
    // both must match before the texts can be left alone.
    if (pinned == _shownPin && centreIndex == _shownCentre) return;
    _shownPin = pinned;
    _shownCentre = centreIndex;
    SetText(_lobbyButtonLabel.get(), pinned.empty() ? "PIN AN ELEMENT" : "PINNED: " + Upper(pinned));
    SetText(_status.get(), pinned.empty() ? "Nothing pinned: the roulette draws any three"
                                          : Upper(pinned) + " is always drawn");
    // With no centred element, as when the screen is hidden, the caption keeps its last text.
    if (centre) SetText(_caption.get(), Upper(*centre) + (*centre == pinned ? "  (PINNED)" : ""));
}

void ElementPinPopup::OnClick(Tamsel::ClickEvent& click, Tamsel::CustomEvent::EventOptions&) {
    // Click names other than these four fall through without effect.
    const std::string& n = click.name;
    if (n == "lobby.pin") Open();
    else if (n == "element-pin.close") Close();
    else if (n == "element-pin.pin") PinCentred();
    else if (n == "element-pin.clear") PinnedElement::Clear();
}

}  // namespace Client::Ui
