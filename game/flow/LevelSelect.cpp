/*
 * Fills a fixed set of twelve buttons with one page of levels and reacts to the clicks that open,
 * close, page and pick. Open works out the page and ShowPage clamps it, makes any missing buttons,
 * lays out the grid and calls FillButton for each listed slot. The level number travels through
 * the button's click name: FillButton writes it after the prefix and OnClick parses it back before
 * asking the loader for a replay. The level reached is looked up afresh each time, so the list
 * follows progress.
 */
#include "game/flow/LevelSelect.h"

#include <algorithm>
#include <charconv>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ClickAction.h"
#include "framework/SharedLink.h"
#include "framework/SharedObject.h"
#include "game/services/IGameLevel.h"
#include "game/services/ILevelLoader.h"
#include "game/flow/LevelStars.h"

namespace Client::Game {

namespace {
using ClickHandler = Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickEvent>::Action;
constexpr int kHandlerOrder = 100;
// Layout units of a grid cell: the width is a minimum that ShowPage stretches to fill the box, the
// height is fixed.
constexpr float kMinCellX = 290, kCellY = 250;
constexpr Engine::Color kEarned{1.0f, 0.84f, 0.29f, 1};
constexpr Engine::Color kUnearned{0.22f, 0.28f, 0.31f, 1};
constexpr Engine::Color kWonButton{0.16f, 0.21f, 0.58f, 1};
constexpr Engine::Color kReachedButton{0.18f, 0.49f, 0.2f, 1};

LevelLoopSystem::IGameLevel* GameLevel() { return SharedLink::GetLink<LevelLoopSystem::IGameLevel>(); }

void SetText(Engine::SceneObject* o, const std::string& text) {
    if (auto* t = o ? o->GetComponent<Engine::Text>() : nullptr) t->text(text);
}
}  // namespace

void LevelSelect::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_screen", _screen);
    Engine::Field(r, "_levels", _levels);
    Engine::Field(r, "_buttonTemplate", _buttonTemplate);
    Engine::Field(r, "_pageLabel", _pageLabel);
}

// The page label may be missing, as SetText ignores a null object; the three parts checked here
// are the ones a page cannot be shown without.
std::string LevelSelect::ValidateContent() const {
    if (!_screen || !_levels) return "a _screen and a _levels object";
    if (!_buttonTemplate) return "a _buttonTemplate";
    return {};
}

void LevelSelect::OnCreate() {
    if (auto* injector = sceneObject()->GetComponentInParent<SharedObject>())
        _clickEvent = &injector->GetExternalEvent<Tamsel::ClickEvent>();
    else
        Engine::Log::Error("LevelSelect(notFound=SharedObject)");
}

void LevelSelect::OnActivate() {
    // The handler stays on while this component is active, not just while the screen is open, as
    // it also has to hear the click that opens the screen.
    if (_clickEvent) _clickEvent->Add(ClickHandler::Make(this, &LevelSelect::OnClick), kHandlerOrder);
}

void LevelSelect::OnDeactivate() {
    if (_clickEvent) _clickEvent->Del(ClickHandler::Make(this, &LevelSelect::OnClick), kHandlerOrder);
}

int LevelSelect::lastListed() const {
    auto* level = GameLevel();
    // Without a level system 0 is returned, so the list still shows the first level.
    return level ? level->reached() : 0;
}

void LevelSelect::Open() {
    auto* screen = _screen.get();
    if (!screen) return;
    screen->SetActive(true);
    auto* level = GameLevel();
    const int playing = level ? level->current() : 0;
    // Integer division rounds down to the page start: playing level 17 gives 17 / 12 * 12 = 12.
    ShowPage(playing / kPageSize * kPageSize);
}

void LevelSelect::Close() {
    if (auto* screen = _screen.get()) screen->SetActive(false);
}

