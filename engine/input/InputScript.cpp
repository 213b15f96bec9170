/*
 * Plays a JSON list of timed pointer, key, focus and quit actions into the running world. Parse
 * checks the whole list up front, turning each object into an Entry or refusing the script with a
 * message. Poll first advances _steps, the moves and releases still owed by earlier entries, then
 * runs the entries that have come due, in array order. Run does an action's first part at once and
 * adds a Step for what must follow in later frames. Element paths are looked up when their entry
 * runs, and a failed lookup asks the world to quit.
 */
#include "engine/input/InputScript.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StrictJson.h"
#include "engine/core/World.h"
#include "engine/input/IScreenElement.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/input/InputTypes.h"

namespace Engine {

namespace {
using Json = nlohmann::json;

// A script is an array of flat objects; anything deeper is a mistake (and dumping deep JSON recurses).
constexpr int kMaxDepth = 8;
// Slack for rounding in the clock: an entry at 0.5 s already runs when the time reads 0.4999995.
constexpr double kTimeEpsilon = 1e-6;

// Thrown by the reading helpers and caught inside Parse, which turns it into _error.
struct Bad {
    std::string problem;
};

Json ParseStrict(const std::string& text) {
    Json doc;
    StrictJsonError e;
    if (ParseStrictJson(text, kMaxDepth, doc, e)) return doc;
    if (e.syntax)
        throw Bad{"malformed JSON at line " + std::to_string(e.line) + ", column " + std::to_string(e.column) + ": " +
                  e.problem};
    throw Bad{(e.pointer.empty() ? std::string() : e.pointer + ": ") + e.problem};
}

// Invalid UTF-8 is replaced rather than thrown on, since this text goes into error messages.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

double Number(const Json& j, const char* what) {
    if (!j.is_number()) throw Bad{std::string(what) + " must be a number"};
    double v = j.get<double>();
    if (!std::isfinite(v)) throw Bad{std::string(what) + " must be finite"};
    return v;
}

// A screen point [x, y] or an element path.
void ReadTarget(const Json& j, const char* what, bool allowPath, Vec2& point, std::string& path) {
    // A string fills path and leaves point alone; an array does the reverse. Refusing the empty
    // string matters because Resolve takes an empty path to mean that a point was given.
    if (allowPath && j.is_string()) {
        path = j.get<std::string>();
        if (path.empty()) throw Bad{std::string(what) + " names no element"};
        return;
    }
    if (!j.is_array() || j.size() != 2)
        throw Bad{std::string(what) + (allowPath ? " must be an element path or [x, y]" : " must be [x, y]")};
    point = {static_cast<float>(Number(j[0], what)), static_cast<float>(Number(j[1], what))};
}

InputEvent Event(InputEventType type, Vec2 position = {}, const std::string& key = {}) {
    InputEvent e;
    e.type = type;
    e.position = position;
    e.key = key;
    return e;
}
}  // namespace

bool InputScript::Load(const std::filesystem::path& file) {
    // Only a regular file of a sane size: a pipe would block and a device may never end.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        _error = "input script " + file.string() + ": not a regular file";
        return false;
    }
    // On an error file_size gives the largest possible value, so a file whose size cannot be read
    // is refused here too.
    if (std::filesystem::file_size(file, ec) > kMaxFileBytes) {
        _error = "input script " + file.string() + ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    if (!in) {
        _error = "input script " + file.string() + ": cannot be read";
        return false;
    }
    return Parse(ss.str());
}

bool InputScript::Parse(const std::string& jsonText) {
    // Clearing the steps as well drops moves and releases still owed by an earlier script.
    _entries.clear();
    _steps.clear();
    _error.clear();
    Json doc;
    try {
        doc = ParseStrict(jsonText);
    } catch (const Bad& b) {
        _error = "input script: " + b.problem;
        return false;
    }
    if (!doc.is_array()) {
        _error = "input script: an array of entries expected, got " + Dump(doc);
        return false;
    }
    if (doc.size() > kMaxEntries) {
        _error = "input script: at most " + std::to_string(kMaxEntries) + " entries, got " + std::to_string(doc.size());
        return false;
    }
    static const std::set<std::string> kActions{"click", "press", "move", "release", "drag", "key", "focus", "quit"};
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const Json& j = doc[i];
        Entry e;
        e.index = i;
        e.text = Dump(j);
        try {
            if (!j.is_object()) throw Bad{"an entry must be an object"};
            // Timing: exactly one of "at" and "frame".
            bool hasAt = j.contains("at"), hasFrame = j.contains("frame");
            // Equal flags mean that both keys are there or neither is.
            if (hasAt == hasFrame) throw Bad{"give exactly one of \"at\" (seconds) and \"frame\""};
            if (hasAt) {
                e.at = Number(j["at"], "\"at\"");
                if (e.at < 0) throw Bad{"\"at\" must not be negative"};
                if (e.at > kMaxTime) throw Bad{"\"at\" must be at most " + std::to_string(static_cast<int>(kMaxTime)) + " seconds"};
            } else {
                const Json& f = j["frame"];
                if (!f.is_number_integer() || f.get<std::int64_t>() < 0)
                    throw Bad{"\"frame\" must be a whole number of 0 or more"};
                // Read as unsigned only after the sign check above, because -1 would turn into a
                // huge frame number.
                if (f.get<std::uint64_t>() > kMaxFrame) throw Bad{"\"frame\" must be at most " + std::to_string(kMaxFrame)};
                e.byFrame = true;
                e.frame = f.get<std::uint64_t>();
            }
            std::string action;
            for (auto& [k, v] : j.items()) {
                (void)v;
                // Other keys are passed over here and judged below, once the action and so its
                // allowed keys are known.
                if (!kActions.count(k)) continue;
                if (!action.empty()) throw Bad{"one action per entry, got \"" + action + "\" and \"" + k + "\""};
                action = k;
            }
            // Keys that only some actions take.
            std::set<std::string> allowed{"at", "frame", action};
            if (action == "drag") allowed.insert({"frames", "from"});
            if (action == "key") allowed.insert("hold");
            for (auto& [k, v] : j.items()) {
                (void)v;
                if (allowed.count(k)) continue;
                // Without an action, a stray key is most likely a misspelt one: {"at": 1, "clik":
                // [5, 5]} reports unknown action "clik". An entry with nothing but its timing gets
                // "no action" instead.
                if (action.empty()) throw Bad{"unknown action \"" + k + "\""};
                throw Bad{"unknown key \"" + k + "\" for a " + action};
            }
            if (action.empty()) throw Bad{"no action"};
            const Json& a = j[action];
            if (action == "click" || action == "press" || action == "move") {
                e.action = action == "click" ? Action::Click : action == "press" ? Action::Press : Action::Move;
                e.target.given = true;
                ReadTarget(a, ("\"" + action + "\"").c_str(), true, e.target.point, e.target.path);
            } else if (action == "release" || action == "quit") {
                if (a != true) throw Bad{"\"" + action + "\" must be true"};
                e.action = action == "release" ? Action::Release : Action::Quit;
            } else if (action == "drag") {
                e.action = Action::Drag;
                std::string unused;
                // The value of a drag is the distance to travel, not a place, so an element path
                // is not accepted and the path argument stays empty. Where it starts comes from
                // "from".
                ReadTarget(a, "\"drag\"", false, e.delta, unused);
                if (j.contains("frames")) {
                    const Json& f = j["frames"];
                    if (!f.is_number_integer() || f.get<std::int64_t>() < 1 || f.get<std::int64_t>() > kMaxDragFrames)
                        throw Bad{"\"frames\" must be a whole number from 1 to " + std::to_string(kMaxDragFrames)};
                    e.frames = f.get<int>();
                }
                if (j.contains("from")) {
                    e.target.given = true;
                    ReadTarget(j["from"], "\"from\"", true, e.target.point, e.target.path);
                }
            } else if (action == "key") {
                e.action = Action::Key;
                if (!a.is_string() || !IsKeyName(a.get<std::string>()))
                    throw Bad{"\"key\" must be a key name such as \"F3\", \"Space\" or \"A\""};
                e.key = a.get<std::string>();
                if (j.contains("hold")) {
                    double h = Number(j["hold"], "\"hold\"");
                    if (h <= 0) throw Bad{"\"hold\" must be more than 0 seconds"};
                    if (h > kMaxHold) throw Bad{"\"hold\" must be at most " + std::to_string(static_cast<int>(kMaxHold)) + " seconds"};
                    e.hold = static_cast<float>(h);
                }
            } else {
                if (!a.is_boolean()) throw Bad{"\"focus\" must be true or false"};
                e.action = Action::Focus;
                e.flag = a.get<bool>();
            }
        } catch (const Bad& b) {
            _error = "input script entry " + std::to_string(i) + " (" + e.text + "): " + b.problem;
            // One bad entry empties the whole script, so no part of it plays.
            _entries.clear();
            return false;
        }
        _entries.push_back(std::move(e));
    }
    return true;
}

