#pragma once
// Music loops synthesised from a song description and stored as OGG Vorbis. Every note is
// mixed into a circular buffer of exactly the loop's length (tails wrap around to the start),
// so the end of the loop runs into its beginning without a click.
//
//   tempo 96                      # beats per minute, four beats to the bar
//   key A minor                   # scale for the melody (major or minor)
//   progression Am F C G          # one chord per bar: root, then m, 7, m7, maj7, 6, sus4, dim
//   repeat 2                      # the loop plays the progression this many times
//   seed 11                       # the melody's random seed
//   part NAME style=pad|bass|arp|melody wave=... octave=3 gain=0.2 pan=0 steps=x...x...
//        attack= decay= release= cutoff= length=(sixteenths) echo=(feedback) density=
//   drums kick=x...x... snare=....x... hat=..x...x. gain=0.5
#include <cstdint>
#include <string>
#include <vector>

namespace assetc {

struct StereoLoop {
    std::vector<float> left, right;
};

StereoLoop RenderSong(const std::string& sourcePath);
std::vector<uint8_t> EncodeOggVorbis(const StereoLoop& loop, int sampleRate, float quality, uint32_t serial);

} // namespace assetc
