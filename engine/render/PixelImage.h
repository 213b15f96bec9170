#pragma once
// An RGBA image in memory, 8 bits per channel, top row first (as PNG files and textures hold it).
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

struct PixelImage {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    void Resize(int w, int h) {
        width = w;
        height = h;
        rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    }
    // x right, y down from the top-left.
    Color At(int x, int y) const {
        const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
};

}  // namespace Engine