bool InputScript::finished() const {
    // An entry is done as soon as it has started, but a click, drag or key press still owes its
    // later events.
    if (!_steps.empty()) return false;
    for (const Entry& e : _entries)
        if (!e.done) return false;
    return true;
}

void InputScript::Poll(World& world) {
    if (failed()) return;
    const std::uint64_t frame = world.frameCount() - 1;  // frames count from 0 here
    const double now = world.time();
    auto reached = [&](double t) { return now + kTimeEpsilon >= t; };
    // Events spread over frames by earlier entries go first: they were asked for first.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _steps.size(); ++i) {
        Step& s = _steps[i];
        if (s.moves > 0) {
            // Move n falls due n frames after the press, and the loop catches up if frames were
            // missed. A drag of (100, 0) over 4 frames, pressed at (10, 20) in frame 7, moves to x
            // = 35, 60, 85 and 110 in frames 8 to 11. The release is queued right behind the last
            // move, in frame 11.
            while (s.moved < s.moves && s.frame + static_cast<std::uint64_t>(s.moved) + 1 <= frame) {
                ++s.moved;
                Input::Get().Queue(Event(InputEventType::PointerMove,
                                         s.from + s.delta * (static_cast<float>(s.moved) / static_cast<float>(s.moves))));
            }
            if (s.moved == s.moves) {
                Input::Get().Queue(Event(InputEventType::PointerUp));
                continue;
            }
        } else if (s.frame <= frame && reached(s.time)) {
            Input::Get().Queue(std::move(s.event));
            continue;
        }
        // Unfinished steps slide down over the finished ones and keep their order; the test avoids
        // moving a step onto itself.
        if (kept != i) _steps[kept] = std::move(s);
        ++kept;
    }
    _steps.resize(kept);
    for (Entry& e : _entries) {
        if (e.done || !(e.byFrame ? e.frame <= frame : reached(e.at))) continue;
        e.done = true;
        Run(e, world, frame);
        // Events queued earlier in this frame stay queued; the entries after the failed one do not
        // run.
        if (failed()) return;
    }
}

