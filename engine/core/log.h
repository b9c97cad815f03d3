#pragma once
// The engine's log. Errors and warnings always show (stderr); trace lines are for development builds
// and only when switched on, so a release build never pays for them.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Trace, Info, Warning, Error };

class Log {
public:
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    // Debug trace sink: silent in release builds; in development builds only when enabled.
    static void Trace(std::string_view message);
    static void SetTraceEnabled(bool on);
    static bool TraceEnabled();
    // Whether this build can print trace lines at all (development builds).
    static bool TraceAvailable();

    // Where lines go; tests capture them. The default writes to stderr.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void SetSink(Sink sink);
    static void ResetSink();
    static void Write(LogLevel level, std::string_view message);
};

// Captures log lines while alive (tests read what was reported).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::string Text() const { return text_; }
    bool Contains(std::string_view s) const { return text_.find(s) != std::string::npos; }
    int Count(LogLevel level) const;

private:
    std::string text_;
    int counts_[4] = {0, 0, 0, 0};
};

}  // namespace engine
