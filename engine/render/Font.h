#pragma once
// A TrueType font baked once into a glyph atlas (printable ASCII and Latin-1), laying text out into
// textured quads. A font that cannot be loaded lays text out as solid boxes, so text stays visible.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/PixelImage.h"
#include "engine/ui/Rect.h"

namespace Engine {

class Font {
public:
    struct Quad {
        Vec2 min, max;      // y up
        Vec2 uvMin, uvMax;  // uvMin at the top-left of the glyph in the atlas
    };

    Font();
    ~Font();

    // False with `error` (a content error naming the file) when the file cannot be read as a font.
    bool Load(const std::filesystem::path& file, std::string& error);
    bool loaded() const { return _loaded; }
    // White glyphs in the alpha channel; a white square when no font is loaded.
    const PixelImage& atlas() const { return _atlas; }

    // Lays UTF-8 text out inside `rect` (lines split at '\n', no wrapping), `size` units from the
    // top of the tallest letters to the bottom of the lowest, placed by `align` (0..1 on each axis,
    // (0, 0) lower-left). Appends to `out`.
    void Layout(std::string_view text, float size, const Rect& rect, Vec2 align, std::vector<Quad>& out) const;
    // Width of one line of text at `size`.
    float LineWidth(std::string_view line, float size) const;

private:
    struct Glyph {
        float x0, y0, x1, y1;  // atlas pixels
        float xoff, yoff, advance;
    };
    const Glyph& GlyphFor(unsigned codepoint) const;

    static constexpr int kFirst = 32, kCount = 224, kAtlasSize = 512;
    static constexpr float kBakeHeight = 48;
    bool _loaded = false;
    PixelImage _atlas;
    std::vector<Glyph> _glyphs;
    Glyph _box{};
    float _ascent = 0.8f, _lineHeight = 1.2f;  // per unit of size
};

}  // namespace Engine
