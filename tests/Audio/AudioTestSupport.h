#pragma once
// Shared by the audio tests: the lines the log receives while a test runs.
#include "Core/Logger.h"

#include <memory>
#include <string>
#include <vector>

class CapturedLog {
public:
    CapturedLog() { Logger::Get().AddSink(std::make_unique<Sink>(lines_)); }
    ~CapturedLog() { Logger::Get().Close(); }

    bool Contains(std::u16string_view text) const {
        for (const std::u16string& line : *lines_)
            if (line.find(text) != std::u16string::npos)
                return true;
        return false;
    }
    size_t Count() const { return lines_->size(); }

private:
    using Lines = std::shared_ptr<std::vector<std::u16string>>;
    class Sink : public LogSink {
    public:
        explicit Sink(Lines lines) : lines_(std::move(lines)) {}
        void Write(const std::u16string& line) override { lines_->push_back(line); }

    private:
        Lines lines_;
    };
    Lines lines_ = std::make_shared<std::vector<std::u16string>>();
};
