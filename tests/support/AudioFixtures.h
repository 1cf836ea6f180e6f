#pragma once
// Small sound files made in the test: a RIFF WAVE sample and a one-voice PSID tune.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

// A 16-bit mono PCM WAV of `frames` samples of a quiet square wave.
inline std::vector<std::uint8_t> makeWav(std::uint32_t frames, std::uint32_t rate = 22050) {
    std::vector<std::uint8_t> w;
    auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
    auto put16 = [&](std::uint16_t v) { w.push_back(static_cast<std::uint8_t>(v)); w.push_back(static_cast<std::uint8_t>(v >> 8)); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) w.push_back(static_cast<std::uint8_t>(t[i])); };
    tag("RIFF"); put32(36 + frames * 2); tag("WAVE");
    tag("fmt "); put32(16); put16(1); put16(1); put32(rate); put32(rate * 2); put16(2); put16(16);
    tag("data"); put32(frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i) put16(static_cast<std::uint16_t>((i / 20) % 2 ? 3000 : -3000));
    return w;
}

// A PSID v2 tune at $1000: init sets full volume and starts a sawtooth on voice 1;
// play (every PAL frame) raises the pitch by one step, so the tune starts over after
// 256 frames.  `startPitch` varies the tune.  With reportsPosition, play also writes
// its "order position" (the pitch's top three bits) into the unused register $D41D,
// as the game's own player does.  Code at $1000 (init) and $1020 (play), the pitch
// at $1040, the reporting tune's frame counter at $1041.
inline std::vector<std::uint8_t> makePsid(std::uint8_t startPitch = 0x20, bool reportsPosition = false) {
    std::vector<std::uint8_t> h(0x7C, 0);
    std::memcpy(h.data(), "PSID", 4);
    h[0x05] = 2;                   // version
    h[0x07] = 0x7C;                // data offset
    h[0x0A] = 0x10; h[0x0B] = 0x00;  // init $1000
    h[0x0C] = 0x10; h[0x0D] = 0x20;  // play $1020
    h[0x0F] = 1;                   // one song
    h[0x11] = 1;                   // start song 1
    std::memcpy(h.data() + 0x16, "Kazeru test tune", 16);
    h[0x77] = 0x14;                // PAL, 6581
    std::vector<std::uint8_t> code(0x42, 0);
    const std::uint8_t init[] = {0xA9, 0x0F, 0x8D, 0x18, 0xD4,        // volume 15
                                 0xA9, 0x09, 0x8D, 0x05, 0xD4,        // attack/decay
                                 0xA9, 0xF0, 0x8D, 0x06, 0xD4,        // sustain/release
                                 0xA9, startPitch, 0x8D, 0x40, 0x10,  // pitch counter
                                 0x8D, 0x01, 0xD4,                    // frequency high
                                 0xA9, 0x21, 0x8D, 0x04, 0xD4,        // sawtooth, gate
                                 0x60};
    const std::uint8_t play[] = {0xEE, 0x40, 0x10, 0xAD, 0x40, 0x10, 0x8D, 0x01, 0xD4, 0x60};
    // Reporting: a frame counter from 0 of its own at $1041; the pitch is the counter
    // plus startPitch, the position the counter's top three bits (0 at the start, as
    // the game's player has it).
    const std::uint8_t playReporting[] = {0xEE, 0x41, 0x10, 0xAD, 0x41, 0x10,  // counter + 1
                                          0x18, 0x69, startPitch, 0x8D, 0x01, 0xD4,  // + pitch
                                          0xAD, 0x41, 0x10, 0x4A, 0x4A, 0x4A, 0x4A, 0x4A,  // >> 5
                                          0x8D, 0x1D, 0xD4, 0x60};                 // $D41D
    std::memcpy(code.data(), init, sizeof init);
    if (reportsPosition) {
        std::memcpy(code.data() + 0x20, playReporting, sizeof playReporting);
    } else {
        std::memcpy(code.data() + 0x20, play, sizeof play);
    }
    h.push_back(0x00);  // load address $1000 leads the data
    h.push_back(0x10);
    h.insert(h.end(), code.begin(), code.end());
    return h;
}

// The test tune broken by a JAM opcode, which halts the emulated CPU: with jamFrame
// 0 where init would return, after it has started the voice; else in play, on its
// jamFrame-th call (the pitch reaching startPitch + jamFrame), after that frame's
// pitch write.  Halting in init or in the first play call makes libsidplayfp 2.4
// run its chips far past their output buffers.
inline std::vector<std::uint8_t> makeJammingPsid(std::uint8_t jamFrame) {
    constexpr std::uint8_t kStartPitch = 0x20;
    constexpr std::size_t kCode = 0x7C + 2;  // header, load address
    std::vector<std::uint8_t> t = makePsid(kStartPitch);
    if (jamFrame == 0) {
        t[kCode + 28] = 0x02;  // init's RTS
        return t;
    }
    const std::uint8_t play[] = {0xEE, 0x40, 0x10, 0xAD, 0x40, 0x10, 0x8D, 0x01, 0xD4,  // pitch + 1, written
                                 0xC9, static_cast<std::uint8_t>(kStartPitch + jamFrame),  // the last frame?
                                 0xD0, 0x01, 0x02,                                       // then JAM
                                 0x60};
    std::memcpy(t.data() + kCode + 0x20, play, sizeof play);
    return t;
}

// 256 PAL frames of 19656 cycles at 985248 Hz: where the test tune starts over.
inline constexpr const char* kPsidLength = "0:05.107";
inline constexpr std::uint64_t kPsidLoopSamples = 225231;  // 256 * 19656 / 985248 * 44100, rounded

}  // namespace testsupport
