/*
 * Turns the command line into an AppOptions in stages. CLI11 parses the flags and checks each
 * value on its own, then values that need more than a plain assignment are moved over, and flags
 * that do not work together are refused last. No result means go on, 0 means help was shown, and 2
 * means bad flags. Absent flags leave the defaults of AppOptions, which the last checks rely on.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <regex>

namespace Spellkeep {

namespace {
// The ranges of CLI11 let NaN through (every comparison with it is false): every number flag of a
// floating-point type takes this check first.
const CLI::Validator kFinite(
    [](std::string& text) {
        double v = 0;
        // An empty string means the value passed; "abc", "nan" and "inf" all get the message
        // instead.
        if (!CLI::detail::lexical_cast(text, v) || !std::isfinite(v)) return "a finite number expected, got " + text;
        return std::string();
    },
    "FINITE");
}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, AppOptions& o) {
    CLI::App cli{"Spellkeep: defend the castle with element magic."};
    // A flag given twice takes its last value, so wrappers can put defaults first.
    cli.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // Options copy the defaults when they are added, so the policy above has to be set before the
    // first one.
    cli.add_flag("--headless", o.headless, "run without a window at a fixed frame time");
    cli.add_option("--scene", o.scene, "scene to load first (default: the game's first scene)");
    cli.add_option("--frames", o.frames, "number of frames to run")->check(CLI::Range(0, 1000000000));
    auto* dtOpt = cli.add_option("--dt", o.dt, "frame time in seconds (default 1/60; a window steps at it only when given)")
                      ->check(kFinite)->check(CLI::Range(1e-4, 1.0));
    // A local, because the field is optional: it is filled only when the flag was given, so --seed
    // 0 differs from no seed.
    std::uint64_t seed = 0;
    auto* seedOpt = cli.add_option("--seed", seed, "random seed");
    cli.add_option("--data-dir", o.dataDir, "folder of saved progress (default: the XDG data folder)");
    cli.add_option("--content", o.contentDir, "content folder (default: the project's content/)")
        ->check(CLI::ExistingDirectory);
    std::string screen;
    cli.add_option("--screen", screen, "screen size WxH in pixels (default 1080x1920)");
    cli.add_option("--input", o.inputFile, "input script (JSON) for a headless run")->check(CLI::ExistingFile);
    cli.add_option("--dump-state", o.dumpStateFile, "write the game state as JSON at exit");
    cli.add_option("--screenshot", o.screenshotFile, "write what the window shows to a PNG at the end");
    cli.add_flag("--autoplay", o.autoplay, "let the built-in player play");
    cli.add_flag("--bake-navmesh", o.bakeNavMesh,
                 "build the navigation mesh of every scene and write it next to the scene, then exit");
    cli.add_option("--seconds", o.seconds, "end the run after S seconds of game time (a pause does not count)")
        ->check(kFinite)->check(CLI::Range(0.0, 1e7));
    cli.add_option("--audio-wav", o.audioWavFile, "write the mixed sound of the run to a WAV file at exit");
    cli.add_option("--autoplay-skill", o.autoplaySkill, "the built-in player's skill, 0 (idle) to 1 (good; default)")
        ->check(kFinite)->check(CLI::Range(0.0, 1.0));
    cli.add_option("--autoplay-levels", o.autoplayLevels, "quit once the built-in player has finished N levels")
        ->check(CLI::Range(0, 1000000));
    cli.add_option("--report", o.reportFile, "write the built-in player's level report as JSON at exit");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help arrives as an exception too; exit prints the text and returns 0 for
        // it.
        int code = cli.exit(e);
        return code == 0 ? 0 : 2;  // one status for every kind of bad flag
    }
    if (*seedOpt) o.seed = seed;
    o.fixedDt = dtOpt->count() > 0;
    if (!screen.empty()) {
        std::smatch m;
        static const std::regex re("^([0-9]{1,5})x([0-9]{1,5})$");
        // Five digits at most keep std::stoi within range. 8x1920 matches the pattern but fails
        // the minimum of 16.
        if (!std::regex_match(screen, m, re) || std::stoi(m[1]) < 16 || std::stoi(m[2]) < 16) {
            std::fprintf(stderr, "--screen: expected WxH with sizes of at least 16 pixels, e.g. 1080x1920, got \"%s\"\n",
                         screen.c_str());
            return 2;
        }
        o.screenWidth = std::stoi(m[1]);
        o.screenHeight = std::stoi(m[2]);
        o.screenGiven = true;
    }
    if ((!o.reportFile.empty() || o.autoplayLevels > 0) && !o.autoplay) {
        std::fprintf(stderr, "--report and --autoplay-levels need --autoplay\n");
        return 2;
    }
    // Without a window to close, something else must end the run. The range checks refuse negative
    // values, so a negative one means the flag is absent. Baking is exempt because it returns
    // before the frame loop.
    if (o.headless && o.frames < 0 && o.inputFile.empty() && o.seconds < 0 && !o.bakeNavMesh) {
        std::fprintf(stderr, "--headless needs --frames N, --seconds S or an --input script\n");
        return 2;
    }
    return std::nullopt;
}

}  // namespace Spellkeep
