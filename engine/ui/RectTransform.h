#pragma once
// An interface element's rectangle, laid out inside its parent's. The anchors are fractions of the
// parent rectangle (equal anchors: a point, else a stretched box), the pivot is the fraction of this
// rectangle that sits at the anchored position, and sizeDelta is the size beyond the anchor box.
//
// One owner per value: under a parent RectTransform, the RectTransform owns the x and y of its
// object's local position (derived from anchors, pivot and anchoredPosition, written at once and at
// every layout); the Transform keeps z, rotation and scale. Writing the local x or y directly is
// undone by the next layout: move elements through anchoredPosition. Without a RectTransform on the
// parent the element is a layout root and its Transform is left alone (a screen-space canvas places
// its own root).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/IScreenElement.h"
#include "engine/ui/Rect.h"

namespace Engine {

class Canvas;

class RectTransform : public Component, public IScreenElement {
public:
    Vec2 anchorMin() const { return _anchorMin; }
    void anchorMin(Vec2 v);
    Vec2 anchorMax() const { return _anchorMax; }
    void anchorMax(Vec2 v);
    Vec2 pivot() const { return _pivot; }
    void pivot(Vec2 v);
    Vec2 sizeDelta() const { return _sizeDelta; }
    void sizeDelta(Vec2 v);
    // Of the pivot, from the anchors' reference point in the parent rectangle.
    Vec2 anchoredPosition() const { return _anchoredPosition; }
    void anchoredPosition(Vec2 v);

    // In this element's local space (origin at the pivot), canvas units.
    Rect rect() const;
    // The same, given the parent's rectangle (null for a layout root), for walks down the tree.
    Rect RectWithin(const Rect* parentRect) const;
    // The RectTransform on the parent object, or null for a layout root.
    RectTransform* parentRectTransform() const;
    // The root canvas this element belongs to (on this object or above), or null.
    Canvas* canvas() const;
    // Lower-left, upper-left, upper-right, lower-right, in world space.
    void GetWorldCorners(Vec3 (&corners)[4]) const;
    bool ScreenCenter(Vec2& out) const override;

    // Brings this element's local position and those of the elements below it (layout groups
    // included) up to date.
    void Layout();

    void Reflect(Reflector& r) override;

protected:
    void OnActivate() override { Layout(); }

private:
    friend class HorizontalLayoutGroup;
    Vec2 SizeWithin(const Rect* parent) const;
    // The parent's rectangle in its local space; false for a layout root.
    bool ParentRect(Rect& out) const;
    static void LayoutTree(SceneObject& object, const Rect* parent);

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _sizeDelta{100, 100};
    Vec2 _anchoredPosition;
};

}  // namespace Engine
