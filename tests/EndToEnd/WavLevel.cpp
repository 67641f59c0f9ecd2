// Prints the loudness (root mean square of the first channel, in 16-bit units) of a stretch of a
// WAV file as OpenAL's wave writer leaves it, whose data length may still be open.
//
//   e2e_wav_level <file.wav> <from seconds> <to seconds>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
uint32_t Le(const std::vector<uint8_t>& bytes, size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v |= static_cast<uint32_t>(bytes[at + static_cast<size_t>(i)]) << (8 * i);
    return v;
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <file.wav> <from seconds> <to seconds>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    uint32_t channels = 0, rate = 0, bits = 0;
    size_t data = 0, length = 0;
    for (size_t offset = 12; offset + 8 <= bytes.size();) {
        const std::string id(bytes.begin() + static_cast<long>(offset),
                             bytes.begin() + static_cast<long>(offset) + 4);
        size_t size = Le(bytes, offset + 4, 4);
        if (id == "fmt " && offset + 24 <= bytes.size()) {
            channels = Le(bytes, offset + 10, 2);
            rate = Le(bytes, offset + 12, 4);
            bits = Le(bytes, offset + 22, 2);
        } else if (id == "data") {
            data = offset + 8;
            length = bytes.size() - data; // the writer may not have closed the length yet
            break;
        }
        offset += 8 + size + (size & 1);
    }
    if (!data || channels == 0 || rate == 0 || bits != 16) {
        std::fprintf(stderr, "not a 16-bit PCM WAV file\n");
        return 1;
    }
    const size_t frameBytes = 2 * channels;
    const size_t frames = length / frameBytes;
    const auto from = static_cast<size_t>(std::atof(argv[2]) * rate);
    const size_t to = std::min(frames, static_cast<size_t>(std::atof(argv[3]) * rate));
    if (from >= to) {
        std::fprintf(stderr, "the file holds %.2f seconds\n", static_cast<double>(frames) / rate);
        return 1;
    }
    double sum = 0;
    for (size_t f = from; f < to; ++f) {
        const double s = static_cast<int16_t>(Le(bytes, data + f * frameBytes, 2));
        sum += s * s;
    }
    std::printf("%.1f\n", std::sqrt(sum / static_cast<double>(to - from)));
    return 0;
}
