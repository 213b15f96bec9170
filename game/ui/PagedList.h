#pragma once
// A list of buttons that may be longer than the screen: the rows (the children of this object with
// a ClickAction, in their order, except those named in _fixed) are stacked from the top of _area in
// one column, or _landscapeColumns while the canvas is landscape, and as many as fit make a page.
// Rows on other pages are hidden; the page buttons (clicks _previousClick and _nextClick) turn the
// pages and show, with the page label, only when there is more than one. The list places the rows
// itself, over their own anchors and positions: a row added to the content needs no place of its own.
#include <string>
#include <vector>

#include "engine/content/Reflector.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/ClickEvent.h"
#include "framework/OrderableEvent.h"

namespace Engine {
class RectTransform;
class SceneObject;
class Text;
}

namespace Client::Ui {

class PagedList : public Engine::Component {
public:
    int page() const { return _page; }
    int pages() const { return _pages; }
    int rowsPerPage() const { return _perPage; }
    // The rows in order, shown or not (`out` is cleared first).
    void Rows(std::vector<Engine::SceneObject*>& out) const;

    void Reflect(Engine::Reflector& r) override;
    std::string ValidateContent() const override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    // The screen may turn or be resized while the list is up.
    void OnUpdate() override { Arrange(); }

private:
    void OnClick(Tamsel::ClickEvent& click, Tamsel::CustomEvent::EventOptions& options);
    void Arrange();

    Engine::Ref<Engine::RectTransform> _area;
    std::vector<std::string> _fixed;
    float _rowWidth = 820, _rowHeight = 100, _spacing = 10, _columnSpacing = 40;
    int _landscapeColumns = 2;
    Engine::Ref<Engine::SceneObject> _previous, _next;
    Engine::Ref<Engine::Text> _pageLabel;
    std::string _previousClick, _nextClick;

    Tamsel::CustomEvent::OrderableEvent<Tamsel::ClickEvent>* _clickEvent = nullptr;
    int _page = 0, _pages = 1, _perPage = 1;
    std::vector<Engine::SceneObject*> _rows;  // reused by every arrangement
    int _labelled = -1;                        // the page and count the label shows, as page * 1000 + pages
};

}  // namespace Client::Ui
