/*
 * Fills a SoundBank from a small sfx.bin written for the test and checks its indexes, label
 * lookup, muting and clearing. fill() writes the samples, opens the archive, adds the table's
 * sounds in order and closes the archive again, so later lookups and plays work from the bank
 * alone. Playing is checked through the recorder's list of plays, where a sample's length leads
 * back to its place in the table. That place equals the bank's index only while no earlier sample
 * is missing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/SoundBank.h"
#include "datagen/ArchiveWriter.h"
#include "platform/SamplePlay.h"
#include "resources/AssetLoader.h"
#include "support/AudioFixtures.h"
#include "support/TestDir.h"

namespace {

struct GameSound {
    const char* label;
    const char* entry;
};

// The game's fourteen sounds in their index order.
const GameSound kGameSounds[] = {
    {"Attack1", "sfx\\attack1.wav"},         {"Attack2", "sfx\\attack2.wav"},
    {"Attack3", "sfx\\attack3.wav"},         {"Attack1 hit", "sfx\\attack1_hit.wav"},
    {"Attack2 hit", "sfx\\attack2_hit.wav"}, {"Attack3 hit", "sfx\\attack3_hit.wav"},
    {"Attack4 hit", "sfx\\attack4_hit.wav"}, {"Attack5 hit", "sfx\\attack5_hit.wav"},
    {"Zenko1 hit", "sfx\\attack_zenko1.wav"}, {"Zenko2 hit", "sfx\\attack_zenko2.wav"},
    {"fall1", "sfx\\fall1.wav"},             {"fall2", "sfx\\fall2.wav"},
    {"hoa kinno", "sfx\\hoa_kinno.wav"},     {"gong", "sfx\\gong.wav"},
};
constexpr int kSoundCount = 14;

// Entries are written with forward slashes while addSound is given the backslash form, so
// sfx\gong.wav is stored as sfx/gong.wav and the lookup has to bridge the two.
std::string archiveName(const char* entry) {
    std::string name = entry;
    for (char& c : name) if (c == '\\') c = '/';
    return name;
}

// Each sound's sample has its own length (1000 + 10 * its place in the table) so a
// played sample tells which sound it was.
std::uint32_t lengthOf(int tableIndex) { return 1000 + 10 * static_cast<std::uint32_t>(tableIndex); }

class SoundBankTest : public ::testing::Test {
protected:
    // Writes sfx.bin without the entries named in `missing` and fills the bank from it
    // as the game does; remembers what each addSound returned.
    void fill(const std::vector<std::string>& missing = {}) {
        ArchiveWriter sfx;
        for (int i = 0; i < kSoundCount; ++i) {
            const std::string name = archiveName(kGameSounds[i].entry);
            bool skip = false;
            for (const auto& m : missing) skip = skip || m == name;
            // The length comes from the table place even when an earlier entry is left out, so
            // gong keeps 1000 + 10 * 13 = 1130 whatever its index in the bank.
            if (!skip) sfx.add(name, testsupport::makeWav(lengthOf(i)));
        }
        ASSERT_TRUE(sfx.write("sfx.bin"));
        ASSERT_TRUE(loader.openArchive("sfx.bin"));
        for (const GameSound& s : kGameSounds) added.push_back(bank.addSound(s.entry, s.label));
        loader.closeArchive();
    }
    // The table place of the sound that a recorded play started, or -1.
    static int playedSound(const platform::SamplePlay& p) {
        for (int i = 0; i < kSoundCount; ++i) if (p.sample->len == lengthOf(i)) return i;
        return -1;
    }

    testsupport::ScopedWorkDir dir;
    AssetLoader loader;
    // Built with a pointer to loader, so loader must be declared first; it is then also destroyed
    // after the bank.
    SoundBank bank{&loader};
    std::vector<int> added;
    platform::SamplePlayRecorder recorder;
};

TEST_F(SoundBankTest, FullArchiveGivesEachLabelItsIndex) {
    fill();
    ASSERT_EQ(bank.sounds.size(), 14u);
    for (int i = 0; i < kSoundCount; ++i) {
        SCOPED_TRACE(kGameSounds[i].label);
        EXPECT_EQ(added[i], i);
        EXPECT_EQ(bank.sounds[i]->label, kGameSounds[i].label);
        ASSERT_NE(bank.findSound(kGameSounds[i].label), nullptr);
        EXPECT_EQ(bank.findSound(kGameSounds[i].label)->len, lengthOf(i));
    }
}

TEST_F(SoundBankTest, MissingSampleIsSkippedAndLaterIndexesMoveDown) {
    fill({"sfx/attack2.wav"});
    EXPECT_EQ(added[1], -1);
    EXPECT_EQ(bank.sounds.size(), 13u);
    EXPECT_EQ(bank.findSound("Attack2"), nullptr);
    EXPECT_EQ(added[2], 1);  // Attack3
    EXPECT_EQ(added[3], 2);  // Attack1 hit
    EXPECT_EQ(added[13], 12);  // gong
    bank.playSound("gong");  // sound 12 now
    bank.playSound("Attack2");
    ASSERT_EQ(recorder.plays.size(), 1u);
    // Place 13 in the table although the bank index is 12, because the recorded sample is 1130
    // long. The single play also shows that the missing Attack2 started nothing.
    EXPECT_EQ(playedSound(recorder.plays[0]), 13);
}

TEST_F(SoundBankTest, NoArchiveOpenAddsNothing) {
    EXPECT_EQ(bank.addSound("sfx\\gong.wav", "gong"), -1);
    EXPECT_TRUE(bank.sounds.empty());
}

struct LabelCase {
    const char* label;
    int expectedSound;  // table place, -1 = nothing plays
};

// Fixture and parameter come from separate bases, so a TEST_P here can use both fill() and
// GetParam().
class SoundBankLabels : public SoundBankTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(SoundBankLabels, PlaySoundMatchesTheWholeLabelExactly) {
    fill();
    bank.playSound(GetParam().label);
    if (GetParam().expectedSound < 0) {
        EXPECT_TRUE(recorder.plays.empty());
        EXPECT_EQ(bank.findSound(GetParam().label), nullptr);
        return;
    }
    ASSERT_EQ(recorder.plays.size(), 1u);
    const platform::SamplePlay& p = recorder.plays[0];
    EXPECT_EQ(playedSound(p), GetParam().expectedSound);
    // Full volume, centre, own frequency, once.
    EXPECT_EQ(p.volume, 255);
    EXPECT_EQ(p.pan, 128);
    EXPECT_EQ(p.frequency, 1000);
    EXPECT_EQ(p.loop, 0);
}

// The -1 rows each miss a real label in one way: a trailing space, the case of a letter, a leading
// space, only the start of a label, or no text at all.
INSTANTIATE_TEST_SUITE_P(Labels, SoundBankLabels,
                         ::testing::Values(LabelCase{"gong", 13}, LabelCase{"Zenko1 hit", 8},
                                           LabelCase{"hoa kinno", 12}, LabelCase{"gong ", -1},
                                           LabelCase{"Gong", -1}, LabelCase{" gong", -1},
                                           LabelCase{"Attack", -1}, LabelCase{"", -1}));

TEST_F(SoundBankTest, EmptyBankPlaysNothing) {
    bank.playSound("gong");
    EXPECT_TRUE(recorder.plays.empty());
}

TEST_F(SoundBankTest, MutedSilencesBothWaysUntilCleared) {
    fill();
    bank.muted = true;
    bank.playSound("gong");
    bank.playSound("Attack1");
    EXPECT_TRUE(recorder.plays.empty());
    // Plays asked for while muted are dropped, not kept for later: exactly two are on record after
    // the calls below.
    bank.muted = false;
    bank.playSound("gong");
    bank.playSound("Attack1");
    ASSERT_EQ(recorder.plays.size(), 2u);
    EXPECT_EQ(playedSound(recorder.plays[0]), 13);
    EXPECT_EQ(playedSound(recorder.plays[1]), 0);
}

TEST_F(SoundBankTest, EveryPlayStartsAVoiceOfItsOwn) {
    fill();
    bank.playSound("Attack1");
    bank.playSound("Attack1");
    ASSERT_EQ(recorder.plays.size(), 2u);
    // Both plays share the one stored sample; the second call is recorded as a new play.
    EXPECT_EQ(recorder.plays[0].sample, recorder.plays[1].sample);
}

TEST_F(SoundBankTest, SameLabelTwiceFindsTheFirst) {
    fill();
    ASSERT_TRUE(loader.openArchive("sfx.bin"));
    // fill() closed the archive, hence the reopening. Indexes 0 to 13 are taken, so this gets 14;
    // its sample is 1000 long, so the 1130 found below belongs to the earlier gong.
    EXPECT_EQ(bank.addSound("sfx\\attack1.wav", "gong"), 14);
    loader.closeArchive();
    EXPECT_EQ(bank.findSound("gong")->len, lengthOf(13));
}

TEST_F(SoundBankTest, ClearSoundsEmptiesTheBank) {
    fill();
    bank.clearSounds();
    EXPECT_TRUE(bank.sounds.empty());
    EXPECT_EQ(bank.findSound("gong"), nullptr);
    bank.playSound("Attack1");
    EXPECT_TRUE(recorder.plays.empty());
}

}  // namespace
