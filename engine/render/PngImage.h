#pragma once
// PNG files in memory: sprite images from content are decoded under a size cap (their header is read
// first, so a small file claiming a huge image costs nothing), screenshots are encoded.
#include <string>
#include <string_view>

#include "engine/render/PixelImage.h"

namespace Engine::Png {

// The largest sprite image, a side: 4096 is the texture size phones reliably take, 32 times the
// sprites the game draws from shapes (128), and caps one decoded image at 16 M pixels (64 MB).
constexpr int kMaxSide = 4096;

// False with `reason` ("not a PNG file: ...", "4096x8192 pixels", "a damaged image: ...") when the
// bytes are no PNG file, claim more than kMaxSide a side, or are damaged.
bool Decode(std::string_view bytes, PixelImage& out, std::string& reason);

// The image (RGBA) as the bytes of a PNG file; false for an empty image.
bool Encode(const PixelImage& image, std::string& bytes);

}  // namespace Engine::Png
