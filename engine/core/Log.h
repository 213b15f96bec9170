#pragma once
// Debug log: info, warning and error lines to stderr, and to a capture that tests read.
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Lines are kept while a capture is on (tests); stderr output can be silenced.
    static void StartCapture();
    static void StopCapture();
    static const std::vector<LogLine>& Captured();
    static bool Contains(std::string_view fragment, LogLevel level);
    static void Echo(bool toStderr);
    // Errors and warnings written since the process started.
    static int ErrorCount();
    static int WarningCount();
};

}  // namespace Engine
