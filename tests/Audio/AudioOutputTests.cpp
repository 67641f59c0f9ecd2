// What actually comes out: OpenAL's wave writer records the mix of a short scene, played in a
// child process because OpenAL reads its output settings once per process. Each scene is a test
// that runs only inside that child.
#include "Audio/AudioMgr.h"
#include "Platform/OpenAlDevice.h"

#include "SynthSounds.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kSceneVariable = "KELVADO_AUDIO_SCENE";
constexpr int kRate = 22050;

void PlayFor(AudioMgr& mgr, int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        mgr.Update(0.01f);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The scene, run only inside the child: the same tone as an effect at master volume 1, as an
// effect at master volume 0.5, as music at master volume 0.5, and as music at music volume 0.25
// (effects back at 1), with silence between.
TEST(AudioOutputScene, Play) {
    if (!std::getenv(kSceneVariable))
        GTEST_SKIP() << "runs inside AudioOutput.EachMasterVolumeScalesOnlyItsOwnKind";
    AudioMgr mgr{std::make_unique<OpenAlDevice>()};
    ASSERT_TRUE(mgr.Init());
    ASSERT_TRUE(mgr.IsActive());
    const std::vector<uint8_t> wav = MakeWav(Tone(kRate, 1, kRate, 441.0, 0.5), 1, kRate);
    MemoryInBuffer sampleIn(wav.data(), wav.size());
    auto sample = mgr.CreateSample(200, sampleIn);
    std::vector<uint8_t> payload = wav;
    MemoryInBuffer musicIn(payload.data(), payload.size());
    auto music = mgr.CreateMusicStream(300, musicIn);
    music->KeepData(std::move(payload));

    PlayFor(mgr, 200);
    int channel = mgr.PlaySample(sample.get(), true, 0.0f);
    PlayFor(mgr, 400);
    mgr.StopChannel(channel);
    PlayFor(mgr, 300);
    mgr.SetMasterVolume(0.5f);
    channel = mgr.PlaySample(sample.get(), true, 0.0f);
    PlayFor(mgr, 400);
    mgr.StopChannel(channel);
    PlayFor(mgr, 300);
    ASSERT_TRUE(mgr.PlayStream(music.get(), true, 0.0f));
    PlayFor(mgr, 400);
    mgr.StopChannel(music->channel);
    PlayFor(mgr, 300);
    mgr.SetMasterVolume(1.0f);
    mgr.SetMusicVolume(0.25f);
    ASSERT_TRUE(mgr.PlayStream(music.get(), true, 0.0f));
    PlayFor(mgr, 400);
    mgr.StopChannel(music->channel);
    PlayFor(mgr, 300);
    mgr.Terminate();
}

// Music in 0.4 s steps of loudness, 0.1 to 0.8: how loud it is tells where in the music it is.
constexpr double kStepSeconds = 0.4;
std::vector<int16_t> SteppedMusic() {
    std::vector<int16_t> samples;
    for (int step = 0; step < 8; ++step) {
        const std::vector<int16_t> part =
            Tone(static_cast<int>(kRate * kStepSeconds), 1, kRate, 441.0, 0.1 * (step + 1));
        samples.insert(samples.end(), part.begin(), part.end());
    }
    return samples;
}

// Music started and silenced at once, as the danger music is at the start of a game, then
// turned up after 1.4 s. A short effect at 0.8 marks the moment the music starts.
TEST(AudioOutputScene, SilentMusic) {
    if (!std::getenv(kSceneVariable))
        GTEST_SKIP() << "runs inside AudioOutput.SilentMusicIsHeardFromWhereItWouldBe";
    AudioMgr mgr{std::make_unique<OpenAlDevice>()};
    ASSERT_TRUE(mgr.Init());
    const std::vector<uint8_t> wav = MakeWav(Tone(kRate / 10, 1, kRate, 441.0, 0.8), 1, kRate);
    MemoryInBuffer sampleIn(wav.data(), wav.size());
    auto marker = mgr.CreateSample(200, sampleIn);
    std::vector<uint8_t> payload = MakeOgg(SteppedMusic(), 1, kRate);
    MemoryInBuffer musicIn(payload.data(), payload.size());
    auto music = mgr.CreateMusicStream(300, musicIn);
    music->KeepData(std::move(payload));

    PlayFor(mgr, 200);
    mgr.PlaySample(marker.get(), false, 0.0f);
    ASSERT_TRUE(mgr.PlayStream(music.get(), true, 0.0f));
    mgr.SetChannelVolume(music->channel, 0.0f);
    PlayFor(mgr, 1400);
    mgr.SetChannelVolume(music->channel, 1.0f);
    PlayFor(mgr, 700);
    mgr.StopChannel(music->channel);
    PlayFor(mgr, 200);
    mgr.Terminate();
}

struct Capture {
    int channels = 0;
    std::vector<int16_t> samples;
};

// The 16-bit PCM of a WAV file as OpenAL's writer leaves it.
Capture ReadCapture(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Capture capture;
    size_t offset = 12;
    auto le = [&bytes](size_t at, int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
        return v;
    };
    while (offset + 8 <= bytes.size()) {
        const std::string id(bytes.begin() + offset, bytes.begin() + offset + 4);
        uint32_t length = le(offset + 4, 4);
        if (id == "fmt ") {
            capture.channels = static_cast<int>(le(offset + 10, 2));
            EXPECT_EQ(le(offset + 22, 2), 16u) << "bits per sample";
        } else if (id == "data") {
            // The writer may leave the length open while it records.
            length = static_cast<uint32_t>(std::min<size_t>(length, bytes.size() - offset - 8));
            for (size_t i = offset + 8; i + 1 < offset + 8 + length; i += 2)
                capture.samples.push_back(static_cast<int16_t>(le(i, 2)));
        }
        offset += 8 + length + (length & 1);
    }
    return capture;
}

// The loudness (RMS of the first channel) of each stretch of sound between silences.
std::vector<double> Stretches(const Capture& capture, int rate) {
    const size_t window = static_cast<size_t>(rate / 100);
    std::vector<double> levels;
    std::vector<double> current;
    const size_t frames = capture.samples.size() / capture.channels;
    for (size_t start = 0; start + window <= frames; start += window) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i) {
            const double s = capture.samples[i * capture.channels];
            sum += s * s;
        }
        const double rms = std::sqrt(sum / window);
        if (rms > 300.0) {
            current.push_back(rms);
        } else if (!current.empty()) {
            std::sort(current.begin(), current.end());
            if (current.size() >= 10)
                levels.push_back(current[current.size() / 2]);
            current.clear();
        }
    }
    return levels;
}

