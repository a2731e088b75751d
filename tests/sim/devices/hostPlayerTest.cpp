// The desktop's sound: the host player started with its argument list, and the sound path a
// system name chooses.

#include "desktopDevices/devices.h"
#include "desktopDevices/hostPlayer.h"

#include <gtest/gtest.h>

namespace {

TEST(HostSound, PlayerRunsWithItsArgumentListAndAMissingOneJustEnds)
{
    EXPECT_TRUE(HostPlayer::play_wave({"true"}));
    EXPECT_TRUE(HostPlayer::play_wave({"sh", "-c", "exit 3"})); // a failing player ends all the same
    EXPECT_FALSE(HostPlayer::play_wave({"no-such-player-anywhere", "sounds/69.wav"}));
}

struct SoundCase {
    const char* sysname;
    ToneGenerator::Host host;
};

class SoundPaths : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundPaths, SystemNameChoosesTheSoundPath)
{
    EXPECT_EQ(Devices::soundFor(QString::fromLatin1(GetParam().sysname)), GetParam().host);
}

INSTANTIATE_TEST_SUITE_P(Tones, SoundPaths,
                         ::testing::Values(SoundCase{"Linux", ToneGenerator::Host::aplay},
                                           SoundCase{"Darwin", ToneGenerator::Host::afplay},
                                           SoundCase{"Windows", ToneGenerator::Host::beep},
                                           SoundCase{"FreeBSD", ToneGenerator::Host::silent}),
                         [](const auto& info) { return std::string(info.param.sysname); });

} // namespace
