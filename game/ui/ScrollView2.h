#pragma once
// A horizontal carousel of equally wide cells: the player drags the row, and when the finger lifts
// it glides (0.3 s) so that the nearest cell sits in the middle; a tap left or right of the middle
// steps one cell that way. The cell in the middle is the selected one. Cells hear about selection
// and their distance from the middle through ScrollView2::ICell.
//
// The content row is laid out with its left edge at the view's middle when its x is 0: cell i's
// centre lies (spacing + 100) * i + 75 units from that edge (a 25-unit margin, then 100-wide cells).
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/RectTransform.h"

namespace Client::Ui {

class ScrollView2 : public Engine::Component,
                    public Engine::IBeginDragHandler,
                    public Engine::IDragHandler,
                    public Engine::IEndDragHandler,
                    public Engine::IPointerClickHandler {
public:
    class ICell {
    public:
        virtual ~ICell() = default;
        virtual void OnSelected() = 0;
        virtual void OnUnselected() = 0;
        virtual void OnMoved(float distanceToCenter) = 0;
    };
    using ScrolledHandler = std::function<void(int)>;

    static constexpr float _cellSizeX = 100;
    static constexpr float kAlignSeconds = 0.3f;

    int currentCellIndex() const { return _currentCellIndex; }
    int undragCellIndex() const { return _undragCellIndex; }
    // onScrolled: every handler, in the order added, hears the new index when a drag ends on
    // another cell than it began on. The id removes the handler again.
    std::size_t AddOnScrolled(ScrolledHandler handler);
    void RemoveOnScrolled(std::size_t id);

    float spacing() const { return _spacing; }
    int cellsCount() const;
    // Cells below `v` are shown, the rest hidden; missing ones are copies of the first cell.
    void cellsCount(int v);
    Engine::Transform* GetCellTransform(int i) const;
    // Step one cell; refused while dragging and at the ends.
    void MoveLeft();
    void MoveRight();
    // Puts cell `index` (clamped) in the middle at once and selects it; refused while dragging.
    void Select(int index);

    // The content offset that brings cell i to the middle of the view.
    Engine::Vec2 GetContentCellPosition(int i) const;

    void OnBeginDrag(const Engine::PointerEventData& eventData) override;
    void OnDrag(const Engine::PointerEventData& eventData) override;
    void OnEndDrag(const Engine::PointerEventData& eventData) override;
    void OnPointerClick(const Engine::PointerEventData& eventData) override;

    void Reflect(Engine::Reflector& r) override;
    std::string ValidateContent() const override;

protected:
    void OnActivate() override;

private:
    int GetElementIndex() const;
    void ContentMove(Engine::Vec2 delta);
    Engine::Vec2 contentOffset() const;
    void contentOffset(Engine::Vec2 v);
    Engine::Vec2 GetContentCellCenterOffset(int i) const;
    void Cells_SendOnMoveMessage();
    ICell* Cell(int i) const;
    void StartAlign(int index);
    Engine::Routine AlingProcess(int index);

    Engine::Ref<Engine::RectTransform> _content;
    float _spacing = 50;
    float _ignoreClickArea = 10;
    bool _isDragged = false;
    int _currentCellIndex = 0;
    int _indexAtBeginDrag = 0;
    int _undragCellIndex = 0;
    std::vector<std::pair<std::size_t, ScrolledHandler>> _onScrolled;
    std::size_t _nextHandlerId = 1;
    Engine::RoutineHandle _alingRoutine;
};

}  // namespace Client::Ui
