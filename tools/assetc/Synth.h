#pragma once
// Sound effects synthesised from a short text description and stored as 16-bit mono WAV.
//
//   length 0.25            # seconds
//   peak 0.8               # the loudest sample after normalising (0..1)
//   tone wave=sine from=880 to=1320 start=0 dur=0.08 attack=0.002 decay=12 release=0.03 gain=1
//   noise start=0 dur=0.1 cutoff=3000 highpass=200 gain=0.4
//
// tone: wave sine|triangle|square|saw, exponential glide from..to over dur, vibrato=rate:semitones.
// Envelope: linear attack, then exp(-decay * t), then a linear release ending at start + dur.
#include <cstdint>
#include <string>
#include <vector>

namespace assetc {

constexpr int kSampleRate = 44100;

std::vector<float> SynthesiseEffect(const std::string& sourcePath);
std::vector<uint8_t> EncodeWav(const std::vector<float>& mono, int sampleRate);

// One voice of the synthesiser, shared with the music renderer.
enum class Wave { Sine, Triangle, Square, Saw, Noise };
Wave ParseWave(const std::string& name, const std::string& where);
double Oscillator(Wave wave, double phase); // phase in cycles

} // namespace assetc
