/*
 * Plays sound without holding up the caller, by running a player program or the Windows beep on a
 * detached thread. Each platform has one of the two: play starts no program on Windows, and beep
 * does nothing elsewhere.
 */
#include "desktopDevices/hostPlayer.h"

#include <cerrno>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

void HostPlayer::play(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return;
    std::thread([arguments] { play_wave(arguments); }).detach();
}

void HostPlayer::beep(int frequency, int milliseconds)
{
#ifdef _WIN32
    std::thread([frequency, milliseconds] {
        Beep(static_cast<DWORD>(frequency), static_cast<DWORD>(milliseconds));
    }).detach();
#else
    (void)frequency;
    (void)milliseconds;
#endif
}

bool HostPlayer::play_wave(const std::vector<std::string>& arguments)
{
#ifdef _WIN32
    (void)arguments;
    return false;
#else
    // The arguments go to the program as a list; no shell is involved.
    std::vector<std::string> texts = arguments;
    // These pointers lead into texts, which must stay unchanged until the player has been started.
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    // A signal can interrupt the wait, which then starts again; waiting also reaps the child.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // True even if the player itself ended with an error, as its status is not looked at.
    return true;
#endif
}
