// Log: the engine's one place for diagnostic lines.
//
// Every line goes to stderr (unless muted) and, while a LogCapture is alive, into the capture
// that tests read. Lines whose exact text matters to the app are written by the caller as they
// stand; `context` names the object or subsystem that wrote the line and is printed beside it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
    std::string context;
};

class Log {
public:
    static void Info(std::string_view text, std::string_view context = {});
    static void Warning(std::string_view text, std::string_view context = {});
    static void Error(std::string_view text, std::string_view context = {});
    static void Write(LogLevel level, std::string_view text, std::string_view context = {});

    // Headless runs and tests may silence stderr; the capture keeps working.
    static void SetEchoToStderr(bool echo);

    static const char* LevelName(LogLevel level);
};

// Records every line written while it is alive. Captures nest: each sees the lines written
// during its own lifetime.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    // Number of lines whose text equals `text` exactly (at `level`, when given).
    int Count(std::string_view text) const;
    int Count(std::string_view text, LogLevel level) const;
    bool Has(std::string_view text) const { return Count(text) > 0; }
    // True when some line's text contains `fragment`.
    bool HasFragment(std::string_view fragment) const;
    int CountAt(LogLevel level) const;
    void Clear() { entries_.clear(); }

private:
    friend class Log;
    std::vector<LogEntry> entries_;
};

}  // namespace engine
