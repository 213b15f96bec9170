/*
 * Sends each log line through Write, which counts errors and warnings, prints the line and, while
 * a capture is on, stores it. All of this lives in one process-wide state, and the counts rise
 * even when both echo and capture are off.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace Engine {

namespace {
struct LogState {
    bool capturing = false;
    bool echo = true;
    int errors = 0, warnings = 0;
    std::vector<LogLine> lines;
};
LogState& State() {
    static LogState s;
    return s;
}
const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "";
}
}  // namespace

void Log::Info(std::string_view t) { Write(LogLevel::Info, t); }
void Log::Warning(std::string_view t) { Write(LogLevel::Warning, t); }
void Log::Error(std::string_view t) { Write(LogLevel::Error, t); }

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    if (level == LogLevel::Error) ++s.errors;
    if (level == LogLevel::Warning) ++s.warnings;
    // A string_view need not end in a null character, so its length is passed along with the
    // pointer.
    if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    if (s.capturing) s.lines.push_back({level, std::string(text)});
}

void Log::StartCapture() {
    State().capturing = true;
    State().lines.clear();
}
// Stored lines stay readable after the stop; the next StartCapture clears them.
void Log::StopCapture() { State().capturing = false; }
const std::vector<LogLine>& Log::Captured() { return State().lines; }
// The level must match exactly: an error is not found by a search among warnings.
bool Log::Contains(std::string_view fragment, LogLevel level) {
    for (auto& l : State().lines)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}
void Log::Echo(bool toStderr) { State().echo = toStderr; }
int Log::ErrorCount() { return State().errors; }
int Log::WarningCount() { return State().warnings; }

}  // namespace Engine
