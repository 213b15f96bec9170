/*
 * Saves and loads a scene's prebuilt navigation mesh as a fixed header followed by tile data. Read
 * fetches the bytes through Content and hands them to Parse, which checks the header, then the
 * size, then the tiles. After a false result from Read, an empty problem means there was no bake.
 */
#include "engine/navigation/NavMeshBake.h"

#include <cstring>
#include <system_error>

#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "engine/core/FileOutput.h"
#include "engine/navigation/NavMeshTileCheck.h"

namespace Engine {

namespace {
constexpr char kMagic[8] = {'S', 'K', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kVersion = 2;
// Magic at 0, version at 8, data size at 12, input hash at 16, data from 24; Parse reads at these
// offsets and Write must append in this order.
constexpr std::size_t kHeaderSize = 8 + 4 + 4 + 8;
// What the content folder lets a file be (32 MB), far above any level's mesh.
constexpr std::uint32_t kMaxData = (32u << 20) - kHeaderSize;

std::uint64_t ReadLittle(const char* p, int bytes) {
    std::uint64_t v = 0;
    // Goes from the highest byte down: bytes 10 01 (hex) give 1, then 0x110. The unsigned cast
    // stops bytes above 7F from sign-extending.
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}
void WriteLittle(std::string& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}
std::string RelativePathFor(const std::string& sceneName) { return "scenes/" + sceneName + ".navmesh"; }
}  // namespace

bool NavMeshBake::Read(const std::string& sceneName, NavMeshBake& out, std::string& problem) {
    problem.clear();
    std::error_code ec;
    // The link itself is examined, so a dangling link goes on to ReadFile instead of passing for a
    // missing bake.
    if (!std::filesystem::exists(std::filesystem::symlink_status(PathFor(sceneName), ec))) return false;
    std::string bytes;
    try {
        bytes = Content::ReadFile(RelativePathFor(sceneName));
    } catch (const ContentError& e) {
        problem = "expected " + e.expected();
        return false;
    }
    return Parse(bytes, out, problem);
}

bool NavMeshBake::Parse(std::string_view bytes, NavMeshBake& out, std::string& problem) {
    // The size test must come first: it keeps the reads below in bounds and the later subtraction
    // from wrapping.
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        problem = "not a navigation mesh bake";
        return false;
    }
    if (ReadLittle(&bytes[8], 4) != kVersion) {
        problem = "a bake of another format version";
        return false;
    }
    const std::uint64_t dataSize = ReadLittle(&bytes[12], 4);
    // A 100-byte file must state exactly 76.
    if (dataSize != bytes.size() - kHeaderSize || dataSize == 0) {
        problem = "cut short or with bytes after its data";
        return false;
    }
    NavMeshBake bake;
    bake.inputHash = ReadLittle(&bytes[16], 8);
    bake.tileData.assign(bytes.begin() + kHeaderSize, bytes.end());
    problem = NavMeshTileCheck::Problem(bake.tileData);
    if (!problem.empty()) {
        problem = "bad tile data: " + problem;
        return false;
    }
    // Assigned last, so a failed parse leaves the caller's bake untouched.
    out = std::move(bake);
    return true;
}

bool NavMeshBake::Write(const std::filesystem::path& file, std::string& error) const {
    // The cap also keeps the size within its four-byte field.
    if (tileData.empty() || tileData.size() > kMaxData) {
        error = "no mesh data, or more than a bake may hold";
        return false;
    }
    std::string bytes(kMagic, sizeof kMagic);
    WriteLittle(bytes, kVersion, 4);
    WriteLittle(bytes, tileData.size(), 4);
    WriteLittle(bytes, inputHash, 8);
    bytes.append(tileData.begin(), tileData.end());
    return WriteFileReplacing(file, bytes, error);
}

std::filesystem::path NavMeshBake::PathFor(const std::string& sceneName) {
    return Content::Root() / RelativePathFor(sceneName);
}

}  // namespace Engine