void LevelSelect::ShowPage(int first) {
    auto* levels = _levels.get();
    if (!levels) return;
    const int last = lastListed();
    // With 30 as the last level, the highest page start is 30 / 12 * 12 = 24, so a "next" click on
    // the last page stays there and a "prev" click on the first one stays at 0.
    _first = std::clamp(first, 0, last / kPageSize * kPageSize);
    // Rounds a start inside a page down to its beginning, 17 to 12, because the paging and the
    // page number below assume a multiple of the page size.
    _first -= _first % kPageSize;
    // The page's buttons are made once and renamed for each page, so a name never meets a copy
    // that is still on its way out.
    while (levels->childCount() < kPageSize)
        if (!Engine::Instantiate(_buttonTemplate, levels->transform())) return;
    // As many columns as the grid's box is wide for (three upright, six on a landscape window),
    // spread over its width.
    const float width = levels->GetComponent<Engine::RectTransform>() ? levels->GetComponent<Engine::RectTransform>()->rect().width : 3 * kMinCellX;
    // A width of 1000 fits three columns of 290, which are then widened to about 333 each. The
    // lower bound of 1 keeps a very narrow box from dividing by 0 below.
    const int columns = std::clamp(static_cast<int>(width / kMinCellX), 1, kPageSize);
    const float cellX = width / static_cast<float>(columns);
    for (int slot = 0; slot < kPageSize; ++slot) {
        // The loop above made sure that at least kPageSize children exist, so this index is in
        // range.
        Engine::SceneObject& button = *levels->GetChild(slot);
        const int level = _first + slot;
        button.SetActive(level <= last);
        if (level <= last)
            FillButton(button, level, slot, columns, cellX);
        else
            button.name("Unused");  // so that no path names a level this page does not list
    }
    // Levels count from 0, so a last level of 11 still makes one page and 12 makes two.
    const int pages = last / kPageSize + 1;
    SetText(_pageLabel.get(), "PAGE " + std::to_string(_first / kPageSize + 1) + " / " + std::to_string(pages));
    if (auto* screen = _screen.get()) {
        if (auto* prev = screen->FindChild("PrevButton")) prev->SetActive(_first > 0);
        // The next page exists only if its first level is listed: from page start 0 that takes a
        // last level of 12 or more.
        if (auto* next = screen->FindChild("NextButton")) next->SetActive(_first + kPageSize <= last);
    }
}

void LevelSelect::FillButton(Engine::SceneObject& button, int level, int slot, int columns, float cellX) {
    // The level reached is listed but not yet won, so it gets the other colour and the "Next" tag
    // in place of stars.
    const bool won = level < lastListed();
    button.name(std::to_string(level));
    if (auto* rect = button.GetComponent<Engine::RectTransform>()) {
        // Rounded up, so that five columns give (12 + 4) / 5 = 3 rows and the last, partly filled
        // one counts.
        const int rows = (kPageSize + columns - 1) / columns;
        // Centres the grid on the parent's anchor. With three columns and four rows, slot 0 sits
        // one cell left and 1.5 * 250 = 375 up, and slot 11 one cell right and 375 down.
        rect->anchoredPosition({(static_cast<float>(slot % columns) - static_cast<float>(columns - 1) / 2) * cellX,
                                (static_cast<float>(rows - 1) / 2 - static_cast<float>(slot / columns)) * kCellY});
    }
    // The number in the click name counts from 0, while the label below shows it from 1: level 4
    // sends "level-select.level.4" and reads "5".
    if (auto* click = button.GetComponent<Tamsel::ClickAction>()) click->name(kLevelClickPrefix + std::to_string(level));
    if (auto* image = button.GetComponent<Engine::Image>()) image->color(won ? kWonButton : kReachedButton);
    SetText(button.FindChild("Label"), std::to_string(level + 1));
    // A level below the one reached was won, also before stars were kept: at least one star.
    const int stars = won ? std::max(LevelStars::Get(level), 1) : 0;
    if (auto* row = button.FindChild("Stars")) {
        row->SetActive(won);
        for (int i = 0; i < row->childCount(); ++i)
            if (auto* star = row->GetChild(i)->GetComponent<Engine::Image>()) star->color(i < stars ? kEarned : kUnearned);
    }
    if (auto* tag = button.FindChild("Next")) tag->SetActive(!won);
}

void LevelSelect::OnClick(Tamsel::ClickEvent& click, Tamsel::CustomEvent::EventOptions&) {
    const std::string& n = click.name;
    if (n == kOpenClick) {
        Open();
    } else if (n == "level-select.close") {
        Close();
    } else if (n == "level-select.prev") {
        ShowPage(_first - kPageSize);
    } else if (n == "level-select.next") {
        ShowPage(_first + kPageSize);
    } else if (n.starts_with(kLevelClickPrefix)) {
        // Level clicks count only while the list is open, so one sent by name at another time
        // cannot switch the level.
        if (!_screen || !_screen->activeSelf()) return;
        const std::string_view digits = std::string_view(n).substr(std::char_traits<char>::length(kLevelClickPrefix));
        int level = -1;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
        // The whole rest of the name must be a number: an empty one, "3x" or one too large for int
        // is ignored. The range is left to Replay, which refuses levels below 0 or past the one
        // reached.
        if (error != std::errc() || end != digits.data() + digits.size()) return;
        auto* loader = SharedLink::GetLink<LevelLoopSystem::ILevelLoader>();
        // The list stays open when the replay is refused or its scene cannot be loaded.
        if (loader && loader->Replay(level)) Close();
    }
}

}  // namespace Client::Game
