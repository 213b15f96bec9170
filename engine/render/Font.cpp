/*
 * Bakes a range of TrueType glyphs into one RGBA atlas and turns UTF-8 text into positioned,
 * textured quads. Until a Load succeeds, each character uses a placeholder box drawn from a single
 * white texel, so measuring and layout work without a font. Glyph metrics are in pixels at the
 * bake height, while ascent and line height are fractions of the font size, so the two are scaled
 * differently. Layout works with y up and appends to the caller's list without clearing it.
 */
#include "engine/render/Font.h"

#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "engine/content/ContentError.h"

namespace Engine {

namespace {

// Decodes one UTF-8 sequence at `i`; malformed bytes come out as '?'.
unsigned NextCodepoint(std::string_view s, std::size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return '?';
    // The mask keeps the lead byte's payload bits. For C3 A9, extra is 1, the mask 0x1F leaves 3,
    // and the loop gives 3 * 64 + 0x29 = 233.
    unsigned cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so it starts the next sequence; the lead byte
        // already was, so callers' loops still advance.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

}  // namespace

Font::Font() {
    _atlas.Resize(1, 1);
    _atlas.rgba = {255, 255, 255, 255};
    // Placeholder boxes: most of an em high, a little narrower, sampling the white texel.
    _box = {0, 0, 1, 1, 0.05f * kBakeHeight, -0.7f * kBakeHeight, 0.6f * kBakeHeight};
}

Font::~Font() = default;

bool Font::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (!in.good() && data.empty()) {
        error = ContentError(file.string(), "", "a TrueType font file (cannot be read)").what();
        return false;
    }
    if (!stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        error = ContentError(file.string(), "", "a TrueType font file").what();
        return false;
    }
    std::vector<unsigned char> alpha(kAtlasSize * kAtlasSize);
    std::vector<stbtt_bakedchar> baked(kCount);
    if (stbtt_BakeFontBitmap(data.data(), 0, kBakeHeight, alpha.data(), kAtlasSize, kAtlasSize, kFirst, kCount,
                             baked.data()) == 0) {
        error = ContentError(file.string(), "", "a font whose glyphs fit the atlas").what();
        return false;
    }
    // Members change only from here on, so a failed Load leaves the previous font or placeholder
    // in use.
    _atlas.Resize(kAtlasSize, kAtlasSize);
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        _atlas.rgba[i * 4 + 0] = _atlas.rgba[i * 4 + 1] = _atlas.rgba[i * 4 + 2] = 255;
        _atlas.rgba[i * 4 + 3] = alpha[i];
    }
    // Glyphs are stored in code order from kFirst, which GlyphFor relies on for its index.
    _glyphs.clear();
    for (const stbtt_bakedchar& b : baked)
        _glyphs.push_back({float(b.x0), float(b.y0), float(b.x1), float(b.y1), b.xoff, b.yoff, b.xadvance});
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Dividing by the bake height gives metrics per unit of font size. An ascent of 800, descent
    // of -200 and gap of 100 become an ascent of 0.8 and a line height of 1.1.
    float scale = stbtt_ScaleForPixelHeight(&info, kBakeHeight) / kBakeHeight;
    _ascent = ascent * scale;
    _lineHeight = (ascent - descent + gap) * scale;
    _loaded = true;
    return true;
}

const Font::Glyph& Font::GlyphFor(unsigned cp) const {
    if (!_loaded) return _box;
    // Characters outside the baked range borrow the glyph of '?'. The returned reference lasts
    // until the next Load refills the list.
    if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
    return _glyphs[cp - kFirst];
}

float Font::LineWidth(std::string_view line, float size) const {
    float s = size / kBakeHeight, w = 0;
    for (std::size_t i = 0; i < line.size();) w += GlyphFor(NextCodepoint(line, i)).advance * s;
    return w;
}

void Font::Layout(std::string_view text, float size, const Rect& rect, Vec2 align, std::vector<Quad>& out) const {
    if (text.empty() || size <= 0) return;
    int lines = 1;
    // A trailing newline counts as one more, empty line and shifts the block accordingly.
    for (char c : text) lines += c == '\n';
    float s = size / kBakeHeight;
    float blockHeight = lines * _lineHeight * size;
    // An align.y of 1 puts the block at the top and 0 at the bottom. With height 100, block 40 and
    // align 0.5, the top is 70 above rect.y.
    float blockTop = rect.y + rect.height - (rect.height - blockHeight) * (1 - align.y);
    float atlasW = static_cast<float>(_atlas.width), atlasH = static_cast<float>(_atlas.height);
    std::size_t start = 0;
    for (int line = 0; line < lines; ++line) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view l = text.substr(start, end - start);
        float x = rect.x + (rect.width - LineWidth(l, size)) * align.x;
        float baseline = blockTop - _ascent * size - line * _lineHeight * size;
        for (std::size_t i = 0; i < l.size();) {
            unsigned cp = NextCodepoint(l, i);
            const Glyph& g = GlyphFor(cp);
            if (cp != ' ') {
                Quad q;
                // Baked offsets run downwards from the baseline, so a negative yoff raises the top
                // here.
                float top = baseline - g.yoff * s;
                // The placeholder's atlas box is one texel, so its size comes from the font size:
                // at 20 it is 14 high and 10 wide within an advance of 12.
                float h = _loaded ? (g.y1 - g.y0) * s : 0.7f * size;
                float w = _loaded ? (g.x1 - g.x0) * s : 0.5f * size;
                q.min = {x + g.xoff * s, top - h};
                q.max = {q.min.x + w, top};
                // The smaller v is the glyph's top row in the atlas while q.min is its bottom
                // edge, so v runs against y.
                q.uvMin = {g.x0 / atlasW, g.y0 / atlasH};
                q.uvMax = {g.x1 / atlasW, g.y1 / atlasH};
                out.push_back(q);
            }
            x += g.advance * s;
        }
        // After the last line this may pass the end of the text, but the loop stops before using
        // it.
        start = end + 1;
    }
}

}  // namespace Engine
