#pragma once
// The process-wide log. Every line goes to each attached sink; with no sink a line goes nowhere.
#include "Format.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

enum LogLevel : int {
    kLogNote = 0,
    kLogWarning = 1,
    kLogError = 2,
    kLogCritical = 3,
    kLogToDo = 4,
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const std::u16string& line) = 0;
};

// Writes UTF-8 lines to stderr.
class StderrLogSink : public LogSink {
public:
    void Write(const std::u16string& line) override;
};

// Appends UTF-8 lines to a file, flushing each one so a crash loses nothing already logged.
class FileLogSink : public LogSink {
public:
    explicit FileLogSink(const std::string& path);
    ~FileLogSink() override;
    bool IsOpen() const { return file_ != nullptr; }
    void Write(const std::u16string& line) override;

private:
    std::FILE* file_ = nullptr;
};

class Logger {
public:
    // Longest line in UTF-16 units, suffix included.
    static constexpr size_t kMaxLineUnits = 1023;

    static Logger& Get();

    template <typename... Args>
    void Log(int line, const char16_t* source, int level, std::u16string_view format, const Args&... args) {
        WriteLine(ComposeLine(line, source, level, FormatText(format, args...)));
    }
    template <typename... Args>
    void LogPlain(int /*level*/, std::u16string_view format, const Args&... args) {
        std::u16string message = FormatText(format, args...);
        if (message.size() > kMaxLineUnits)
            message.resize(kMaxLineUnits);
        WriteLine(message);
    }
    void WriteLine(std::u16string_view text);

    void AddSink(std::unique_ptr<LogSink> sink);
    void Close();
    bool HasSinks();

    static std::u16string_view LevelText(int level);
    // The message cut to the line limit, then " (level: source on line N)" cut to what is left.
    static std::u16string ComposeLine(int line, const char16_t* source, int level, std::u16string message);

private:
    using SinkList = std::vector<std::shared_ptr<LogSink>>;

    Logger() = default;
    // Serialises the lines. Recursive, so a crash inside a write on this thread can still log
    // its last words instead of waiting for itself.
    std::recursive_mutex lock_;
    // The list is replaced, never changed in place: a writer keeps the list it started with alive
    // until its line is written, so Close can let go of the sinks without taking the lock.
    std::atomic<std::shared_ptr<const SinkList>> sinks_{std::make_shared<const SinkList>()};
};

// Each source file defines `kLogSource` (u"Source/<MainClass>") for these.
#define KV_LOG(level, ...) ::Logger::Get().Log(__LINE__, kLogSource, (level), __VA_ARGS__)
#define LOG_NOTE(...) KV_LOG(::kLogNote, __VA_ARGS__)
#define LOG_WARNING(...) KV_LOG(::kLogWarning, __VA_ARGS__)
#define LOG_ERROR(...) KV_LOG(::kLogError, __VA_ARGS__)
#define LOG_CRITICAL(...) KV_LOG(::kLogCritical, __VA_ARGS__)
#define LOG_TODO(...) KV_LOG(::kLogToDo, __VA_ARGS__)
