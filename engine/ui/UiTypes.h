#pragma once
// The interface module's shared enums and its content registration.
#include <array>

#include "engine/content/Reflector.h"
#include "engine/core/Math.h"

namespace Engine {

// Screen space: laid out in canvas units scaled to the screen, drawn over everything, no camera.
// World space: placed by its transform in the scene and seen through a camera.
enum class CanvasRenderMode { ScreenSpace, WorldSpace };

// Which screen side a screen-space canvas keeps at its reference size.
// Width/Height keep that reference side; Expand keeps the whole reference area visible (the smaller
// scale), so a portrait layout stays whole on any window shape and edge-anchored elements move out
// to the edges.
enum class CanvasMatch { Width, Height, Expand };

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
// (0, 0) for the lower left, (1, 1) for the upper right.
Vec2 AnchorFraction(TextAnchor anchor);

enum class ImageType { Simple, Filled };

// Filled images: Horizontal grows from fill origin 0 = left or 1 = right; Vertical from 0 = bottom or
// 1 = top; Radial360 sweeps around the centre starting at 0 = bottom, 1 = right, 2 = top or 3 = left.
enum class ImageFillMethod { Horizontal, Vertical, Radial360 };

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

template <>
struct EnumNames<CanvasRenderMode> {
    static constexpr std::array<EnumEntry, 2> entries{{{"ScreenSpace", 0}, {"WorldSpace", 1}}};
};
template <>
struct EnumNames<CanvasMatch> {
    static constexpr std::array<EnumEntry, 3> entries{{{"Width", 0}, {"Height", 1}, {"Expand", 2}}};
};
template <>
struct EnumNames<TextAnchor> {
    static constexpr std::array<EnumEntry, 9> entries{{{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2},
                                                       {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                                                       {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}}};
};
template <>
struct EnumNames<ImageType> {
    static constexpr std::array<EnumEntry, 2> entries{{{"Simple", 0}, {"Filled", 1}}};
};
template <>
struct EnumNames<ImageFillMethod> {
    static constexpr std::array<EnumEntry, 3> entries{{{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}}};
};
template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::array<EnumEntry, 4> entries{{{"Skybox", 0}, {"SolidColor", 1}, {"Depth", 2}, {"Nothing", 3}}};
};

// Canvas, RectTransform, HorizontalLayoutGroup, Image, Text, Button, Camera and the Graphic base.
void RegisterUiTypes();

}  // namespace Engine
