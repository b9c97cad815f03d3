/*
 * Sends log lines to the installed sink, or to stderr when there is none. Every line passes
 * through Write, whose mutex keeps lines whole and guards the sink against being swapped during a
 * call.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
std::mutex g_logMutex;
Log::Sink g_sink;
bool g_trace = false;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Trace: return "trace: ";
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

void Log::Trace(std::string_view message) {
#ifdef NILO_DEVELOPMENT_BUILD
    if (g_trace) Write(LogLevel::Trace, message);
#else
    (void)message;
#endif
}

void Log::SetTraceEnabled(bool on) { g_trace = on; }
bool Log::TraceEnabled() {
#ifdef NILO_DEVELOPMENT_BUILD
    return g_trace;
#else
    return false;
#endif
}

bool Log::TraceAvailable() {
#ifdef NILO_DEVELOPMENT_BUILD
    return true;
#else
    return false;
#endif
}

void Log::SetSink(Sink sink) {
    std::lock_guard lock(g_logMutex);
    g_sink = std::move(sink);
}
void Log::ResetSink() { SetSink(nullptr); }

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(g_logMutex);
    if (g_sink) {
        // Runs with the mutex held, so a sink must not log or change the sink itself.
        g_sink(level, message);
        return;
    }
    // The length is passed because a string_view need not end in a null.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

LogCapture::LogCapture() {
    Log::SetSink([this](LogLevel level, std::string_view m) {
        text_.append(Prefix(level)).append(m).push_back('\n');
        // Indexed by enumerator value, so a new level needs a larger counts_.
        ++counts_[static_cast<int>(level)];
    });
}
// Brings back stderr, whatever sink was set before the capture.
LogCapture::~LogCapture() { Log::ResetSink(); }
int LogCapture::Count(LogLevel level) const { return counts_[static_cast<int>(level)]; }

}  // namespace engine
