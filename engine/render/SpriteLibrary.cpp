/*
 * Finds a sprite's pixels by name, from an image or from described shapes, and keeps one GL
 * texture for each name asked for. The static loading methods make no GL calls, so they work
 * without a context; Texture builds on them and uploads the result. The destructor leaves the
 * textures alone, so Release has to run while the context is still current.
 */
#include "engine/render/SpriteLibrary.h"

#include <filesystem>
#include <string_view>
#include <unordered_map>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/PngImage.h"
#include "engine/render/SpriteDescription.h"

namespace Engine {

struct SpriteLibrary::Impl {
    struct Entry {
        unsigned texture = 0;
        bool placeholder = false;
    };
    // Keyed by name; a string_view lookup would need a transparent hash, the names are short.
    std::unordered_map<std::string, Entry> entries;
    // Made at the first request for the empty name and kept outside entries, so IsPlaceholder("")
    // is false.
    unsigned white = 0;
};

SpriteLibrary::SpriteLibrary() : _impl(std::make_unique<Impl>()) {}
SpriteLibrary::~SpriteLibrary() = default;

bool SpriteLibrary::LoadPixels(const std::string& name, PixelImage& out, std::string& error) {
    const std::filesystem::path root = Content::Root();
    const std::string png = "sprites/" + name + ".png", json = "assets/sprites/" + name + ".json";
    // The name is pasted into both paths, so ".." is refused anywhere in it, even inside "a..b".
    // The ContentError is built only for its text and is not thrown.
    if (name.empty() || name.find("..") != std::string::npos) {
        error = ContentError(png, "", "a sprite name such as \"icons/ice\", got \"" + name + "\"").what();
        return false;
    }
    // Anything at the image's name (a link, a folder, a pipe) is the sprite's image, read under the
    // content rules; only a name that is not there at all falls through to the shapes.
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and is reported
    // as a bad image instead of quietly giving way to the shapes.
    if (std::filesystem::symlink_status(root / png, ec).type() != std::filesystem::file_type::not_found) {
        std::string bytes, reason;
        try {
            bytes = Content::ReadFile(png);
        } catch (const ContentError& e) {
            error = e.what();
            return false;
        }
        if (!Png::Decode(bytes, out, reason)) {
            error = ContentError(png, "", "a PNG image of at most " + std::to_string(Png::kMaxSide) + "x" +
                                              std::to_string(Png::kMaxSide) + " pixels (" + reason + ")").what();
            return false;
        }
        return true;
    }
    if (std::filesystem::is_regular_file(root / json, ec)) {
        try {
            Content::LoadAsset<SpriteDescription>(json)->Rasterize(out);
            return true;
        } catch (const ContentError& e) {
            error = e.what();
            return false;
        }
    }
    error = ContentError(png, "", "a sprite image, or its shapes in " + json + " (neither file exists)").what();
    return false;
}

bool SpriteLibrary::LoadPixelsOrPlaceholder(const std::string& name, PixelImage& out) {
    std::string error;
    if (LoadPixels(name, out, error)) return true;
    Log::Error(error);
    Placeholder(out);
    return false;
}

void SpriteLibrary::Placeholder(PixelImage& out) {
    constexpr int kSize = 16, kCell = 4;
    out.Resize(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Cells are 4 pixels wide, so pixel (5, 2) gives 1 + 0 = 1, odd and black, while (5,
            // 6) gives 1 + 1 = 2, even and magenta.
            bool magenta = ((x / kCell) + (y / kCell)) % 2 == 0;
            unsigned char* p = &out.rgba[(static_cast<std::size_t>(y) * kSize + x) * 4];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
}

unsigned SpriteLibrary::Texture(const std::string& name) {
    if (name.empty()) {
        if (!_impl->white) {
            PixelImage w;
            w.Resize(1, 1);
            w.rgba = {255, 255, 255, 255};
            _impl->white = UploadTexture(w, true);
        }
        return _impl->white;
    }
    auto it = _impl->entries.find(name);
    if (it != _impl->entries.end()) return it->second.texture;
    PixelImage img;
    Impl::Entry entry;
    // A failed load is stored like a good one, so the files are not tried and the error is not
    // logged again until Release clears the map.
    entry.placeholder = !LoadPixelsOrPlaceholder(name, img);
    entry.texture = UploadTexture(img, true);
    _impl->entries.emplace(name, entry);
    return entry.texture;
}

// Answers only for names that Texture has already loaded; for others it returns false without
// looking at the files.
bool SpriteLibrary::IsPlaceholder(const std::string& name) const {
    auto it = _impl->entries.find(name);
    return it != _impl->entries.end() && it->second.placeholder;
}

// Texture ids handed out earlier are dead after this. A later Texture call loads the sprite again
// from its file.
void SpriteLibrary::Release() {
    for (auto& [name, e] : _impl->entries) glDeleteTextures(1, &e.texture);
    _impl->entries.clear();
    if (_impl->white) glDeleteTextures(1, &_impl->white);
    _impl->white = 0;
}

}  // namespace Engine
