#pragma once
// 16-bit PCM mono WAV files: what the mixer's capture writes and tests read back.
#include <filesystem>
#include <string>
#include <vector>

namespace Engine::WavFile {

// Samples in [-1, 1] (clipped). False with `error` when the file cannot be written.
bool Write(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate, std::string& error);
// False with `error` for anything but a 16-bit PCM mono file.
bool Read(const std::filesystem::path& file, std::vector<float>& samples, int& sampleRate, std::string& error);

}  // namespace Engine::WavFile
