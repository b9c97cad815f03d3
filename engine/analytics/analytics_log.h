#pragma once
// The analytics service of a desktop build: custom events appended to a local log, one JSON object a
// line ({"time", "event", "params"}), flushed after every event so a crash loses nothing already sent.
// A last line torn by an interrupted write is dropped when the file is next opened.
// The file is rotated once it passes its size limit (the previous file becomes NAME.1.jsonl). Writing
// never fails the game: if the folder cannot be written, one warning goes to the engine log and later
// events are dropped.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/engine_system.h"

namespace engine {

class Engine;

using AnalyticsParams = std::map<std::string, std::string>;

class AnalyticsLog : public EngineSystem {
public:
    static constexpr std::uintmax_t kDefaultRotateBytes = 1024 * 1024;
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit AnalyticsLog(std::filesystem::path file, std::uintmax_t rotateBytes = kDefaultRotateBytes);
    ~AnalyticsLog() override;
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    // Adds the service to the engine unless it has one; it writes analytics.jsonl in the engine's data folder.
    static AnalyticsLog& Install(Engine& engine);
    static AnalyticsLog* Of(Engine& engine);

    // Appends one event now. False when it was dropped (the log cannot be written).
    bool Send(const std::string& event, const AnalyticsParams& params);

    const std::filesystem::path& File() const { return file_; }
    std::filesystem::path RotatedFile() const;
    bool Dropping() const { return dropping_; }

private:
    bool Open();
    void DropTornLastLine(int fd);
    bool Rotate();
    void GiveUp(const std::string& reason);

    std::filesystem::path file_;
    std::uintmax_t rotateBytes_;
    std::FILE* out_ = nullptr;
    std::uintmax_t size_ = 0;
    bool dropping_ = false;
};

}  // namespace engine
