#pragma once
// Sprites by name ("icons/ice"), loaded once from the content folder: content/sprites/<name>.png
// (read under the content rules, at most Png::kMaxSide a side), else the shapes of
// content/assets/sprites/<name>.json. A sprite that cannot be loaded is a content error naming the
// file, logged once, and draws as a magenta checker instead.
#include <memory>
#include <string>

#include "engine/render/PixelImage.h"

namespace Engine {

class SpriteLibrary {
public:
    SpriteLibrary();
    ~SpriteLibrary();

    // False with `error` (the content error's text) when neither file gives a sprite.
    static bool LoadPixels(const std::string& name, PixelImage& out, std::string& error);
    // The sprite, or (false) the placeholder after logging why the sprite could not be loaded.
    static bool LoadPixelsOrPlaceholder(const std::string& name, PixelImage& out);
    static void Placeholder(PixelImage& out);

    // The sprite's texture (needs a current OpenGL context); "" is plain white.
    unsigned Texture(const std::string& name);
    bool IsPlaceholder(const std::string& name) const;
    void Release();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
