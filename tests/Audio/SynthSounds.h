#pragma once
// Small sounds made on the spot for the audio tests: tones as PCM, wrapped as WAV or encoded as
// Ogg Vorbis.
#include <cstdint>
#include <vector>

// A sine tone, interleaved; every channel carries the same wave.
std::vector<int16_t> Tone(int frames, int channels, int rate, double hertz, double amplitude);

// A canonical WAV file. format 1 = PCM (8 or 16 bits), 3 = IEEE float (32 bits); the samples
// are converted from 16-bit.
std::vector<uint8_t> MakeWav(const std::vector<int16_t>& samples, int channels, int rate, int format = 1,
                             int bits = 16);

// An Ogg Vorbis file holding the samples.
std::vector<uint8_t> MakeOgg(const std::vector<int16_t>& samples, int channels, int rate);
