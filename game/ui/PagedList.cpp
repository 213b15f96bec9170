/*
 * Lays out a list of clickable rows in pages and turns the pages on click events. Arrange does the
 * work: it measures the area, derives columns, rows per page and page count, then shows and places
 * the rows of the current page and hides the others. It runs on activation, after a page click and
 * at every update, so its helpers write only values that have changed. The click handler changes
 * just _page and relies on the _pages left by the last Arrange.
 */
#include "game/ui/PagedList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ClickAction.h"
#include "framework/SharedObject.h"

namespace Client::Ui {

namespace {
using ClickHandler = Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickEvent>::Action;
// Add and Del are given the same order, so that the removal names the entry that was added.
constexpr int kHandlerOrder = 100;

void SetActive(Engine::SceneObject* o, bool active) {
    if (o && o->activeSelf() != active) o->SetActive(active);
}
// Both anchors go to one point, which makes sizeDelta the row's actual size instead of an addition
// to a stretched one.
void Place(Engine::RectTransform& rt, Engine::Vec2 anchor, Engine::Vec2 pivot, Engine::Vec2 size, Engine::Vec2 at) {
    if (rt.anchorMin() != anchor) rt.anchorMin(anchor);
    if (rt.anchorMax() != anchor) rt.anchorMax(anchor);
    if (rt.pivot() != pivot) rt.pivot(pivot);
    if (rt.sizeDelta() != size) rt.sizeDelta(size);
    if (rt.anchoredPosition() != at) rt.anchoredPosition(at);
}
}  // namespace

void PagedList::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_area", _area);
    Engine::Field(r, "_fixed", _fixed);
    Engine::Field(r, "_rowWidth", _rowWidth, [](float v) { return v > 0; }, "a row width above 0");
    Engine::Field(r, "_rowHeight", _rowHeight, [](float v) { return v > 0; }, "a row height above 0");
    Engine::Field(r, "_spacing", _spacing, [](float v) { return v >= 0; }, "a spacing of 0 or more");
    Engine::Field(r, "_columnSpacing", _columnSpacing, [](float v) { return v >= 0; }, "a spacing of 0 or more");
    Engine::Field(r, "_landscapeColumns", _landscapeColumns, [](int v) { return v >= 1 && v <= 4; }, "1 to 4 columns");
    Engine::Field(r, "_previous", _previous);
    Engine::Field(r, "_next", _next);
    Engine::Field(r, "_pageLabel", _pageLabel);
    Engine::Field(r, "_previousClick", _previousClick);
    Engine::Field(r, "_nextClick", _nextClick);
}

std::string PagedList::ValidateContent() const {
    if (!_area) return "an _area";
    // Arrange works out the area's box from its anchors within this object's rectangle, which
    // holds only for a direct child.
    if (_area.get()->sceneObject()->parent() != sceneObject()) return "an _area that is a child of the list's object";
    return {};
}

void PagedList::Rows(std::vector<Engine::SceneObject*>& out) const {
    out.clear();
    for (auto& child : sceneObject()->children()) {
        // Arrange uses the RectTransform of every row without a check, so a child lacking one must
        // not get in.
        if (!child->GetComponent<Tamsel::ClickAction>() || !child->GetComponent<Engine::RectTransform>()) continue;
        if (std::find(_fixed.begin(), _fixed.end(), child->name()) != _fixed.end()) continue;
        // The page buttons are clickable children too; they are left out by identity and need no
        // entry in _fixed.
        if (_previous.get() == child.get() || _next.get() == child.get()) continue;
        out.push_back(child.get());
    }
}

void PagedList::OnCreate() {
    if (auto* injector = sceneObject()->GetComponentInParent<SharedObject>())
        _clickEvent = &injector->GetExternalEvent<Tamsel::ClickEvent>();
    else
        Engine::Log::Error("PagedList(notFound=SharedObject)");
}

void PagedList::OnActivate() {
    if (_clickEvent) _clickEvent->Add(ClickHandler::Make(this, &PagedList::OnClick), kHandlerOrder);
    // Each showing starts at the first page.
    _page = 0;
    Arrange();
}

void PagedList::OnDeactivate() {
    if (_clickEvent) _clickEvent->Del(ClickHandler::Make(this, &PagedList::OnClick), kHandlerOrder);
}