void InputScript::Run(Entry& e, World& world, std::uint64_t frame) {
    Vec2 p;
    switch (e.action) {
        case Action::Click:
            if (!Resolve(e, e.target, world, p)) return;
            InputFeed::PointerDown(p);
            // Releasing one frame later keeps the press and the release in separate frames, so the
            // pointer reads as held for the whole frame of the press.
            _steps.push_back({frame + 1, 0, Event(InputEventType::PointerUp)});
            break;
        case Action::Press:
            if (!Resolve(e, e.target, world, p)) return;
            InputFeed::PointerDown(p);
            break;
        case Action::Move:
            if (!Resolve(e, e.target, world, p)) return;
            InputFeed::PointerMove(p);
            break;
        case Action::Release: InputFeed::PointerUp(); break;
        case Action::Drag: {
            // Without "from" the drag starts where the pointer stood after the last applied
            // events. Drivers are polled before the queue is applied, so a move queued in this
            // same frame does not count yet.
            p = Input::Get().pointerPosition();
            if (e.target.given && !Resolve(e, e.target, world, p)) return;
            InputFeed::PointerDown(p);
            Step drag{frame, 0, {}};
            drag.moves = e.frames;
            drag.from = p;
            drag.delta = e.delta;
            _steps.push_back(drag);
            break;
        }
        case Action::Key:
            InputFeed::KeyDown(e.key);
            // The key goes up no sooner than the next frame, and with a hold also not before its
            // time: pressed at 2.0 s with a hold of 0.5, it is released in the first later frame
            // at 2.5 s or after. A time of 0 leaves only the frame to wait for.
            _steps.push_back({frame + 1, e.hold > 0 ? world.time() + e.hold : 0.0,
                              Event(InputEventType::KeyUp, {}, e.key)});
            break;
        // Focus and quit act on the world at once, ahead of pointer and key events queued earlier
        // in this frame, which are applied after the poll.
        case Action::Focus: world.NotifyFocus(e.flag); break;
        case Action::Quit: world.Quit(); break;
    }
}

bool InputScript::Resolve(const Entry& e, const Target& t, World& world, Vec2& out) {
    if (t.path.empty()) {
        out = t.point;
        return true;
    }
    SceneObject* o = world.Find(t.path);
    if (!o) {
        Fail(e, "no object \"" + t.path + "\"", world);
        return false;
    }
    for (auto& c : o->components())
        if (auto* el = As<const IScreenElement>(c.get())) {
            // The first component that is a screen element decides; if it cannot be seen, the
            // entry fails without trying the others.
            if (el->ScreenCenter(out)) return true;
            Fail(e, "\"" + t.path + "\" is not on screen", world);
            return false;
        }
    Fail(e, "\"" + t.path + "\" is not a screen element", world);
    return false;
}

void InputScript::Fail(const Entry& e, const std::string& problem, World& world) {
    _error = "input script entry " + std::to_string(e.index) + " (" + e.text + "): " + problem;
    Log::Error(_error);
    world.Quit();
}

}  // namespace Engine
