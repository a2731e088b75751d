/*
 * Checks how a tone word becomes a note and how the note is played on each kind of host. The first
 * half decodes words directly into length and frequency. The second half plays them through a
 * generator whose sounds are recorded and whose note timers are fired by hand. Two times are kept
 * apart throughout: the note's length, which decides when the next note is accepted, and the
 * sounding time, which the gate makes shorter or longer.
 */
#include "recordingViews.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LengthCase {
    int code;
    double atTempo30;
    double atTempo120;
};

// The lengths of every code, in ms, as multiples of the base length 480000 / tempo.
const LengthCase lengths[] = {
    {13, 24000, 6000}, {12, 16000, 4000}, {11, 12000, 3000}, {10, 8000, 2000}, {9, 6000, 1500},
    {8, 4000, 1000},   {7, 3000, 750},    {6, 2000, 500},    {5, 1500, 375},   {4, 1000, 250},
    {3, 750, 187.5},   {2, 500, 125},     {1, 375, 93.75},   {0, 250, 62.5},
};

class Lengths : public ::testing::TestWithParam<LengthCase> {};

// The word is note 69 with the length code in its low digit. Code 12 is the base length itself,
// 16000 ms at tempo 30; code 13 is one and a half times that, and code 0 is a sixty-fourth, 250
// ms.
TEST_P(Lengths, NoteLengthAtTempo30And120)
{
    const int word = 0x4500 | GetParam().code;
    EXPECT_DOUBLE_EQ(ToneGenerator::decode(word, 15, 30)->lengthMs, GetParam().atTempo30);
    EXPECT_DOUBLE_EQ(ToneGenerator::decode(word, 15, 120)->lengthMs, GetParam().atTempo120);
}

INSTANTIATE_TEST_SUITE_P(Tones, Lengths, ::testing::ValuesIn(lengths),
                         [](const auto& info) { return "code" + std::to_string(info.param.code); });

// Code 0 is a sixty-fourth of the base, and 1684 / 64 is 26.3125. Dividing without the cut would
// give about 26.316 and fail.
TEST(Tones, ShortestNoteIsCodeZeroAtTempo285)
{
    // The base is cut to whole milliseconds first: 480000 / 285 = 1684.
    EXPECT_DOUBLE_EQ(ToneGenerator::decode(0x4500, 15, 285)->lengthMs, 26.3125);
}

struct FrequencyCase {
    int note;
    int hertz;
};

class Frequencies : public ::testing::TestWithParam<FrequencyCase> {};

// Notes are counted from 69 at 440 Hz. Twelve steps up give 440 x 1.059^12, about 875.4, where a
// true octave would be 880. Nine steps down give about 262.66. Both expected values drop the
// fraction.
TEST_P(Frequencies, StepOf1059NotTheExactSemitone)
{
    EXPECT_EQ(ToneGenerator::decode(GetParam().note << 8 | 6, 15, 30)->frequency, GetParam().hertz);
}

INSTANTIATE_TEST_SUITE_P(Tones, Frequencies,
                         ::testing::Values(FrequencyCase{60, 262}, FrequencyCase{69, 440}, FrequencyCase{81, 875}),
                         [](const auto& info) { return "note" + std::to_string(info.param.note); });

class Generator : public ::testing::Test {
protected:
    RecordingSound sound;
    ManualNoteTimers timers;
    ToneGenerator tones{ToneGenerator::Host::aplay, sound, timers.timer()};
};

TEST_F(Generator, StartUpAttributesSoundFarLongerThanTheNote)
{
    tones.play_tone(0x4506);
    ASSERT_EQ(sound.played.size(), 1u);
    // The count is in samples at 44100 a second: 588000 is 13.33 seconds, the 2 second note times
    // 100 / 15. The gate is a share of 15, so a gate above 15 sounds longer than the note.
    EXPECT_EQ(sound.played[0], (std::vector<std::string>{"chrt", "-i", "0", "aplay", "-q", "-s", "588000", "sounds/69.wav"}));
    EXPECT_TRUE(tones.check_note_finished());
    ASSERT_EQ(timers.pending.size(), 1u);
    EXPECT_DOUBLE_EQ(timers.pending[0].seconds, 2.0); // the flag clears after the note, not the sound
    timers.fireNext();
    EXPECT_FALSE(tones.check_note_finished());
}

TEST_F(Generator, AttributesSetGateAndTempoAndIgnoreTheTopBits)
{
    tones.set_tone_attributes(0xFF5A);
    EXPECT_EQ(tones.gate, 15);
    EXPECT_EQ(tones.tempo, 120);
    tones.play_tone(0x4506);
    EXPECT_DOUBLE_EQ(timers.pending[0].seconds, 0.5);
    // Index 6 is the sample count in the player's arguments. Gate 15 of 15 gives the full half
    // second, 22050 samples.
    EXPECT_EQ(sound.played[0][6], "22050"); // sounds the whole 500 ms
}

std::string hostName(ToneGenerator::Host host)
{
    switch (host) {
    case ToneGenerator::Host::beep:
        return "beep";
    case ToneGenerator::Host::aplay:
        return "aplay";
    case ToneGenerator::Host::afplay:
        return "afplay";
    case ToneGenerator::Host::silent:
        break;
    }
    return "silent";
}

// Gate 0: the note lasts its length but sounds for no time, so no player and no beep is
// started at all (aplay would take a count of 0 samples as no limit and play the whole file).
class GateZero : public ::testing::TestWithParam<ToneGenerator::Host> {};

