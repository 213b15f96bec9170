/*
 * Maps text anchors to fractions of a rectangle and registers the interface components under their
 * content names.
 */
#include "engine/ui/UiTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

// Relies on the enum listing rows of three from the top. MiddleRight is 5: 5 % 3 = 2 gives x = 1,
// and 5 / 3 = 1 gives y = 0.5.
Vec2 AnchorFraction(TextAnchor anchor) {
    int i = static_cast<int>(anchor);
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

void RegisterUiTypes() {
    auto& r = TypeRegistry::Instance();
    r.AddComponent<Canvas>("Canvas");
    r.AddComponent<RectTransform>("RectTransform");
    r.AddComponent<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    r.AddComponentBase<Graphic>("Graphic");
    r.AddComponent<Image>("Image");
    r.AddComponent<Text>("Text");
    r.AddComponent<Button>("Button");
    r.AddComponent<Camera>("Camera");
}

}  // namespace Engine
