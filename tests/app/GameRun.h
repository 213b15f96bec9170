#pragma once
// Runs the game binary headless with flags, an optional input script and a state dump, for tests
// that drive the game through its real interface.
#include <nlohmann/json.hpp>
#include <string>

struct GameRun {
    int status = -1;
    std::string out;        // stdout and stderr together
    nlohmann::json state;   // the state dump, when asked for and written
};

class GameRunner {
public:
    GameRunner();
    ~GameRunner();
    // A fresh data folder for this runner; shared by its runs (progress carries over).
    const std::string& dataDir() const { return _data; }
    GameRun Run(const std::string& flags, const std::string& script = "") const;

private:
    std::string _dir, _data;
};

// Saved data written the way the game writes it, into the runner's data folder before a run.
void Save(const GameRunner& game, const std::string& key, int value);
void Save(const GameRunner& game, const std::string& key, const std::string& value);
