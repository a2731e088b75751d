#include "socket_client.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace {

constexpr quint16 reader_port = 5000;

// Whether something already listens on 127.0.0.1:5000 (or holds it otherwise).
bool port_taken(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool taken = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0;
    ::close(fd);
    return taken;
}

// Whether the process still runs (a process that has ended but not been waited for does not).
bool alive(qint64 pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string skip, state;
    stat >> skip >> skip >> state;
    return stat && state != "Z" && state != "X";
}

// The network namespace a process is in, as its /proc entry names it; nothing when that
// cannot be read.
std::optional<std::string> network_of(const std::string& process)
{
    std::error_code error;
    const std::filesystem::path name = std::filesystem::read_symlink("/proc/" + process + "/ns/net", error);
    return error ? std::nullopt : std::optional<std::string>(name.string());
}

// Where a network namespace can be made (as root, as CI runs), this program runs in one of its
// own, so the tapeunit it starts on port 5000 never meets a simulator or reader running on the
// same machine, and they never meet it.
TEST(TapeunitProgram, RunsInANetworkOfItsOwnWhereTheMachineAllowsOne)
{
    if (std::system("unshare -n sh -c 'ip link set lo up' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no network namespace can be made here: the test shares the machine's loopback interface";
    // The launcher execs this program, so the parent is whatever started the test (ctest).
    const std::optional<std::string> own = network_of("self");
    const std::optional<std::string> starter = network_of(std::to_string(::getppid()));
    if (!own || !starter)
        GTEST_SKIP() << "the network namespaces cannot be read";
    EXPECT_NE(*own, *starter);
}

TEST(TapeunitProgram, DieEndsTheProgramAboutASecondLater)
{
    if (port_taken(reader_port))
        GTEST_SKIP() << "port 5000 is already taken by another program, so tapeunit could not serve on it";

    QProcess program;
    program.setWorkingDirectory(TAVIK_RUN_DIR);
    program.setReadChannel(QProcess::StandardError);
    program.start(TAPEUNIT_BINARY, {});
    ASSERT_TRUE(program.waitForStarted(5000));

    // Wait until it listens (a connection that sends nothing is simply dropped).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    bool listening = false;
    while (!listening && std::chrono::steady_clock::now() < deadline) {
        program.waitForReadyRead(50);
        const QByteArray errors = program.readAllStandardError();
        if (errors.contains("cannot listen")) {
            program.kill();
            program.waitForFinished(5000);
            GTEST_SKIP() << "port 5000 was taken by another program while tapeunit started: " << errors.toStdString();
        }
        listening = tapeunit::testing::exchange_blocking(reader_port, "", std::chrono::milliseconds(1)).connected;
        ASSERT_EQ(program.state(), QProcess::Running) << "tapeunit ended before it listened";
    }
    ASSERT_TRUE(listening);

    const tapeunit::testing::Answer answer = tapeunit::testing::exchange_blocking(reader_port, "die");
    EXPECT_EQ(answer.bytes, std::string(1, '\0'));  // the status of a fresh reader
    EXPECT_TRUE(answer.closed);
    EXPECT_TRUE(alive(program.processId()));  // it ends a second later, not at once
    const bool finished = program.waitForFinished(5000);
    if (!finished)
        program.kill();
    ASSERT_TRUE(finished);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
