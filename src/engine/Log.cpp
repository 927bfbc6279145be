/*
 * Sends each diagnostic line to stderr and to the captures alive at that moment. Info, Warning and
 * Error all end in Write, which does the output and the recording under one mutex. A LogCapture
 * enters a shared list when constructed and leaves it when destroyed, and its query methods then
 * search the entries Write has put into it.
 */
#include "engine/Log.h"

#include <algorithm>
#include <iostream>
#include <mutex>

namespace engine {
namespace {

bool echoToStderr = true;

// Lines come now and then from worker threads too (a library that cannot be opened while a
// picture decodes, say): one line at a time, and captures join and leave under the same lock.
std::mutex& LogMutex() {
    // Built at first use, so a line logged while another file's statics are being initialised
    // finds a ready mutex.
    static std::mutex mutex;
    return mutex;
}

// Holds plain pointers and owns nothing: each capture takes itself out in its destructor. Touch
// the list only with LogMutex held.
std::vector<LogCapture*>& ActiveCaptures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

}  // namespace

void Log::Info(std::string_view text, std::string_view context) {
    Write(LogLevel::Info, text, context);
}

void Log::Warning(std::string_view text, std::string_view context) {
    Write(LogLevel::Warning, text, context);
}

void Log::Error(std::string_view text, std::string_view context) {
    Write(LogLevel::Error, text, context);
}

void Log::Write(LogLevel level, std::string_view text, std::string_view context) {
    // Held until the method returns, and std::mutex is not recursive: nothing called from here may
    // log, or the thread would block on itself.
    const std::lock_guard lock(LogMutex());
    if (echoToStderr) {
        std::cerr << '[' << LevelName(level) << "] " << text;
        if (!context.empty()) {
            std::cerr << "  (" << context << ')';
        }
        std::cerr << '\n';
    }
    for (LogCapture* capture : ActiveCaptures()) {
        // The views are copied into strings because a capture outlives the caller's text.
        capture->entries_.push_back({level, std::string(text), std::string(context)});
    }
}

void Log::SetEchoToStderr(bool echo) {
    echoToStderr = echo;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "Info";
        case LogLevel::Warning:
            return "Warning";
        case LogLevel::Error:
            return "Error";
    }
    return "?";
}

LogCapture::LogCapture() {
    const std::lock_guard lock(LogMutex());
    ActiveCaptures().push_back(this);
}

LogCapture::~LogCapture() {
    const std::lock_guard lock(LogMutex());
    // Erases by address, so nested captures may end in any order.
    std::erase(ActiveCaptures(), this);
}

// Compares the whole text and ignores the context.
int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const LogEntry& e) { return e.text == text; }));
}

int LogCapture::Count(std::string_view text, LogLevel level) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.text == text;
    }));
}

// An empty fragment matches any line, so it is true as soon as one line was recorded.
bool LogCapture::HasFragment(std::string_view fragment) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.text.find(fragment) != std::string::npos;
    });
}

int LogCapture::CountAt(LogLevel level) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const LogEntry& e) { return e.level == level; }));
}

}  // namespace engine
