/*
 * Turns the played levels' records into a JSON report and a printed table. Code outside the class
 * fills the records through levels(); the methods here read them and change nothing. ToJson and
 * PrintTable add up their totals afresh on each call, and both pass over a record whose result is
 * still empty, so they agree on what counts as a level. Write hands ToJson's text to the engine's
 * file writer.
 */
#include "app/PlayReport.h"

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/core/FileOutput.h"

namespace Spellkeep {

namespace {
using Json = nlohmann::ordered_json;

// Starts from an explicit object so that an empty map is written as {} and not as null.
Json Counts(const std::map<std::string, int>& m) {
    Json j = Json::object();
    for (auto& [k, v] : m) j[k] = v;
    return j;
}

int Sum(const std::map<std::string, int>& m) {
    int n = 0;
    for (auto& [k, v] : m) n += v;
    return n;
}
}  // namespace

int PlayReport::finished() const {
    int n = 0;
    for (auto& l : _levels) n += !l.result.empty();
    return n;
}

std::string PlayReport::ToJson() const {
    Json levels = Json::array();
    Json summary;
    int wins = 0, losses = 0, shots = 0, hits = 0, earned = 0, spent = 0, upgrades = 0;
    double time = 0;
    std::map<std::string, int> enemies, kills;
    for (auto& l : _levels) {
        if (l.result.empty()) continue;
        levels.push_back({{"level", l.level},
                          {"scene", l.scene},
                          {"result", l.result},
                          {"time", l.time},
                          {"castleHealth", l.castleHealth},
                          {"enemies", Counts(l.enemies)},
                          {"kills", Counts(l.kills)},
                          {"shots", l.shots},
                          {"hits", l.hits},
                          {"coinsEarned", l.coinsEarned},
                          {"coinsSpent", l.coinsSpent},
                          {"upgrades", l.upgrades},
                          {"carried", l.carried},
                          {"residentKb", l.residentKb},
                          {"coinsBanked", l.coinsBanked},
                          {"difficulty", l.difficulty}});
        (l.result == "win" ? wins : losses)++;
        shots += l.shots;
        hits += l.hits;
        earned += l.coinsEarned;
        spent += l.coinsSpent;
        upgrades += l.upgrades;
        time += l.time;
        for (auto& [k, v] : l.enemies) enemies[k] += v;
        for (auto& [k, v] : l.kills) kills[k] += v;
    }
    // A kept record adds one to either wins or losses, so their sum is the length of the levels
    // array. Any result other than "win" counts as a loss: records with "win", "lose" and "" give
    // levels 2, wins 1, losses 1.
    summary["levels"] = wins + losses;
    summary["wins"] = wins;
    summary["losses"] = losses;
    summary["time"] = time;
    summary["enemies"] = Counts(enemies);
    summary["kills"] = Counts(kills);
    summary["shots"] = shots;
    summary["hits"] = hits;
    summary["coinsEarned"] = earned;
    summary["coinsSpent"] = spent;
    summary["upgrades"] = upgrades;
    Json j;
    j["levels"] = levels;
    j["summary"] = summary;
    return j.dump(2);
}

long PlayReport::ResidentKb() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        // The first two numbers of statm are the total and the resident size, both in pages. If
        // they cannot both be read, 0 is reported.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    // Pages to kB: with 4096-byte pages, 2500 resident pages give 2500 * 4 = 10000.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool PlayReport::Write(const std::filesystem::path& file, std::string& error) const {
    return Engine::WriteFileReplacing(file, ToJson() + '\n', error);
}

void PlayReport::PrintTable(std::FILE* out) const {
    std::fprintf(out, "level scene    result  time  castle enemies kills shots hits coins+ coins- upgrades\n");
    int wins = 0, losses = 0;
    for (auto& l : _levels) {
        if (l.result.empty()) continue;
        (l.result == "win" ? wins : losses)++;
        // The widths are minimums, so a scene name longer than eight characters shifts the rest of
        // its row.
        std::fprintf(out, "%5d %-8s %-6s %6.1f %5.2f %7d %5d %5d %4d %6d %6d %8d\n", l.level, l.scene.c_str(),
                     l.result.c_str(), l.time, l.castleHealth, Sum(l.enemies), Sum(l.kills), l.shots, l.hits,
                     l.coinsEarned, l.coinsSpent, l.upgrades);
    }
    std::fprintf(out, "%d levels: %d won, %d lost\n", wins + losses, wins, losses);
}

}  // namespace Spellkeep
