#include "Synth.h"

#include "Asset.h"
#include "Paint.h"
#include "Rsdb.h"
#include "SourceText.h"

#include "Core/LittleEndian.h"

#include <algorithm>
#include <cmath>

namespace assetc {

Wave ParseWave(const std::string& name, const std::string& where) {
    if (name == "sine")
        return Wave::Sine;
    if (name == "triangle")
        return Wave::Triangle;
    if (name == "square")
        return Wave::Square;
    if (name == "saw")
        return Wave::Saw;
    if (name == "noise")
        return Wave::Noise;
    throw AssetError(where + ": unknown wave '" + name + "'");
}

double Oscillator(Wave wave, double phase) {
    double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return std::sin(2 * M_PI * p);
    case Wave::Triangle:
        return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    case Wave::Square:
        return p < 0.5 ? 0.8 : -0.8;
    case Wave::Saw:
        return 2 * p - 1;
    case Wave::Noise:
        return 0;
    }
    return 0;
}

namespace {

struct Envelope {
    double attack, decay, release, dur;
    double At(double t) const {
        if (t < 0 || t >= dur)
            return 0;
        double a = attack > 0 && t < attack ? t / attack : 1.0;
        double d = std::exp(-decay * std::max(0.0, t - attack));
        double r = release > 0 && t > dur - release ? (dur - t) / release : 1.0;
        return a * d * r;
    }
};

Envelope ReadEnvelope(const Options& o) {
    Envelope e;
    e.dur = o.GetDouble("dur", 0.1);
    e.attack = o.GetDouble("attack", 0.002);
    e.decay = o.GetDouble("decay", 0.0);
    e.release = o.GetDouble("release", 0.01);
    if (e.dur <= 0)
        o.Fail("dur must be above 0");
    return e;
}

} // namespace

std::vector<float> SynthesiseEffect(const std::string& sourcePath) {
    std::vector<SourceLine> lines = ParseSourceFile(sourcePath);
    double length = 0, peak = 0.8;
    std::vector<double> mix;
    Random random(12345);
    for (const SourceLine& line : lines) {
        const std::string& what = line.words[0];
        const Options& o = line.options;
        if (line.words.size() > (what == "length" || what == "peak" ? 2u : 1u))
            throw AssetError(line.where + ": too many words");
        if (what == "length" || what == "peak") {
            if (line.words.size() != 2)
                throw AssetError(line.where + ": '" + what + "' needs a value");
            double v = std::atof(line.words[1].c_str());
            if (v <= 0 || (what == "length" && v > 10) || (what == "peak" && v > 1))
                throw AssetError(line.where + ": " + what + " out of range");
            (what == "length" ? length : peak) = v;
            if (what == "length")
                mix.assign(size_t(length * kSampleRate), 0.0);
            continue;
        }
        if (mix.empty())
            throw AssetError(line.where + ": 'length' must come first");
        double start = o.GetDouble("start", 0), gain = o.GetDouble("gain", 1.0);
        Envelope env = ReadEnvelope(o);
        size_t first = size_t(start * kSampleRate);
        size_t count = size_t(env.dur * kSampleRate);
        if (what == "tone") {
            Wave wave = ParseWave(o.Get("wave", "sine"), line.where);
            double from = o.GetDouble("from", 440), to = o.GetDouble("to", from);
            double vibRate = 0, vibDepth = 0;
            if (o.Has("vibrato")) {
                std::string v = o.Get("vibrato");
                auto colon = v.find(':');
                if (colon == std::string::npos)
                    o.Fail("vibrato is rate:semitones");
                vibRate = std::atof(v.substr(0, colon).c_str());
                vibDepth = std::atof(v.substr(colon + 1).c_str());
            }
            double phase = 0;
            for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
                double t = double(i) / kSampleRate;
                double f = from * std::pow(to / from, t / env.dur);
                f *= std::pow(2.0, vibDepth * std::sin(2 * M_PI * vibRate * t) / 12.0);
                phase += f / kSampleRate;
                mix[first + i] += gain * env.At(t) * Oscillator(wave, phase);
            }
        } else if (what == "noise") {
            double cutoff = o.GetDouble("cutoff", 8000), highpass = o.GetDouble("highpass", 0);
            double cutoffEnd = o.GetDouble("cutoffto", cutoff);
            double low = 0, lowForHigh = 0;
            for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
                double t = double(i) / kSampleRate;
                double c = cutoff * std::pow(cutoffEnd / cutoff, t / env.dur);
                double a = 1 - std::exp(-2 * M_PI * c / kSampleRate);
                low += a * (random.Range(-1, 1) - low);
                double out = low;
                if (highpass > 0) {
                    double b = 1 - std::exp(-2 * M_PI * highpass / kSampleRate);
                    lowForHigh += b * (out - lowForHigh);
                    out -= lowForHigh;
                }
                mix[first + i] += gain * env.At(t) * out;
            }
        } else {
            throw AssetError(line.where + ": unknown statement '" + what + "'");
        }
        o.CheckAllUsed();
    }
    if (mix.empty())
        throw AssetError(sourcePath + ": no 'length' given");
    double loudest = 0;
    for (double s : mix)
        loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0)
        throw AssetError(sourcePath + ": the sound is silent");
    std::vector<float> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = float(mix[i] * peak / loudest);
    // A few milliseconds of fade at both ends so the sound starts and stops without a click.
    size_t fade = std::min<size_t>(out.size() / 4, kSampleRate / 400);
    for (size_t i = 0; i < fade; ++i) {
        out[out.size() - 1 - i] *= float(i) / float(fade);
    }
    return out;
}

std::vector<uint8_t> EncodeWav(const std::vector<float>& mono, int sampleRate) {
    uint32_t dataBytes = uint32_t(mono.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + size_t(dataBytes));
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    LittleEndian::AppendU32(out, 36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    LittleEndian::AppendU32(out, 16);
    LittleEndian::AppendU16(out, 1); // PCM
    LittleEndian::AppendU16(out, 1); // mono
    LittleEndian::AppendU32(out, uint32_t(sampleRate));
    LittleEndian::AppendU32(out, uint32_t(sampleRate * 2));
    LittleEndian::AppendU16(out, 2);
    LittleEndian::AppendU16(out, 16);
    tag("data");
    LittleEndian::AppendU32(out, dataBytes);
    for (float s : mono) {
        int v = int(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        LittleEndian::AppendU16(out, uint16_t(int16_t(v)));
    }
    return out;
}

} // namespace assetc