TEST_P(GateZero, KeepsTheLengthAndStartsNoSound)
{
    RecordingSound sound;
    ManualNoteTimers timers;
    ToneGenerator tones(GetParam(), sound, timers.timer());
    tones.set_tone_attributes(0x005A);
    tones.play_tone(0x4506);
    EXPECT_TRUE(sound.played.empty());
    EXPECT_TRUE(sound.beeps.empty());
    EXPECT_TRUE(tones.check_note_finished());
    ASSERT_EQ(timers.pending.size(), 1u);
    EXPECT_DOUBLE_EQ(timers.pending[0].seconds, 0.5);
    // Asked directly, the argument builder also returns nothing for a sounding time of zero, so
    // the rule does not depend on `play_tone`.
    EXPECT_TRUE(ToneGenerator::playerArguments(GetParam(), 0.0, 69).empty());
    timers.fireNext();
    EXPECT_FALSE(tones.check_note_finished());
}

// The silent host is left out because it has no sound to suppress; its own test is further down.
INSTANTIATE_TEST_SUITE_P(Tones, GateZero,
                         ::testing::Values(ToneGenerator::Host::aplay, ToneGenerator::Host::afplay,
                                           ToneGenerator::Host::beep),
                         [](const auto& info) { return hostName(info.param); });

TEST_F(Generator, GateOneOnTheShortestNoteStillSounds)
{
    tones.set_tone_attributes(0x01FF); // gate 1, tempo 285: 26.3125 ms, sounding 1.754 ms
    tones.play_tone(0x4500);
    ASSERT_EQ(sound.played.size(), 1u);
    // 1.754 ms at 44.1 samples per millisecond is 77.4, cut to 77. It stays above zero, so the
    // player still gets a real limit.
    EXPECT_EQ(sound.played[0][6], "77");
}

TEST_F(Generator, IgnoredWordsChangeNothing)
{
    // The first two words have the top bit set, which puts the note above 127. The other two have
    // length codes 14 and 15, beyond the last valid code, 13. No timer is started for any of them,
    // so the next note is not held up.
    for (const int word : {0x8006, 0xFF06, 0x450E, 0x450F}) {
        tones.play_tone(word);
        EXPECT_FALSE(tones.check_note_finished()) << std::hex << word;
    }
    EXPECT_TRUE(sound.played.empty());
    EXPECT_TRUE(timers.pending.empty());
}

TEST_F(Generator, RestFlagAndUnusedBitsSoundTheSame)
{
    tones.play_tone(0x45F6); // rest flag and bits 6-4 set
    // Ends the first note; without this the second would be dropped and there would be nothing to
    // compare.
    timers.fireNext();
    tones.play_tone(0x4506);
    ASSERT_EQ(sound.played.size(), 2u);
    EXPECT_EQ(sound.played[0], sound.played[1]);
}

TEST_F(Generator, ASecondNoteWithinTheFirstsLengthIsDropped)
{
    tones.play_tone(0x4506);
    // The note is dropped, not queued: firing the timer does not bring it back, and it has to be
    // played again to be heard.
    tones.play_tone(0x3C06);
    EXPECT_EQ(sound.played.size(), 1u);
    EXPECT_EQ(timers.pending.size(), 1u);
    timers.fireNext();
    tones.play_tone(0x3C06);
    ASSERT_EQ(sound.played.size(), 2u);
    EXPECT_EQ(sound.played[1].back(), "sounds/60.wav");
}

TEST(Tones, WindowsBeepsTheFrequencyForTheSoundingTime)
{
    RecordingSound sound;
    ManualNoteTimers timers;
    ToneGenerator tones(ToneGenerator::Host::beep, sound, timers.timer());
    tones.play_tone(0x4506);
    ASSERT_EQ(sound.beeps.size(), 1u);
    // The beep takes milliseconds, so 13.333 seconds becomes 13333. It is the sounding time, not
    // the 2 second length.
    EXPECT_EQ(sound.beeps[0], std::make_pair(440, 13333));
    EXPECT_TRUE(sound.played.empty());
}

TEST(Tones, MacPlayerTakesTheSoundingTimeInSeconds)
{
    EXPECT_EQ(ToneGenerator::playerArguments(ToneGenerator::Host::afplay, 0.375, 72),
              (std::vector<std::string>{"afplay", "sounds/72.wav", "-t", "0.375"}));
}

// Six significant digits are meant, not six decimals: 13.33333 is shortened to 13.3333, while
// 0.00175416 keeps all its decimals because leading zeros do not count. A whole number is written
// without a decimal point.
TEST(Tones, MacPlayerTimesHaveAtMostSixDigits)
{
    EXPECT_EQ(ToneGenerator::playerArguments(ToneGenerator::Host::afplay, 2.0 * 100 / 15, 69)[3], "13.3333");
    EXPECT_EQ(ToneGenerator::playerArguments(ToneGenerator::Host::afplay, 0.00175416, 69)[3], "0.00175416");
    EXPECT_EQ(ToneGenerator::playerArguments(ToneGenerator::Host::afplay, 36.0, 69)[3], "36");
}

TEST(Tones, PlatformWithoutASoundPathStillTimesTheNote)
{
    RecordingSound sound;
    ManualNoteTimers timers;
    ToneGenerator tones(ToneGenerator::Host::silent, sound, timers.timer());
    tones.play_tone(0x4506);
    EXPECT_TRUE(sound.played.empty());
    EXPECT_TRUE(sound.beeps.empty());
    // Programs wait on this flag, so it must still be set and timed when nothing can be heard.
    EXPECT_TRUE(tones.check_note_finished());
    EXPECT_EQ(timers.pending.size(), 1u);
}

} // namespace
