#include "Music.h"

#include "Asset.h"
#include "Paint.h"
#include "SourceText.h"
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vorbis/vorbisenc.h>

namespace assetc {

namespace {

struct Chord {
    int root;               // semitone above C
    std::vector<int> tones; // semitone offsets from the root
};

Chord ParseChord(const std::string& text, const std::string& where) {
    static const int kNatural[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (text.empty() || text[0] < 'A' || text[0] > 'G')
        throw AssetError(where + ": bad chord '" + text + "'");
    int root = kNatural[text[0] - 'A'];
    size_t i = 1;
    if (i < text.size() && text[i] == '#') {
        ++root;
        ++i;
    } else if (i < text.size() && text[i] == 'b') {
        --root;
        ++i;
    }
    std::string q = text.substr(i);
    std::vector<int> tones;
    if (q == "")
        tones = {0, 4, 7};
    else if (q == "m")
        tones = {0, 3, 7};
    else if (q == "7")
        tones = {0, 4, 7, 10};
    else if (q == "m7")
        tones = {0, 3, 7, 10};
    else if (q == "maj7")
        tones = {0, 4, 7, 11};
    else if (q == "6")
        tones = {0, 4, 7, 9};
    else if (q == "sus4")
        tones = {0, 5, 7};
    else if (q == "dim")
        tones = {0, 3, 6};
    else
        throw AssetError(where + ": unknown chord quality in '" + text + "'");
    return {(root + 12) % 12, tones};
}

double NoteFrequency(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

struct Voice {
    Wave wave = Wave::Sine;
    double attack = 0.005, decay = 0, release = 0.05, cutoff = 0, detune = 0;
};

// Adds one note into a circular mono buffer.
void AddNote(std::vector<float>& buf, size_t start, size_t length, double freq, const Voice& v, double gain) {
    const size_t n = buf.size();
    size_t total = length + size_t(v.release * kSampleRate);
    double phase1 = 0, phase2 = 0.31, low = 0;
    double a = v.cutoff > 0 ? 1 - std::exp(-2 * M_PI * v.cutoff / kSampleRate) : 1.0;
    double held = double(length) / kSampleRate;
    double f2 = freq * std::pow(2.0, v.detune / 1200.0), f1 = freq * std::pow(2.0, -v.detune / 1200.0);
    for (size_t i = 0; i < total; ++i) {
        double t = double(i) / kSampleRate;
        double env = v.attack > 0 && t < v.attack ? t / v.attack : 1.0;
        env *= std::exp(-v.decay * t);
        if (t > held)
            env *= std::max(0.0, 1 - (t - held) / std::max(v.release, 1e-4));
        phase1 += f1 / kSampleRate;
        double s = Oscillator(v.wave, phase1);
        if (v.detune != 0) {
            phase2 += f2 / kSampleRate;
            s = 0.5 * (s + Oscillator(v.wave, phase2));
        }
        low += a * (s - low);
        buf[(start + i) % n] += float(gain * env * low);
    }
}

void AddDrum(std::vector<float>& buf, size_t start, char kind, double gain, Random& random) {
    const size_t n = buf.size();
    double phase = 0, low = 0, hp = 0;
    size_t total = size_t((kind == 'k' ? 0.35 : kind == 's' ? 0.22 : 0.06) * kSampleRate);
    for (size_t i = 0; i < total; ++i) {
        double t = double(i) / kSampleRate, s = 0;
        if (kind == 'k') {
            double f = 45 + 110 * std::exp(-t * 30);
            phase += f / kSampleRate;
            s = std::sin(2 * M_PI * phase) * std::exp(-t * 9) * std::min(1.0, t * 2000);
        } else {
            double noise = random.Range(-1, 1);
            double cut = kind == 's' ? 1200.0 : 7000.0;
            double b = 1 - std::exp(-2 * M_PI * cut / kSampleRate);
            hp += b * (noise - hp);
            double high = noise - hp;
            if (kind == 's') {
                phase += 185.0 / kSampleRate;
                low += 0.3 * (high - low);
                s = 0.55 * low * std::exp(-t * 18) + 0.45 * std::sin(2 * M_PI * phase) * std::exp(-t * 30);
            } else {
                s = 0.5 * high * std::exp(-t * 70);
            }
            s *= std::min(1.0, t * 4000);
        }
        buf[(start + i) % n] += float(gain * s);
    }
}

// y[n] = x[n] + feedback * y[n - delay], evaluated around the loop until it settles.
void CircularEcho(std::vector<float>& buf, size_t delay, double feedback) {
    if (feedback <= 0 || delay == 0 || delay >= buf.size())
        return;
    std::vector<float> dry = buf, wet(buf.size(), 0.0f);
    const size_t n = buf.size();
    for (int pass = 0; pass < 6; ++pass) {
        for (size_t i = 0; i < n; ++i)
            wet[i] = dry[i] + float(feedback) * wet[(i + n - delay) % n];
    }
    buf = wet;
}

struct Part {
    std::string name, style, steps;
    Voice voice;
    int octave = 4, length = 2;
    double gain = 0.2, pan = 0, echo = 0, density = 0.5;
    std::string where;
};

struct Drums {
    std::string kick, snare, hat;
    double gain = 0.5;
    bool present = false;
};

// A song source as read: the harmony, the parts and the drum pattern.
struct Song {
    double tempo = 100;
    int repeat = 1;
    uint32_t seed = 1;
    bool minor = true;
    int keyRoot = 9;
    std::vector<Chord> progression;
    std::vector<Part> parts;
    Drums drums;
};

Part ReadPart(const SourceLine& line) {
    const Options& o = line.options;
    if (line.words.size() != 2)
        throw AssetError(line.where + ": 'part' takes a name");
    Part p;
    p.name = line.words[1];
    p.where = line.where;
    p.style = o.Get("style");
    if (p.style != "pad" && p.style != "bass" && p.style != "arp" && p.style != "melody")
        o.Fail("unknown style '" + p.style + "'");
    p.voice.wave = ParseWave(o.Get("wave", "sine"), line.where);
    p.voice.attack = o.GetDouble("attack", 0.005);
    p.voice.decay = o.GetDouble("decay", 0);
    p.voice.release = o.GetDouble("release", 0.05);
    p.voice.cutoff = o.GetDouble("cutoff", 0);
    p.voice.detune = o.GetDouble("detune", 0);
    p.octave = o.GetInt("octave", 4);
    p.length = o.GetInt("length", 2);
    p.gain = o.GetDouble("gain", 0.2);
    p.pan = std::clamp(o.GetDouble("pan", 0), -1.0, 1.0);
    p.echo = o.GetDouble("echo", 0);
    p.density = o.GetDouble("density", 0.5);
    p.steps = o.Get("steps", "x...............");
    if (p.steps.size() != 16)
        o.Fail("steps has 16 characters, one per sixteenth of the bar");
    return p;
}

Drums ReadDrums(const SourceLine& line) {
    const Options& o = line.options;
    Drums drums;
    drums.present = true;
    drums.kick = o.Get("kick", "................");
    drums.snare = o.Get("snare", "................");
    drums.hat = o.Get("hat", "................");
    drums.gain = o.GetDouble("gain", 0.5);
    for (const std::string* s : {&drums.kick, &drums.snare, &drums.hat})
        if (s->size() != 16)
            o.Fail("drum steps have 16 characters");
    return drums;
}

Song ReadSong(const std::string& sourcePath) {
    Song song;
    for (const SourceLine& line : ParseSourceFile(sourcePath)) {
        const std::string& what = line.words[0];
        auto value = [&]() {
            if (line.words.size() != 2)
                throw AssetError(line.where + ": '" + what + "' takes one value");
            return line.words[1];
        };
        if (what == "tempo") {
            song.tempo = std::atof(value().c_str());
            if (song.tempo < 40 || song.tempo > 240)
                throw AssetError(line.where + ": tempo out of range");
        } else if (what == "repeat") {
            song.repeat = std::atoi(value().c_str());
            if (song.repeat < 1 || song.repeat > 8)
                throw AssetError(line.where + ": repeat out of range");
        } else if (what == "seed") {
            song.seed = uint32_t(std::strtoul(value().c_str(), nullptr, 10));
        } else if (what == "key") {
            if (line.words.size() != 3)
                throw AssetError(line.where + ": key is 'key <note> major|minor'");
            song.keyRoot = ParseChord(line.words[1], line.where).root;
            song.minor = line.words[2] == "minor";
            if (!song.minor && line.words[2] != "major")
                throw AssetError(line.where + ": key is major or minor");
        } else if (what == "progression") {
            for (size_t i = 1; i < line.words.size(); ++i)
                song.progression.push_back(ParseChord(line.words[i], line.where));
        } else if (what == "part") {
            song.parts.push_back(ReadPart(line));
        } else if (what == "drums") {
            song.drums = ReadDrums(line);
        } else {
            throw AssetError(line.where + ": unknown statement '" + what + "'");
        }
        line.options.CheckAllUsed();
    }
    if (song.progression.empty())
        throw AssetError(sourcePath + ": no progression");
    return song;
}

// Where the sixteenths of the loop fall, in samples.
struct Timing {
    int bars;
    double sixteenth; // seconds
    size_t total;     // samples in the loop
    size_t stepSamples;

    explicit Timing(const Song& song)
        : bars(int(song.progression.size()) * song.repeat), sixteenth(60.0 / song.tempo / 4.0),
          total(size_t(std::llround(bars * 16 * sixteenth * kSampleRate))),
          stepSamples(size_t(sixteenth * kSampleRate)) {}
    size_t StepStart(int bar, int step) const {
        return size_t(std::llround((bar * 16 + step) * sixteenth * kSampleRate));
    }
};

const int* Scale(const Song& song) {
    static const int kMajor[] = {0, 2, 4, 5, 7, 9, 11}, kMinor[] = {0, 2, 3, 5, 7, 8, 10};
    return song.minor ? kMinor : kMajor;
}

// The melody is written for one pass of the progression (as step in the pass and MIDI note) and
// varied on its repeats: a random walk over the scale that lands on the nearest chord tone on the
// strong steps.
std::vector<std::pair<int, int>> ComposeMelody(const Song& song, const Part& p, int base, Random& random) {
    std::vector<std::pair<int, int>> melody;
    const int* scale = Scale(song);
    int degree = 4;
    int passSteps = int(song.progression.size()) * 16;
    for (int s = 0; s < passSteps; s += 2) {
        bool strong = s % 8 == 0;
        if (!strong && random.Unit() > p.density)
            continue;
        const Chord& chord = song.progression[size_t(s / 16)];
        degree += int(random.Next() % 5) - 2;
        degree = std::clamp(degree, 0, 11);
        int midi = base + 12 * (degree / 7) + song.keyRoot + scale[degree % 7];
        if (strong) {
            int best = midi, bestDist = 99;
            for (int t : chord.tones) {
                for (int oct = -1; oct <= 2; ++oct) {
                    int cand = base + song.keyRoot * 0 + chord.root + t + 12 * oct;
                    if (std::abs(cand - midi) < bestDist) {
                        bestDist = std::abs(cand - midi);
                        best = cand;
                    }
                }
            }
            midi = best;
        }
        melody.push_back({s, midi});
    }
    return melody;
}

// Pads hold the chord for the bar; bass and arpeggio play on the part's steps.
void PlayChordParts(std::vector<float>& buf, const Song& song, const Timing& timing, const Part& p,
                    int base) {
    for (int bar = 0; bar < timing.bars; ++bar) {
        const Chord& chord = song.progression[size_t(bar) % song.progression.size()];
        int root = base + chord.root;
        if (p.style == "pad") {
            for (int t : chord.tones)
                AddNote(buf, timing.StepStart(bar, 0), timing.stepSamples * 16, NoteFrequency(root + t),
                        p.voice, p.gain);
            continue;
        }
        int arpIndex = 0;
        for (int s = 0; s < 16; ++s) {
            char c = p.steps[size_t(s)];
            if (c == '.')
                continue;
            int midi = root;
            if (p.style == "bass") {
                midi = root + (c == 'o' ? 7 : c == 'O' ? 12 : 0);
            } else { // arp: climb the chord tones over two octaves
                size_t n = chord.tones.size();
                int k = arpIndex++ % int(2 * n);
                midi = root + chord.tones[size_t(k) % n] + 12 * (k / int(n));
            }
            AddNote(buf, timing.StepStart(bar, s), timing.stepSamples * size_t(p.length), NoteFrequency(midi),
                    p.voice, p.gain);
        }
    }
}

void PlayMelody(std::vector<float>& buf, const Song& song, const Timing& timing, const Part& p,
                const std::vector<std::pair<int, int>>& melody) {
    int passSteps = int(song.progression.size()) * 16;
    for (int r = 0; r < song.repeat; ++r) {
        for (size_t i = 0; i < melody.size(); ++i) {
            int s = melody[i].first;
            int next = i + 1 < melody.size() ? melody[i + 1].first : passSteps;
            int len = std::min(next - s, 6);
            int midi = melody[i].second + (r % 2 == 1 && s % 16 == 12 ? 2 : 0); // small variation on repeats
            AddNote(buf, timing.StepStart(0, r * passSteps + s), timing.stepSamples * size_t(len) * 9 / 10,
                    NoteFrequency(midi), p.voice, p.gain);
        }
    }
}

// One part over the whole loop, mono, with its echo.
std::vector<float> RenderPart(const Song& song, const Timing& timing, const Part& p) {
    std::vector<float> buf(timing.total, 0.0f);
    Random random(song.seed * 7919u + uint32_t(p.name.size()) * 31u + uint32_t(p.name[0]));
    int base = 12 * (p.octave + 1);
    if (p.style == "melody")
        PlayMelody(buf, song, timing, p, ComposeMelody(song, p, base, random));
    else
        PlayChordParts(buf, song, timing, p, base);
    CircularEcho(buf, timing.stepSamples * 3, p.echo);
    return buf;
}

std::vector<float> RenderDrums(const Song& song, const Timing& timing) {
    const Drums& drums = song.drums;
    std::vector<float> buf(timing.total, 0.0f);
    Random random(song.seed + 99);
    for (int bar = 0; bar < timing.bars; ++bar) {
        for (int s = 0; s < 16; ++s) {
            if (drums.kick[size_t(s)] != '.')
                AddDrum(buf, timing.StepStart(bar, s), 'k', drums.gain, random);
            if (drums.snare[size_t(s)] != '.')
                AddDrum(buf, timing.StepStart(bar, s), 's', drums.gain * 0.8, random);
            if (drums.hat[size_t(s)] != '.')
                AddDrum(buf, timing.StepStart(bar, s), 'h', drums.gain * (s % 4 == 0 ? 0.6 : 0.4), random);
        }
    }
    return buf;
}

// Adds a mono part to both channels, placed by an equal-power pan law.
void MixIn(StereoLoop& loop, const std::vector<float>& mono, double pan) {
    double l = std::cos((pan + 1) * M_PI / 4), r = std::sin((pan + 1) * M_PI / 4);
    for (size_t i = 0; i < mono.size(); ++i) {
        loop.left[i] += float(mono[i] * l);
        loop.right[i] += float(mono[i] * r);
    }
}

// Scales the loop so its loudest sample is at 0.8: headroom for the lossy encoder, which can
// overshoot the input peaks slightly.
void Normalise(StereoLoop& loop, const std::string& sourcePath) {
    float loudest = 0;
    for (size_t i = 0; i < loop.left.size(); ++i)
        loudest = std::max({loudest, std::abs(loop.left[i]), std::abs(loop.right[i])});
    if (loudest <= 0)
        throw AssetError(sourcePath + ": the song is silent");
    float scale = 0.8f / loudest;
    for (size_t i = 0; i < loop.left.size(); ++i) {
        loop.left[i] *= scale;
        loop.right[i] *= scale;
    }
}

} // namespace

StereoLoop RenderSong(const std::string& sourcePath) {
    const Song song = ReadSong(sourcePath);
    const Timing timing(song);
    StereoLoop loop{std::vector<float>(timing.total, 0.0f), std::vector<float>(timing.total, 0.0f)};
    for (const Part& part : song.parts)
        MixIn(loop, RenderPart(song, timing, part), part.pan);
    if (song.drums.present)
        MixIn(loop, RenderDrums(song, timing), 0);
    Normalise(loop, sourcePath);
    return loop;
}

std::vector<uint8_t> EncodeOggVorbis(const StereoLoop& loop, int sampleRate, float quality, uint32_t serial) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, sampleRate, quality) != 0)
        throw AssetError("the Vorbis encoder cannot start");
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "kelvado assetc");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, int(serial));
    std::vector<uint8_t> out;
    auto writePage = [&](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0)
        writePage(page);

    const size_t chunk = 4096;
    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        size_t n = std::min(chunk, loop.left.size() - pos);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, int(n));
            std::copy(loop.left.begin() + long(pos), loop.left.begin() + long(pos + n), buffer[0]);
            std::copy(loop.right.begin() + long(pos), loop.right.begin() + long(pos + n), buffer[1]);
            vorbis_analysis_wrote(&vd, int(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    writePage(page);
                    if (ogg_page_eos(&page))
                        eos = true;
                }
            }
        }
        if (n == 0 && !eos) {
            while (ogg_stream_flush(&os, &page) != 0) {
                writePage(page);
                if (ogg_page_eos(&page))
                    eos = true;
            }
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

} // namespace assetc
