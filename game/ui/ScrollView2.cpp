/*
 * Runs a carousel by moving the content row's x offset and telling the cells how far they are from
 * the middle. _undragCellIndex is the selected cell, while _currentCellIndex follows the row
 * during a drag; the two are brought together when a drag begins and ends. Taps go through
 * MoveLeft or MoveRight, drags through the begin, drag and end handlers, and both finish in a
 * glide run by a routine. Code that sets the offset directly should stop that routine first,
 * because it writes the offset itself every frame.
 */
#include "game/ui/ScrollView2.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransformUtility.h"

namespace Client::Ui {

namespace {
constexpr float kLeadingMargin = 25;
}  // namespace

void ScrollView2::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_content", _content);
    Engine::Field(r, "_spacing", _spacing);
    Engine::Field(r, "_ignoreClickArea", _ignoreClickArea);
}

std::string ScrollView2::ValidateContent() const {
    if (!_content) return "a _content rect transform";
    if (_content->sceneObject()->childCount() < 1) return "at least one cell under _content";
    return {};
}

std::size_t ScrollView2::AddOnScrolled(ScrolledHandler handler) {
    _onScrolled.emplace_back(_nextHandlerId, std::move(handler));
    // Ids only count up, so the id of a removed handler does not come to mean a later one.
    return _nextHandlerId++;
}

void ScrollView2::RemoveOnScrolled(std::size_t id) {
    std::erase_if(_onScrolled, [id](const auto& entry) { return entry.first == id; });
}

int ScrollView2::cellsCount() const { return _content ? _content->sceneObject()->childCount() : 0; }

void ScrollView2::cellsCount(int v) {
    auto* content = _content.get();
    if (!content) return;
    Engine::SceneObject& row = *content->sceneObject();
    const int n = row.childCount();
    for (int i = 0; i < n; ++i) row.GetChild(i)->SetActive(i < v);
    // Copies come from the first child, so the row must hold at least one cell, as ValidateContent
    // demands.
    for (int i = n; i < v; ++i) Engine::Instantiate(*row.GetChild(0), content->transform());
}

Engine::Transform* ScrollView2::GetCellTransform(int i) const {
    if (i < 0 || i >= cellsCount()) return nullptr;
    return _content->sceneObject()->GetChild(i)->transform();
}

ScrollView2::ICell* ScrollView2::Cell(int i) const {
    Engine::Transform* cell = GetCellTransform(i);
    return cell ? cell->sceneObject()->GetComponent<ICell>() : nullptr;
}

// Negative because the row moves left to bring later cells to the middle. With a spacing of 50,
// cell 2 gives -(150 * 2 + 50 + 25) = -375.
Engine::Vec2 ScrollView2::GetContentCellPosition(int i) const {
    return {-((_spacing + _cellSizeX) * static_cast<float>(i) + _cellSizeX / 2 + kLeadingMargin), 0};
}

Engine::Vec2 ScrollView2::contentOffset() const { return _content ? _content->anchoredPosition() : Engine::Vec2{}; }

void ScrollView2::contentOffset(Engine::Vec2 v) {
    if (auto* content = _content.get()) content->anchoredPosition(v);
}

int ScrollView2::GetElementIndex() const {
    // The reverse of GetContentCellPosition: at -375 with a spacing of 50, floor(375 / 150) = 2.
    // Cell 2 is picked from 300 up to 450, with its resting place halfway between.
    int index = static_cast<int>(std::floor(-contentOffset().x / (_spacing + _cellSizeX)));
    // The inner max keeps the range valid for an empty row, which gives index 0.
    return std::clamp(index, 0, std::max(cellsCount() - 1, 0));
}

void ScrollView2::ContentMove(Engine::Vec2 delta) {
    const float width = _content ? _content->rect().width : 0;
    Engine::Vec2 offset = contentOffset();
    // Keeps the view's middle within the row: 0 puts the row's left edge there and -width its
    // right edge.
    offset.x = Engine::Mathf::Clamp(offset.x + delta.x, -width, 0);
    contentOffset(offset);
}

Engine::Vec2 ScrollView2::GetContentCellCenterOffset(int i) const { return GetContentCellPosition(i) - contentOffset(); }

void ScrollView2::Cells_SendOnMoveMessage() {
    for (int i = 0; i < cellsCount(); ++i)
        if (ICell* cell = Cell(i)) cell->OnMoved(GetContentCellCenterOffset(i).magnitude());
}