void PagedList::OnClick(Tamsel::ClickEvent& click, Tamsel::CustomEvent::EventOptions&) {
    // A page click name left unset is empty as well, and a nameless click would match it.
    if (click.name.empty()) return;
    // Both directions wrap around. With 3 pages, next from page 2 gives 3 % 3 = 0, and previous
    // from page 0 gives (0 + 3 - 1) % 3 = 2.
    if (click.name == _nextClick) _page = (_page + 1) % std::max(_pages, 1);
    else if (click.name == _previousClick) _page = (_page + _pages - 1) % std::max(_pages, 1);
    else return;
    Arrange();
}

void PagedList::Arrange() {
    Engine::RectTransform* area = _area.get();
    auto* parent = sceneObject()->GetComponent<Engine::RectTransform>();
    if (!area || !parent) return;
    const Engine::Canvas* canvas = parent->canvas();
    const int columns = canvas && canvas->landscape() ? _landscapeColumns : 1;

    // The area's box in this object's rectangle, measured from its lower-left corner.
    const Engine::Rect own = parent->rect();
    const Engine::Vec2 size = area->rect().size(), pivot = area->pivot();
    // The point between the anchors that the area's pivot is offset from. In a parent 1000 wide,
    // an area 800 wide with anchors 0 and 1, pivot 0.5 and no offset has its anchor point at 0.5,
    // so left is 500 + 0 - 400 = 100.
    const Engine::Vec2 anchorPoint = area->anchorMin() + Engine::Vec2{(area->anchorMax().x - area->anchorMin().x) * pivot.x,
                                                                      (area->anchorMax().y - area->anchorMin().y) * pivot.y};
    const float left = own.width * anchorPoint.x + area->anchoredPosition().x - pivot.x * size.x;
    const float top = own.height * anchorPoint.y + area->anchoredPosition().y + (1 - pivot.y) * size.y;

    // Columns shrink to fit but never grow past _rowWidth. Two columns with a gap of 40 get
    // min(820, 480) = 480 in an area 1000 wide, and the full 820 in one 2000 wide, where the spare
    // 320 is split between both sides.
    const float columnWidth = std::min(_rowWidth, (size.x - _columnSpacing * static_cast<float>(columns - 1)) / static_cast<float>(columns));
    const float usedWidth = columnWidth * static_cast<float>(columns) + _columnSpacing * static_cast<float>(columns - 1);
    // The last row needs no spacing below it, so one spacing is added to the height: 540 with rows
    // of 100 and gaps of 10 gives 550 / 110 = 5. At least one row keeps _perPage above zero for
    // the divisions below.
    const int perColumn = std::max(1, static_cast<int>(std::floor((size.y + _spacing) / (_rowHeight + _spacing))));
    _perPage = perColumn * columns;

    Rows(_rows);
    const auto& rows = _rows;
    // Rounds up: 11 rows at 5 per page give (11 + 4) / 5 = 3 pages. An empty list still has one
    // page.
    _pages = std::max(1, (static_cast<int>(rows.size()) + _perPage - 1) / _perPage);
    // A turn or resize can lower the page count below the page being shown.
    _page = std::clamp(_page, 0, _pages - 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int index = static_cast<int>(i), onPage = index - _page * _perPage;
        const bool shown = onPage >= 0 && onPage < _perPage;
        SetActive(rows[i], shown);
        if (!shown) continue;
        const int line = onPage / columns, column = onPage % columns;
        const float x = left + (size.x - usedWidth) * 0.5f + static_cast<float>(column) * (columnWidth + _columnSpacing) + columnWidth * 0.5f;
        const float y = top - static_cast<float>(line) * (_rowHeight + _spacing);
        // Anchored to the parent's lower-left corner with the pivot at the row's top middle, so x
        // is the column's centre and y the row's upper edge.
        Place(*rows[i]->GetComponent<Engine::RectTransform>(), {0, 0}, {0.5f, 1}, {columnWidth, _rowHeight}, {x, y});
    }
    const bool paged = _pages > 1;
    SetActive(_previous.get(), paged);
    SetActive(_next.get(), paged);
    if (auto* label = _pageLabel.get()) {
        SetActive(label->sceneObject(), paged);
        // Saves rebuilding the text at every update. Page index 1 of 3 gives 1003 and shows 2/3;
        // the values stay distinct while there are fewer than 1000 pages.
        if (const int labelled = _page * 1000 + _pages; labelled != _labelled) {
            label->text(std::to_string(_page + 1) + "/" + std::to_string(_pages));
            _labelled = labelled;
        }
    }
}

}  // namespace Client::Ui
