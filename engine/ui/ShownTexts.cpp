/*
 * Gathers the visible texts by walking the root canvases in drawing order and, within each, the
 * object tree parent first. The output list stands for what has been drawn so far: a full-screen
 * backdrop empties it, so only later texts survive. The result is therefore right only while both
 * walks follow the drawing order.
 */
#include "engine/ui/ShownTexts.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {
// Screen point of a point in the text's local space; false behind the camera.
bool ToScreen(const Canvas& canvas, const Mat4& toWorld, Vec2 local, Vec2& out) {
    Vec3 w = toWorld.MultiplyPoint3x4({local.x, local.y, 0});
    if (canvas.renderMode() == CanvasRenderMode::ScreenSpace) {
        out = {w.x, w.y};
        return true;
    }
    const Camera* camera = canvas.eventCamera();
    if (!camera) return false;
    Vec3 s = camera->WorldToScreenPoint(w);
    if (s.z <= 0) return false;
    out = {s.x, s.y};
    return true;
}

// A plain opaque image over the whole screen (a screen's backdrop) hides all drawn before it.
bool CoversTheScreen(const Canvas& canvas, const Image& image, const RectTransform& rt, Vec2 screen) {
    // A sprite may have see-through pixels and a filled image may leave part of its box bare, so
    // neither counts as a backdrop.
    if (!image.isActive() || image.color().a < 1 || !image.sprite().empty() || image.imageType() != ImageType::Simple ||
        canvas.renderMode() != CanvasRenderMode::ScreenSpace)
        return false;
    Vec3 c[4];
    rt.GetWorldCorners(c);
    // Corners 0 and 2 are diagonal opposites; min and max keep the test working when a negative
    // scale swaps them. On a 1080 x 1920 screen, (-10, 0) to (1090, 1920) covers, while a left
    // edge at 1 does not.
    return std::min(c[0].x, c[2].x) <= 0 && std::min(c[0].y, c[2].y) <= 0 && std::max(c[0].x, c[2].x) >= screen.x &&
           std::max(c[0].y, c[2].y) >= screen.y;
}

void Collect(const Canvas& canvas, const SceneObject& o, Vec2 screen, std::vector<ShownText>& out) {
    if (!o.activeInHierarchy()) return;
    const Text* text = o.GetComponent<Text>();
    const RectTransform* rt = o.GetComponent<RectTransform>();
    // Runs before this object's own text is added, so a text on the backdrop's object or below it
    // is kept.
    if (const Image* image = o.GetComponent<Image>(); image && rt && CoversTheScreen(canvas, *image, *rt, screen)) out.clear();
    if (text && rt && text->isActive() && !text->text().empty() && text->color().a > 0) {
        const Mat4 m = o.transform()->localToWorldMatrix();
        const Rect r = rt->rect();
        Vec2 corners[4], top, bottom;
        const Vec2 local[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
        bool seen = true;
        // One corner that cannot be projected drops the whole text, since a box from the remaining
        // corners would be wrong.
        for (int i = 0; i < 4; ++i) seen = seen && ToScreen(canvas, m, local[i], corners[i]);
        // Two points one font size apart are projected and their distance measured, so scale,
        // turning and perspective all count: size 32 gives offsets of +16 and -16, and at a scale
        // of 2 the result is 64 pixels.
        const float half = static_cast<float>(text->fontSize()) * 0.5f;
        const Vec2 c = r.center();
        seen = seen && ToScreen(canvas, m, {c.x, c.y + half}, top) && ToScreen(canvas, m, {c.x, c.y - half}, bottom);
        if (seen) {
            float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
            for (const Vec2& p : corners) {
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            }
            out.push_back({o.path(), text, std::hypot(top.x - bottom.x, top.y - bottom.y), {x0, y0, x1 - x0, y1 - y0}});
        }
    }
    for (const auto& child : o.children()) Collect(canvas, *child, screen, out);
}
}  // namespace

void CollectShownTexts(const World& world, std::vector<ShownText>& out) {
    out.clear();
    const CanvasSystem* canvases = world.FindSystem<CanvasSystem>();
    if (!canvases) return;
    // As the renderer draws them: world-space canvases in the scene, then screen-space ones by sort order.
    std::vector<const Canvas*> order;
    // Nested canvases are left out because the walk from their root already reaches them; listing
    // them would collect their texts twice.
    for (const Canvas* c : canvases->canvases())
        if (c->isActive() && c->isRootCanvas() && c->sceneObject()) order.push_back(c);
    std::stable_sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) {
        const bool aScreen = a->renderMode() == CanvasRenderMode::ScreenSpace, bScreen = b->renderMode() == CanvasRenderMode::ScreenSpace;
        if (aScreen != bScreen) return bScreen;
        // Two world-space canvases compare equal, so the stable sort keeps their listed order.
        // World A, screen 5, world B, screen 1 becomes A, B, screen 1, screen 5.
        return aScreen && a->sortOrder() < b->sortOrder();
    });
    for (const Canvas* c : order) Collect(*c, *c->sceneObject(), world.screenSize(), out);
}

}  // namespace Engine
