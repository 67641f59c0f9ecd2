#include "Core/Logger.h"
#include "Core/Format.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char16_t* kLogSource = u"Source/LoggerTest";

struct CapturedLines {
    std::vector<std::u16string> lines;
};

class CaptureSink : public LogSink {
public:
    explicit CaptureSink(std::shared_ptr<CapturedLines> into) : into_(std::move(into)) {}
    void Write(const std::u16string& line) override { into_->lines.push_back(line); }

private:
    std::shared_ptr<CapturedLines> into_;
};

class LoggerTest : public testing::Test {
protected:
    void SetUp() override {
        Logger::Get().Close();
        Logger::Get().AddSink(std::make_unique<CaptureSink>(captured));
    }
    void TearDown() override { Logger::Get().Close(); }
    std::shared_ptr<CapturedLines> captured = std::make_shared<CapturedLines>();
};

TEST(Format, ConversionsTheGameUses) {
    struct Case {
        std::u16string got, expected;
    };
    const Case cases[] = {
        {FormatText(u"%d points", -42), u"-42 points"},
        {FormatText(u"%u", 7u), u"7"},
        {FormatText(u"%u", -1), u"4294967295"},
        {FormatText(u"%x/%X", 255, 255), u"ff/FF"},
        {FormatText(u"%02u:%02u", 3, 7), u"03:07"},
        {FormatText(u"%.02f", 2.5f), u"2.50"},
        {FormatText(u"%5d|%-5d|", 42, 42), u"   42|42   |"},
        {FormatText(u"%s and %s", u"wide", "narrow"), u"wide and narrow"},
        {FormatText(u"%s", std::u16string(u"Zo\u00EB")), u"Zo\u00EB"},
        {FormatText(u"100%%"), u"100%"},
        {FormatText(u"%c", u'Q'), u"Q"},
        {FormatText(u"%d and %d", 1), u"1 and "},
        {FormatText(u"%s", 12), u"12"},
        {FormatText(u"%d", u"text"), u"text"},
        {FormatText(u"%q", 1), u"%q"},
        {FormatText(u"ends in %"), u"ends in %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST_F(LoggerTest, LineCarriesLevelSourceAndLine) {
    LOG_NOTE(u"Entering game...");
    const int line = __LINE__ - 1;
    Logger::Get().Log(10, u"Source/Main", 4, u"later");
    Logger::Get().Log(11, u"Source/Main", 7, u"odd %d", 5);
    ASSERT_EQ(captured->lines.size(), 3u);
    EXPECT_EQ(captured->lines[0], FormatText(u"Entering game... (Note: Source/LoggerTest on line %d)", line));
    EXPECT_EQ(captured->lines[1], u"later (To Do: Source/Main on line 10)");
    EXPECT_EQ(captured->lines[2], u"odd 5 (Unknown Error Level: Source/Main on line 11)");
}

TEST_F(LoggerTest, LongMessagesAreCutToTheLineLimit) {
    std::u16string longText(2000, u'x');
    LOG_ERROR(u"%s", longText);
    std::u16string nearlyFull(1015, u'y');
    LOG_ERROR(u"%s", nearlyFull);
    ASSERT_EQ(captured->lines.size(), 2u);
    EXPECT_EQ(captured->lines[0], std::u16string(1023, u'x'));
    EXPECT_EQ(captured->lines[1].size(), 1023u);
    EXPECT_EQ(captured->lines[1].substr(1015), u" (Error:");
}

TEST_F(LoggerTest, PlainAndRawLinesHaveNoSuffix) {
    Logger::Get().LogPlain(kLogError, u"count %d", 3);
    Logger::Get().WriteLine(u"Initializing the resource manager");
    ASSERT_EQ(captured->lines.size(), 2u);
    EXPECT_EQ(captured->lines[0], u"count 3");
    EXPECT_EQ(captured->lines[1], u"Initializing the resource manager");
}

TEST_F(LoggerTest, AfterCloseLoggingStillReturns) {
    Logger::Get().Close();
    LOG_CRITICAL(u"nobody hears this");
    EXPECT_TRUE(captured->lines.empty());
    EXPECT_FALSE(Logger::Get().HasSinks());
}

// A sink with no lock of its own that notices when two writers are inside it at once.
class OverlapSink : public LogSink {
public:
    void Write(const std::u16string& line) override {
        if (inside_.fetch_add(1) != 0)
            overlaps.fetch_add(1);
        // Stay a moment, so an unserialised writer would be caught in here.
        for (int spin = 0; spin < 50; ++spin)
            std::this_thread::yield();
        lines.push_back(line);
        inside_.fetch_sub(1);
    }
    std::atomic<int> overlaps{0};
    std::vector<std::u16string> lines;

private:
    std::atomic<int> inside_{0};
};

TEST(LoggerThreads, LinesFromManyThreadsReachTheSinksOneAtATime) {
    auto owned = std::make_unique<OverlapSink>();
    OverlapSink* sink = owned.get();
    Logger::Get().Close();
    Logger::Get().AddSink(std::move(owned));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                LOG_NOTE(u"thread %d line %d", t, i);
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(sink->overlaps.load(), 0);
    ASSERT_EQ(sink->lines.size(), 800u);
    for (const auto& line : sink->lines)
        EXPECT_EQ(line.rfind(u"thread ", 0), 0u);
    Logger::Get().Close();
}

// A sink that holds its writer until told to go on, and says whether it was destroyed mid-line.
class HeldSink : public LogSink {
public:
    explicit HeldSink(std::shared_ptr<std::atomic<int>> state) : state_(std::move(state)) {}
    ~HeldSink() override { state_->store(state_->load() == kWriting ? kDestroyedWhileWriting : kDestroyed); }
    void Write(const std::u16string&) override {
        state_->store(kWriting);
        while (!release.load())
            std::this_thread::yield();
        state_->store(kWritten);
    }
    static constexpr int kWriting = 1, kWritten = 2, kDestroyed = 3, kDestroyedWhileWriting = 4;
    static inline std::atomic<bool> release{false};

private:
    std::shared_ptr<std::atomic<int>> state_;
};

TEST(LoggerThreads, CloseNeverDestroysASinkAWriterIsIn) {
    auto state = std::make_shared<std::atomic<int>>(0);
    HeldSink::release = false;
    Logger::Get().Close();
    Logger::Get().AddSink(std::make_unique<HeldSink>(state));
    std::thread writer([] { LOG_NOTE(u"held"); });
    while (state->load() != HeldSink::kWriting)
        std::this_thread::yield();
    Logger::Get().Close(); // returns at once, the writer still inside
    EXPECT_FALSE(Logger::Get().HasSinks());
    EXPECT_EQ(state->load(), HeldSink::kWriting);
    HeldSink::release = true;
    writer.join();
    EXPECT_EQ(state->load(), HeldSink::kDestroyed); // once the writer was done with it
    LOG_NOTE(u"after close");                       // goes nowhere
}

TEST(LoggerThreads, ACrashInsideAWriteCanStillLog) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The crash handler logs on the thread that crashed, which may hold the log's lock.
    class ReenteringSink : public LogSink {
    public:
        void Write(const std::u16string& line) override {
            if (line.find(u"first") != std::u16string::npos)
                LOG_CRITICAL(u"last words");
            else
                std::fprintf(stderr, "%s\n", line.size() > 10 ? "wrote the last words" : "short");
        }
    };
    EXPECT_EXIT(
        {
            alarm(5); // a deadlock ends in SIGALRM, not exit code 0
            Logger::Get().AddSink(std::make_unique<ReenteringSink>());
            LOG_NOTE(u"first");
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "wrote the last words");
}

TEST(FileLogSink, AppendsUtf8Lines) {
    std::string path = testing::TempDir() + "kelvado-log-test.txt";
    std::remove(path.c_str());
    {
        FileLogSink sink(path);
        ASSERT_TRUE(sink.IsOpen());
        sink.Write(u"Zo\u00EB logged in");
        sink.Write(u"second");
    }
    std::ifstream in(path);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, "Zo\xC3\xAB logged in");
    EXPECT_EQ(second, "second");
}

} // namespace