// Plays the scene (a test of the AudioOutputScene suite) in a child process and returns what
// OpenAL wrote.
Capture RecordScene(const std::string& scene) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kelvado-audio-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path config = dir / "alsoft.conf";
    const std::filesystem::path output = dir / "out.wav";
    {
        std::ofstream out(config);
        out << "[general]\nfrequency=44100\nchannels=stereo\nsample-type=int16\n[wave]\nfile="
            << output.string() << "\n";
    }
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("ALSOFT_", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("ALSOFT_DRIVERS=wave");
    env.push_back("ALSOFT_CONF=" + config.string());
    env.push_back(std::string(kSceneVariable) + "=1");
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=AudioOutputScene." + scene;
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    int status = 0;
    Capture capture;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0 ||
        waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "the scene did not run";
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the scene failed";
    } else {
        capture = ReadCapture(output);
    }
    std::filesystem::remove_all(dir);
    return capture;
}

TEST(AudioOutput, EachMasterVolumeScalesOnlyItsOwnKind) {
    const Capture capture = RecordScene("Play");
    ASSERT_GT(capture.channels, 0);
    const std::vector<double> levels = Stretches(capture, 44100);
    ASSERT_EQ(levels.size(), 4u) << "effect, quieter effect, music, quieter music";
    EXPECT_NEAR(levels[1] / levels[0], 127.0 / 255.0, 0.05);
    EXPECT_NEAR(levels[2] / levels[0], 1.0, 0.05);
    EXPECT_NEAR(levels[3] / levels[0], 63.0 / 255.0, 0.05);
}

// Silent music is heard from the place it has reached, not from its start: every stretch of it
// is as loud as the step of the music that time since the marker points at.
TEST(AudioOutput, SilentMusicIsHeardFromWhereItWouldBe) {
    const Capture capture = RecordScene("SilentMusic");
    ASSERT_GT(capture.channels, 0);
    constexpr int kOut = 44100;
    const size_t window = kOut / 100;
    const size_t frames = capture.samples.size() / capture.channels;
    auto rms = [&](size_t start) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i) {
            const double s = capture.samples[i * capture.channels];
            sum += s * s;
        }
        return std::sqrt(sum / static_cast<double>(window));
    };
    auto next = [&](size_t from, bool loud) {
        while (from + window <= frames && (rms(from) > 300.0) != loud)
            from += window;
        return from;
    };
    const size_t marker = next(0, true);
    const size_t music = next(next(marker, false), true);
    ASSERT_LT(music + kOut / 2, frames) << "the music was never heard";
    const double full = rms(marker + 2 * window) / 0.8; // what a level of 1 comes out as

    // The first windows may hold the start of the mixing period it began in.
    int compared = 0;
    for (size_t at = music + 4 * window; at + window <= music + kOut / 2; at += window) {
        const double seconds = (static_cast<double>(at - marker) + window / 2.0) / kOut;
        const double intoStep = std::fmod(seconds, kStepSeconds);
        if (intoStep < 0.04 || intoStep > kStepSeconds - 0.04)
            continue; // too near a step for the timing of a mixing period
        const double expected = 0.1 * (std::floor(seconds / kStepSeconds) + 1);
        EXPECT_NEAR(rms(at) / full, expected, 0.02) << seconds << " s into the music";
        ++compared;
    }
    EXPECT_GT(compared, 0) << "no stretch of the music to compare";
}

} // namespace