void ScrollView2::OnActivate() {
    // Shown again, the view starts over at the first cell: the selection of its last showing (and a
    // drag that hiding cut off) would otherwise make the next tap step from a cell no longer shown.
    if (_undragCellIndex != 0)
        if (ICell* old = Cell(_undragCellIndex)) old->OnUnselected();
    _isDragged = false;
    _undragCellIndex = 0;
    _indexAtBeginDrag = 0;
    _currentCellIndex = 0;
    contentOffset(GetContentCellPosition(0));
    Cells_SendOnMoveMessage();
    // Cell 0 may hear this without an OnUnselected before it, when it was already the selected
    // one.
    if (ICell* first = Cell(0)) first->OnSelected();
}

void ScrollView2::Select(int index) {
    if (_isDragged || cellsCount() == 0) return;
    index = std::clamp(index, 0, cellsCount() - 1);
    // A glide still running would overwrite the new offset on its next frame.
    _alingRoutine.Stop();
    // Choosing the cell already selected sends it OnUnselected and then OnSelected.
    if (ICell* old = Cell(_undragCellIndex)) old->OnUnselected();
    _undragCellIndex = index;
    _currentCellIndex = index;
    contentOffset(GetContentCellPosition(index));
    Cells_SendOnMoveMessage();
    if (ICell* cell = Cell(index)) cell->OnSelected();
}

void ScrollView2::OnBeginDrag(const Engine::PointerEventData&) {
    // Otherwise the glide and the finger would both move the row.
    _alingRoutine.Stop();
    // The drag starts from the selected cell, which a step may have moved away from the last drag's.
    _currentCellIndex = _undragCellIndex;
    if (ICell* cell = Cell(_currentCellIndex)) cell->OnUnselected();
    _isDragged = true;
    _indexAtBeginDrag = _currentCellIndex;
}

void ScrollView2::OnDrag(const Engine::PointerEventData& eventData) {
    ContentMove(eventData.delta);
    _currentCellIndex = GetElementIndex();
    Cells_SendOnMoveMessage();
}

void ScrollView2::OnEndDrag(const Engine::PointerEventData&) {
    StartAlign(_currentCellIndex);
    if (_currentCellIndex != _indexAtBeginDrag) {
        // A copy: a handler may add or remove handlers.
        auto handlers = _onScrolled;
        // Handlers run before the cell's OnSelected and while _isDragged is still true, so a call
        // to Select, MoveLeft or MoveRight from one of them is refused.
        for (auto& [id, handler] : handlers) handler(_currentCellIndex);
    }
    if (ICell* cell = Cell(_currentCellIndex)) cell->OnSelected();
    _isDragged = false;
    _undragCellIndex = _currentCellIndex;
}

void ScrollView2::OnPointerClick(const Engine::PointerEventData& eventData) {
    auto* view = sceneObject()->GetComponent<Engine::RectTransform>();
    Engine::Vec2 local;
    if (!view || !Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position,
                                                                                  eventData.pressEventCamera, local))
        return;
    // A dead zone around the middle: with the default of 10, a local x from -10 to 10 steps
    // nowhere.
    if (std::fabs(local.x) <= _ignoreClickArea) return;
    if (local.x > 0)
        MoveRight();
    else
        MoveLeft();
}

void ScrollView2::MoveRight() {
    if (_isDragged || _undragCellIndex + 1 >= cellsCount()) return;
    if (ICell* cell = Cell(_undragCellIndex)) cell->OnUnselected();
    // The selection moves at once, ahead of the glide, so a second quick tap steps on from the new
    // cell. _currentCellIndex stays behind until the next drag, Select or activation.
    ++_undragCellIndex;
    if (ICell* cell = Cell(_undragCellIndex)) cell->OnSelected();
    StartAlign(_undragCellIndex);
}

void ScrollView2::MoveLeft() {
    if (_isDragged || _undragCellIndex < 1) return;
    if (ICell* cell = Cell(_undragCellIndex)) cell->OnUnselected();
    --_undragCellIndex;
    if (ICell* cell = Cell(_undragCellIndex)) cell->OnSelected();
    StartAlign(_undragCellIndex);
}

void ScrollView2::StartAlign(int index) {
    // Ends the previous glide, so that only one routine at a time drives the offset.
    _alingRoutine.Stop();
    _alingRoutine = StartRoutine(AlingProcess(index));
}

Engine::Routine ScrollView2::AlingProcess(int index) {
    float t = 0;
    // Start and goal are read once, so the glide lasts about kAlignSeconds whatever the distance.
    const float startX = contentOffset().x;
    const float goalX = GetContentCellPosition(index).x;
    while (t <= 1) {
        // A frame of 0.06 s adds 0.2 to t. The loop ends only after a pass with t above 1, so an
        // undisturbed glide does not stop short of its goal.
        t += Engine::Time::deltaTime() / kAlignSeconds;
        contentOffset({Engine::Mathf::Lerp(startX, goalX, t), 0});
        Cells_SendOnMoveMessage();
        co_await Engine::WaitFrame{};
    }
}

}  // namespace Client::Ui
