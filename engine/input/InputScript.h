#pragma once
// Scripted input for headless runs: a JSON array of timed entries, each with one action.
//
//   [{"at": 2.0, "click": "lobby-screen/StartButton"},   press and release on the element's centre
//    {"at": 2.5, "click": [540, 300]},                    the same at a screen point
//    {"at": 3.0, "press": "game-screen"},                 press and keep holding (path or point)
//    {"at": 3.2, "move": [600, 300]},                     move the held or free pointer
//    {"at": 3.5, "release": true},
//    {"frame": 240, "drag": [-200, 0], "frames": 10},     press, move over 10 frames, release
//    {"at": 5.0, "key": "F3", "hold": 0.5},               hold a key (default: one frame)
//    {"at": 6.0, "focus": false},                         lose (false) or gain (true) focus
//    {"at": 9.0, "quit": true}]                           end the run
//
// "at" is game time in seconds; "frame" counts frames from 0 (the first frame). An entry runs in the
// first frame that reaches it; entries due in the same frame run in file order. Game time stands
// while the game is paused (time scale 0), so entries meant for a pause screen use "frame"; so does
// a key "hold", which is game time too (a click spreads over frames and works in a pause). A click presses in
// one frame and releases in the next, so pointer routing sees both. A drag starts at "from" (path
// or point) or where the pointer is, and releases in the frame of its last move. Points are screen
// pixels, x right, y up from the bottom-left; paths are scene paths from a root (World::Find) to an
// object with a screen element. The script only feeds the pointer: every click goes through the
// interface's own hit test.
//
// A malformed entry fails Parse; an element that is missing when its entry comes due fails the run:
// the error names the entry (index and text), is logged, and the world is asked to quit.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputEvent.h"

namespace Engine {

class InputScript : public InputDriver {
public:
    // Limits a script must keep, so that every script ends and stays small in memory: entries,
    // "frame", "at" (seconds), a drag's "frames", a key's "hold" (seconds), and the file's size.
    static constexpr std::size_t kMaxEntries = 100000;
    static constexpr std::uint64_t kMaxFrame = 2160000;  // ten hours at 60 frames a second
    static constexpr double kMaxTime = 36000;
    static constexpr int kMaxDragFrames = 100000;
    static constexpr double kMaxHold = 3600;
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

    // False, with error() naming the entry, when the text is not a well-formed script.
    bool Parse(const std::string& jsonText);
    bool Load(const std::filesystem::path& file);

    void Poll(World& world) override;

    bool failed() const { return !_error.empty(); }
    const std::string& error() const { return _error; }
    // Every entry has run and all the events it spreads over later frames are fed.
    bool finished() const;

private:
    enum class Action { Click, Press, Move, Release, Drag, Key, Focus, Quit };
    struct Target {
        bool given = false;
        std::string path;  // empty: `point`
        Vec2 point;
    };
    struct Entry {
        std::size_t index = 0;
        std::string text;
        bool byFrame = false;
        double at = 0;
        std::uint64_t frame = 0;
        Action action = Action::Quit;
        Target target;
        Vec2 delta;
        int frames = 10;
        std::string key;
        float hold = 0;  // 0: one frame
        bool flag = false;
        bool done = false;
    };
    // An event an entry spreads over later frames: fed in the first frame at or after `frame`
    // whose time has reached `time`. A drag is one step that makes its moves as their frames come
    // (move k of `moves` in frame `frame` + k, to `from` + `delta` * k / `moves`), then releases.
    struct Step {
        std::uint64_t frame;
        double time;
        InputEvent event;
        int moves = 0, moved = 0;
        Vec2 from{}, delta{};
    };

    void Run(Entry& e, World& world, std::uint64_t frame);
    bool Resolve(const Entry& e, const Target& t, World& world, Vec2& out);
    void Fail(const Entry& e, const std::string& problem, World& world);

    std::vector<Entry> _entries;
    std::vector<Step> _steps;
    std::string _error;
};

}  // namespace Engine
