/*
 * Stores navigation tile data on disk with a hash of its input, and reads it back. The reader
 * checks size, signature, version and data length before it changes the result, so a failed read
 * leaves the caller's bake as it was. It does not compare the hash with the current geometry; that
 * is left to the caller.
 */
#include "engine/navigation/NavMeshBake.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/content/Content.h"

namespace Engine {

namespace {
constexpr char kMagic[8] = {'S', 'K', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderSize = 8 + 4 + 4 + 8;
constexpr std::uint32_t kMaxData = 64u << 20;  // far above any level's mesh

// Starts at the highest byte, so the result does not depend on the machine's byte order: 01 02 00
// 00 gives 2 * 256 + 1 = 513. At most 8 bytes fit.
std::uint64_t ReadLittle(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}
void WriteLittle(std::vector<unsigned char>& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
}  // namespace

bool NavMeshBake::Read(const std::filesystem::path& file, NavMeshBake& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    const auto size = std::filesystem::file_size(file, ec);
    // Bounding the size first limits what is read into memory and makes the fixed header offsets
    // below valid.
    if (ec || size < kHeaderSize || size > kHeaderSize + kMaxData) return false;
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != size || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;
    if (ReadLittle(&bytes[8], 4) != kVersion) return false;
    const std::uint64_t dataSize = ReadLittle(&bytes[12], 4);
    // An exact match rejects both a cut-off file and one with extra bytes at its end.
    if (dataSize != size - kHeaderSize || dataSize == 0) return false;
    out.inputHash = ReadLittle(&bytes[16], 8);
    out.tileData.assign(bytes.begin() + kHeaderSize, bytes.end());
    return true;
}

bool NavMeshBake::Write(const std::filesystem::path& file) const {
    // Refuses what Read would reject, so an unusable bake never replaces a good one.
    if (tileData.empty() || tileData.size() > kMaxData) return false;
    std::vector<unsigned char> bytes(kMagic, kMagic + sizeof kMagic);
    WriteLittle(bytes, kVersion, 4);
    WriteLittle(bytes, tileData.size(), 4);
    WriteLittle(bytes, inputHash, 8);
    bytes.insert(bytes.end(), tileData.begin(), tileData.end());
    std::filesystem::path aside = file;
    aside += ".tmp";
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The stream keeps earlier errors, so this also catches a failed open or write. The block
        // closes the file before the rename.
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(aside, file, ec);
    if (!ec) return true;
    std::filesystem::remove(aside, ec);
    return false;
}

std::filesystem::path NavMeshBake::PathFor(const std::string& sceneName) {
    return Content::Root() / "scenes" / (sceneName + ".navmesh");
}

}  // namespace Engine
