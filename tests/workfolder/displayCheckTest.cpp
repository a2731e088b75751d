// The display check: which environments let the programs show their windows, and the real
// programs started with no display at all.

#include "displayCheck.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// The environment is filled in the order platform name, X11 display, Wayland display, as the rows
// below show; an empty string stands for a variable that is not set.
struct EnvironmentCase {
    const char* name;
    DisplayCheck::Environment environment;
    bool reachable;
};

class Environments : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(Environments, DecideWhetherADisplayCanBeReached)
{
    EXPECT_EQ(DisplayCheck::reachable(GetParam().environment), GetParam().reachable);
}

// A named platform decides which display counts: wayland-egl with only ":0" is unreachable, though
// the same ":0" with no platform is enough. Options after a colon are passed over, and a list such
// as "wayland;xcb" needs just one entry that can be reached. A blank platform must not be taken
// for one that needs no display.
INSTANTIATE_TEST_SUITE_P(
    Display, Environments,
    ::testing::Values(EnvironmentCase{"nothingSet", {"", "", ""}, false},
                      EnvironmentCase{"x11", {"", ":0", ""}, true},
                      EnvironmentCase{"wayland", {"", "", "wayland-0"}, true},
                      EnvironmentCase{"offscreen", {"offscreen", "", ""}, true},
                      EnvironmentCase{"minimalWithOptions", {"minimal:enable_fonts", "", ""}, true},
                      EnvironmentCase{"framebuffer", {"linuxfb", "", ""}, true},
                      EnvironmentCase{"xcbWithoutX11", {"xcb", "", "wayland-0"}, false},
                      EnvironmentCase{"xcbWithX11", {"xcb", ":1", ""}, true},
                      EnvironmentCase{"waylandWithoutWayland", {"wayland-egl", ":0", ""}, false},
                      EnvironmentCase{"fallbackList", {"wayland;xcb", ":0", ""}, true},
                      EnvironmentCase{"fallbackListWithNeither", {"wayland;xcb", "", ""}, false},
                      EnvironmentCase{"blankPlatform", {"  ", "", ""}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Display, PlatformArgumentWinsOverTheEnvironment)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    char program[] = "taviksim";
    char option[] = "-platform";
    char platform[] = "offscreen";
    char* argv[] = {program, option, platform, nullptr};
    EXPECT_EQ(DisplayCheck::forThisProcess(3, argv).platform, QByteArray("offscreen"));
    // With a count of 1 the option lies beyond the arguments, although argv still holds it, so the
    // variable decides.
    EXPECT_EQ(DisplayCheck::forThisProcess(1, argv).platform, QByteArray("xcb"));
    // The variable belongs to the whole test process. The checks above are EXPECT, not ASSERT, so
    // this line is reached even when one of them fails.
    qunsetenv("QT_QPA_PLATFORM");
}

struct ProgramCase {
    const char* name;
    const char* binary;
    const char* report;
};

class WithoutADisplay : public ::testing::TestWithParam<ProgramCase> {};

// Started with no display, the program says so in one line and ends with status 1, before
// Qt can abort with its own advice.
TEST_P(WithoutADisplay, SaysSoInOneLineAndEndsWithStatus1)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The platform variable goes too: a value such as offscreen would count as a reachable display
    // and the program would start normally.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QString::fromLocal8Bit(GetParam().binary), {});
    // False after a minute or when the program could not be started; the checks below would then
    // mean nothing.
    ASSERT_TRUE(program.waitForFinished(60000));
    // An abort by Qt would show here as a crash exit.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    // The whole error output is compared, final newline included, so one extra line from Qt fails
    // the test.
    EXPECT_EQ(program.readAllStandardError(), QByteArray(GetParam().report));
    EXPECT_EQ(program.readAllStandardOutput(), QByteArray());
}

INSTANTIATE_TEST_SUITE_P(
    Display, WithoutADisplay,
    ::testing::Values(ProgramCase{"taviksim", TAVIKSIM_BINARY,
                                  "taviksim: needs a display (DISPLAY or WAYLAND_DISPLAY) to show its windows; "
                                  "taviksim --batch runs programs without one\n"},
                      ProgramCase{"tapeunit", TAPEUNIT_BINARY,
                                  "tapeunit: needs a display (DISPLAY or WAYLAND_DISPLAY) to show its window\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
