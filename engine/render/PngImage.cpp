#include "engine/render/PngImage.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <stb_image_write.h>

namespace {

// The decoder's own allowance, set from the header and the file's size before each decode: no
// allocation may exceed what the image and its file need, so a stream that inflates far past its
// image (a zip bomb behind a small header) fails instead of taking the memory.
thread_local std::size_t gAllowance = 0;

void* CappedMalloc(std::size_t size) { return size <= gAllowance ? std::malloc(size) : nullptr; }
void* CappedRealloc(void* p, std::size_t size) { return size <= gAllowance ? std::realloc(p, size) : nullptr; }

}  // namespace

// A private copy of the decoder, PNG only, with the allowance above; the library's shared copy keeps
// its defaults for the debug interface. Its code is not ours to keep warning-free.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_MALLOC(size) CappedMalloc(size)
#define STBI_REALLOC(p, size) CappedRealloc(p, size)
#define STBI_FREE(p) std::free(p)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace Engine::Png {

namespace {

std::uint32_t BigEndian32(std::string_view b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 8 | std::uint8_t(b[at + 3]);
}

// The file without its empty data chunks: they hold nothing, and the decoder copies from a null
// buffer on one that comes first. `bytes` itself when there are none.
std::string_view WithoutEmptyDataChunks(std::string_view bytes, std::string& storage) {
    // Each chunk: length and type, the data, a check value; the decoder reads a chunk once its
    // length and type are there, even when the file ends before its check value.
    constexpr std::size_t kSignature = 8, kHead = 8, kFrame = 12;
    auto empty = [&](std::size_t at) { return BigEndian32(bytes, at) == 0 && bytes.substr(at + 4, 4) == "IDAT"; };
    bool any = false;
    for (std::size_t at = kSignature; !any && at + kHead <= bytes.size(); at += kFrame + BigEndian32(bytes, at))
        any = empty(at);
    if (!any) return bytes;
    storage.assign(bytes.substr(0, kSignature));
    std::size_t at = kSignature;
    for (; at + kHead <= bytes.size(); at += kFrame + BigEndian32(bytes, at))
        if (!empty(at)) storage.append(bytes.substr(at, kFrame + BigEndian32(bytes, at)));
    return storage;
}

// The decoder leaves its reason unset on some failures (a broken compressed stream among them).
std::string FailureReason() {
    const char* why = stbi_failure_reason();
    return why ? why : "unreadable data";
}

}  // namespace

bool Decode(std::string_view file, PixelImage& out, std::string& reason) {
    std::string storage;
    const std::string_view bytes = WithoutEmptyDataChunks(file, storage);
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    // The decoder takes the length as an int; content files are far smaller than that anyway.
    const int length = bytes.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    gAllowance = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
        reason = "not a PNG file: " + FailureReason();
        return false;
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        reason = std::to_string(w) + "x" + std::to_string(h) + " pixels";
        return false;
    }
    // The pixels at 16 bits a channel with a filter byte a row, or the compressed stream gathered
    // from the file (its buffer doubles as it grows), whichever is larger.
    gAllowance = std::max(static_cast<std::size_t>(w) * h * 8 + h, 2 * bytes.size()) + 65536;
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    gAllowance = 0;
    if (!pixels) {
        reason = "a damaged image: " + FailureReason();
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    std::free(pixels);
    return true;
}

bool Encode(const PixelImage& image, std::string& bytes) {
    bytes.clear();
    if (image.width <= 0 || image.height <= 0) return false;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    return stbi_write_png_to_func(append, &bytes, image.width, image.height, 4, image.rgba.data(), image.width * 4) != 0;
}

}  // namespace Engine::Png
