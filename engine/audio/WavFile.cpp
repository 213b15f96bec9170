/*
 * Converts between float samples and mono 16-bit WAV files with a fixed 44-byte header. Write
 * builds the whole file in memory, byte by byte in little-endian order, and hands it over in one
 * call. Read accepts just that header layout and fills its outputs only after every check has
 * passed.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/core/FileOutput.h"

namespace Engine::WavFile {

namespace {
void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}
void Put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>(v >> 8);
}
// The top byte is widened to unsigned before the shift, since as an int it could run into the sign
// bit.
std::uint32_t Get32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t Get16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
}  // namespace

bool Write(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate, std::string& error) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 100 samples make 200 data bytes and a size
    // of 236.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second, at 2 bytes a sample: 88200 for 44100 Hz.
    Put32(out, static_cast<std::uint32_t>(sampleRate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (float s : samples) {
        // NaN and infinity become silence; the clamp keeps the rounded value within -32767..32767.
        float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767))));
    }
    if (!WriteFileReplacing(file, out, error)) {
        error = "cannot write the sound file: " + error;
        return false;
    }
    return true;
}

// A file that cannot be opened gives no bytes and fails the size check. Offsets are fixed, so a
// file with another chunk before "data" is refused.
bool Read(const std::filesystem::path& file, std::vector<float>& samples, int& sampleRate, std::string& error) {
    std::ifstream f(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 44 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVEfmt ", 8) != 0 ||
        Get16(p + 20) != 1 || Get16(p + 22) != 1 || Get16(p + 34) != 16 || std::memcmp(p + 36, "data", 4) != 0) {
        error = file.string() + " is not a 16-bit PCM mono sound file";
        return false;
    }
    sampleRate = static_cast<int>(Get32(p + 24));
    // A data size larger than the file is cut to the bytes present, and an odd last byte is
    // dropped.
    const std::size_t count = std::min<std::size_t>(Get32(p + 40), bytes.size() - 44) / 2;
    samples.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<float>(static_cast<std::int16_t>(Get16(p + 44 + 2 * i))) / 32767.0f;
    return true;
}

}  // namespace Engine::WavFile
