#include "Logger.h"

#include "shared/TextConv.h"

#include <chrono>
#include <cstdio>

void StderrLogSink::Write(const std::u16string& line) {
    std::string text = ToUtf8(line);
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

FileLogSink::FileLogSink(const std::string& path) : file_(std::fopen(path.c_str(), "ab")) {}

FileLogSink::~FileLogSink() {
    if (file_)
        std::fclose(file_);
}

void FileLogSink::Write(const std::u16string& line) {
    if (!file_)
        return;
    std::string text = ToUtf8(line);
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fflush(file_);
}

Logger& Logger::Get() {
    static Logger logger;
    return logger;
}

std::u16string_view Logger::LevelText(int level) {
    switch (level) {
    case kLogNote:
        return u"Note";
    case kLogWarning:
        return u"Warning";
    case kLogError:
        return u"Error";
    case kLogCritical:
        return u"CRITICAL ERROR";
    case kLogToDo:
        return u"To Do";
    default:
        return u"Unknown Error Level";
    }
}

std::u16string Logger::ComposeLine(int line, const char16_t* source, int level, std::u16string message) {
    if (message.size() > kMaxLineUnits)
        message.resize(kMaxLineUnits);
    std::u16string suffix =
        FormatText(u" (%s: %s on line %d)", LevelText(level), source ? source : u"", line);
    size_t room = kMaxLineUnits - message.size();
    message.append(suffix, 0, room);
    return message;
}

void Logger::WriteLine(std::u16string_view text) {
    std::u16string line(text);
    std::lock_guard guard(lock_);
    for (auto& sink : sinks_)
        sink->Write(line);
}

void Logger::AddSink(std::unique_ptr<LogSink> sink) {
    std::lock_guard guard(lock_);
    sinks_.push_back(std::move(sink));
}

bool Logger::HasSinks() {
    std::lock_guard guard(lock_);
    return !sinks_.empty();
}

void Logger::Close() {
    // Close also runs from the crash handler, possibly while the crashed thread holds the lock
    // inside a sink: wait a moment for a writer to finish, then go ahead regardless.
    bool locked = lock_.try_lock_for(std::chrono::milliseconds(100));
    std::vector<std::unique_ptr<LogSink>> closing;
    closing.swap(sinks_);
    if (locked)
        lock_.unlock();
    closing.clear();
}
