// kazeru_export_sounds OUTDIR: writes every sound effect as a loose WAV file for
// listening, and prints its length, peak and RMS level.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "datagen/Sounds.h"

namespace {

void printLevels(const SoundFile& file) {
    // Samples start after a 44-byte header, two bytes each, so 2044 bytes hold 1000 samples; the
    // unsigned subtraction needs at least 44 bytes.
    const std::size_t count = (file.wav.size() - 44) / 2;
    double peak = 0, sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Low byte first; the cast restores the sign, so bytes 0x00 0x80 become -32768 and v is
        // -1.0.
        const auto s = static_cast<std::int16_t>(file.wav[44 + 2 * i] | (file.wav[45 + 2 * i] << 8));
        const double v = s / 32768.0;
        peak = std::max(peak, std::abs(v));
        sum += v * v;
    }
    const double rms = count ? std::sqrt(sum / count) : 0;
    // The 1e-12 keeps log10 off zero, so silence prints as -240 dBFS.
    std::printf("%-24s %6.3f s  peak %6.2f dBFS  rms %6.2f dBFS\n", file.name.c_str(),
                static_cast<double>(count) / synth::kRate, 20 * std::log10(peak + 1e-12),
                20 * std::log10(rms + 1e-12));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    for (const SoundFile& file : makeSoundFiles()) {
        // Only the last part of the name is kept, so the file lands directly in OUTDIR without
        // needing subdirectories.
        const std::filesystem::path path = out / std::filesystem::path(file.name).filename();
        std::ofstream stream(path, std::ios::binary);
        stream.write(reinterpret_cast<const char*>(file.wav.data()), static_cast<std::streamsize>(file.wav.size()));
        // A failed open also leaves the stream failed, so it is caught here.
        if (!stream) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        printLevels(file);
    }
    return 0;
}
