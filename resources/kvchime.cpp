// Writes the reminder's sound, a short two-note chime, as a PCM WAV file:
// kvchime <output file>.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

void put16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(v & 0xff);
    out.push_back(v >> 8);
}

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back((v >> (8 * i)) & 0xff);
}

void put4(std::vector<unsigned char>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(tag[i]));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kvchime <output>\n");
        return 1;
    }
    constexpr int rate = 22050;
    constexpr double seconds = 0.6;
    constexpr double pi = 3.14159265358979323846;
    const int frames = int(rate * seconds);

    // Two bell-like notes, the second a fourth below the first and a little later, each
    // fading out; the very end is faded to silence so the sound stops without a click.
    struct Note {
        double start, frequency, decay, level;
    };
    const Note notes[] = {{0.0, 1318.5, 7.0, 0.45}, {0.14, 987.8, 6.0, 0.45}};
    std::vector<std::int16_t> samples(frames);
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        double v = 0;
        for (const Note& n : notes) {
            if (t < n.start)
                continue;
            const double u = t - n.start;
            const double attack = std::min(1.0, u / 0.004);
            v += n.level * attack * std::exp(-n.decay * u) *
                 (std::sin(2 * pi * n.frequency * u) + 0.3 * std::sin(4 * pi * n.frequency * u));
        }
        const double tail = std::min(1.0, (seconds - t) / 0.02);
        v = std::max(-1.0, std::min(1.0, v * tail));
        samples[i] = std::int16_t(std::lround(v * 32000));
    }

    std::vector<unsigned char> out;
    const std::uint32_t dataBytes = std::uint32_t(frames * 2);
    put4(out, "RIFF");
    put32(out, 36 + dataBytes);
    put4(out, "WAVE");
    put4(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    put4(out, "data");
    put32(out, dataBytes);
    for (std::int16_t s : samples)
        put16(out, std::uint16_t(s));

    std::FILE* f = std::fopen(argv[1], "wb");
    bool ok = f != nullptr;
    if (f) {
        ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
        ok = std::fclose(f) == 0 && ok;
    }
    if (!ok) {
        std::fprintf(stderr, "kvchime: cannot write %s\n", argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
