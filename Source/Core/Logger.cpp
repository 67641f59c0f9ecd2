#include "Logger.h"

#include "shared/TextConv.h"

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
    const std::u16string line(text);
    std::lock_guard guard(lock_);
    const std::shared_ptr<const SinkList> sinks = sinks_.load();
    for (const auto& sink : *sinks)
        sink->Write(line);
}

void Logger::AddSink(std::unique_ptr<LogSink> sink) {
    std::lock_guard guard(lock_);
    auto grown = std::make_shared<SinkList>(*sinks_.load());
    grown->push_back(std::move(sink));
    sinks_.store(std::move(grown));
}

bool Logger::HasSinks() {
    return !sinks_.load()->empty();
}

void Logger::Close() {
    // No lock: Close also runs from the crash handler, possibly while the crashed thread holds it
    // inside a sink. A writer still in a sink keeps the list it took; the sinks are destroyed when
    // the last such writer is done, or here when there is none.
    sinks_.store(std::make_shared<const SinkList>());
}
