#pragma once
// Command-line flags of the spellkeep executable.
#include <cstdint>
#include <optional>
#include <string>

namespace Spellkeep {

struct AppOptions {
    bool headless = false;
    std::string scene;         // empty: the game's first scene
    int frames = -1;           // headless: required; window: run until closed unless given
    double dt = 1.0 / 60.0;    // headless frame time in seconds
    bool fixedDt = false;      // --dt given: a window steps at dt too, so screenshots show a set game time
    std::optional<std::uint64_t> seed;
    std::string dataDir;       // empty: the XDG data folder for spellkeep
    std::string contentDir;    // empty: the project's content folder
    int screenWidth = 1080, screenHeight = 1920;
    bool screenGiven = false;  // --screen was on the command line
    std::string inputFile;
    std::string dumpStateFile;
    std::string screenshotFile;
    bool autoplay = false;
    bool bakeNavMesh = false;  // bake the navigation mesh of every scene, then exit
    double seconds = -1;       // ends the run after this much game time (negative: no limit)
    std::string audioWavFile;  // the mixed sound of the run, written at exit (no sound device then)
    double autoplaySkill = 1;  // 1 a good player, 0 an idle one
    int autoplayLevels = 0;    // quit after this many finished levels (0: no limit)
    std::string reportFile;    // the built-in player's level report (JSON)
};

// Parses argv. Returns an exit code when the process should end now (help, or bad flags with a
// message already printed), or nothing to go on.
std::optional<int> ParseOptions(int argc, char** argv, AppOptions& out);

}  // namespace Spellkeep
