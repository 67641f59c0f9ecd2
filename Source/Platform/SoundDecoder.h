#pragma once
// Turns sound payloads held in memory into PCM: RIFF WAVE through SDL, Ogg Vorbis through
// vorbisfile. Effects are decoded whole; music is decoded block by block while it plays.
#include "Audio/AudioDevice.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

enum class SoundFormat { Unknown, Wav, OggVorbis };

// Recognised by the leading bytes: "RIFF....WAVE" or "OggS".
SoundFormat DetectSoundFormat(const uint8_t* data, size_t size);

// Decodes a whole sound into 16-bit PCM with one or two channels. On failure returns false and
// says why in error.
bool DecodeSound(const uint8_t* data, size_t size, PcmSound& out, std::string& error);

// Opens a stream over the bytes, which must stay alive and unchanged while the decoder exists
// (Ogg Vorbis is decoded from them as it plays; WAV is decoded at once). Null with error on failure.
std::unique_ptr<PcmStreamDecoder> OpenSoundStream(const uint8_t* data, size_t size, std::string& error);

// The longest sound decoded whole, in seconds: a broken or hostile payload cannot ask for more.
constexpr int kMaxDecodedSeconds = 300;
