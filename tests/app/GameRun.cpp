// g++ 12 reports a false out-of-bounds access inside the JSON library when comparing and building
// JSON values here.
#pragma GCC diagnostic ignored "-Warray-bounds"
#include "GameRun.h"

#include <gtest/gtest.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/store/KeyValueStore.h"

namespace {
// Together with the process id, this count gives each runner in the process its own folder: the
// first name ends in 0, the next in 1.
int gRunners = 0;
}

GameRunner::GameRunner() {
    _dir = (std::filesystem::temp_directory_path() /
            ("sk-run-" + std::to_string(::getpid()) + "-" + std::to_string(gRunners++)))
               .string();
    // Process ids get reused, so a folder of this name may be left from an earlier test process
    // that ended before its destructor ran.
    std::filesystem::remove_all(_dir);
    std::filesystem::create_directories(_dir);
    _data = _dir + "/data";
}

GameRunner::~GameRunner() { std::filesystem::remove_all(_dir); }

GameRun GameRunner::Run(const std::string& flags, const std::string& script) const {
    std::string cmd = std::string(SPELLKEEP_BINARY) + " --headless --data-dir " + _data + " --dump-state " + _dir +
                      "/state.json " + flags;
    if (!script.empty()) {
        std::ofstream(_dir + "/script.json") << script;
        cmd += " --input " + _dir + "/script.json";
    }
    // Without this, a run that ends before writing its dump would hand back the state of the
    // runner's previous run; this way state stays null.
    std::filesystem::remove(_dir + "/state.json");
    GameRun r;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    std::array<char, 8192> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::ifstream in(_dir + "/state.json");
    // With exceptions off, a dump that is cut short gives a discarded value instead of throwing.
    if (in) r.state = nlohmann::json::parse(in, nullptr, false);
    return r;
}

void Save(const GameRunner& game, const std::string& key, int value) {
    auto store = Engine::KeyValueStore::Open(game.dataDir());
    store->SetInt(key, value);
    // ASSERT_TRUE returns from the function it stands in, so Save has to return void.
    ASSERT_TRUE(store->Flush());
}
void Save(const GameRunner& game, const std::string& key, const std::string& value) {
    auto store = Engine::KeyValueStore::Open(game.dataDir());
    store->SetString(key, value);
    ASSERT_TRUE(store->Flush());
}
