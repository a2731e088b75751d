#include "unit_fixture.h"

#include <QApplication>

namespace tapeunit {
namespace {

using namespace std::chrono_literals;
using testing::Answer;

class ServiceTest : public testing::UnitFixture {};

TEST_F(ServiceTest, StatusRepliesTheCodeAndLightsAlloc)
{
    EXPECT_EQ(lamp(Lamp::alloc), LampState::off);
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(lamp(Lamp::alloc), LampState::on);
    EXPECT_EQ(status(), 2);
    press(Lamp::run);
    EXPECT_EQ(status(), 1);
}

TEST_F(ServiceTest, RequestdataEchoesAndLatchesOnlyOnALoadedRunningReader)
{
    load_through_button(folder.write_bytes("t.vx8", {0x48, 0x69, 0x05}));
    // Loaded but not running: the echo and nothing else.
    Answer answer = exchange("requestdata");
    EXPECT_EQ(answer.bytes, "requestdata");
    EXPECT_TRUE(answer.closed);
    EXPECT_EQ(unit.state().status(), 2);
    EXPECT_EQ(exchange("getdata").bytes, std::string(1, '\0'));  // the latched byte is still 0
    EXPECT_EQ(unit.state().bufferpointer(), 2);                   // and the tape advanced all the same

    press(Lamp::run);
    EXPECT_EQ(exchange("requestdata").bytes, "requestdata");
    EXPECT_EQ(unit.state().status(), 4);
    EXPECT_EQ(exchange("getdata").bytes, "\x69");
    EXPECT_EQ(unit.state().status(), 4);
}

TEST_F(ServiceTest, BurstSendsTheWholeTapeAndAgainAfterRun)
{
    const std::vector<int> bytes{0x12, 0x34, 0x56, 0x78};
    load_through_button(folder.write_bytes("four.vx8", bytes));
    press(Lamp::run);
    exchange("requestdata");
    exchange("getdata");  // a burst sends every row whatever has been read before
    EXPECT_EQ(exchange("burst").bytes, "\x12\x34\x56\x78");
    EXPECT_EQ(unit.state().status(), 3);
    EXPECT_EQ(lamp(Lamp::load), LampState::off);
    EXPECT_EQ(lamp(Lamp::run), LampState::off);
    EXPECT_EQ(lamp(Lamp::alloc), LampState::on);

    press(Lamp::run);
    EXPECT_EQ(exchange("burst").bytes, "\x12\x34\x56\x78\x12\x34\x56\x78");
    // After a reset the buffer starts empty; without a tape there is nothing to send.
    press(Lamp::alloc);
    Answer empty = exchange("burst");
    EXPECT_TRUE(empty.closed);
    EXPECT_EQ(empty.bytes, "");
}

TEST_F(ServiceTest, BurstWithAParityErrorGoesOnToTheEnd)
{
    press(Lamp::pty);
    load_through_button(folder.write_bytes("odd.vx8", {0x90, 0x03, 0x80, 0xFF}));
    press(Lamp::run);
    EXPECT_EQ(exchange("burst").bytes, "\x90\x03\x80\xFF");
    EXPECT_EQ(lamp(Lamp::pty), LampState::fault);
    EXPECT_EQ(lamp(Lamp::run), LampState::off);
    EXPECT_EQ(unit.state().status(), 3);
}

TEST_F(ServiceTest, AnythingButACommandWordGetsAnEmptyReplyAndChangesNothing)
{
    const std::string requests[] = {"STATUS", "status\n", "stat", "burstx", "hello", std::string("die\0", 4),
                                    "\xff\xfe\xfd", "st\xc3\x28tus", "\xe2\x82"};
    for (const std::string& request : requests) {
        SCOPED_TRACE(request);
        const Answer answer = exchange(request);
        EXPECT_TRUE(answer.connected);
        EXPECT_TRUE(answer.closed);  // closed at once, not left waiting
        EXPECT_EQ(answer.bytes, "");
    }
    EXPECT_EQ(unit.state().status(), 0);
    EXPECT_EQ(lamp(Lamp::alloc), LampState::off);
    EXPECT_EQ(ended, 0);
}

TEST_F(ServiceTest, DieRepliesTheStatusAndEndsTheProgramASecondLater)
{
    press(Lamp::run);
    const Answer answer = exchange("die");
    EXPECT_EQ(answer.bytes, "\x01");
    EXPECT_TRUE(answer.closed);
    EXPECT_EQ(ended, 0);  // not at once ...
    const auto replied = std::chrono::steady_clock::now();
    EXPECT_TRUE(pumpUntil([&] { return ended > 0; }));  // ... but about a second later
    EXPECT_GE(std::chrono::steady_clock::now() - replied, 500ms);
    EXPECT_EQ(ended, 1);
}

TEST_F(ServiceTest, AfterDieNothingMoreIsServed)
{
    load_through_button(folder.write_bytes("t.vx8", {0x48, 0x69, 0x05}));
    press(Lamp::run);
    EXPECT_EQ(exchange("die").bytes, "\x01");
    const int pointer = unit.state().bufferpointer();
    for (const char* request : {"status", "getdata", "requestdata", "burst"}) {
        const Answer answer = exchange(request);
        EXPECT_EQ(answer.bytes, "") << request;
    }
    EXPECT_EQ(unit.state().bufferpointer(), pointer);
    EXPECT_EQ(unit.state().status(), 1);
    EXPECT_EQ(lamp(Lamp::alloc), LampState::off);
}

TEST_F(ServiceTest, ABurstIsSeenRunningButPaintedAtMostOnceAFrame)
{
    // Counts the paints of the paper tape.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    std::vector<int> bytes(1024);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<int>(i * 37 % 256);
    load_through_button(folder.write_bytes("long.vx8", bytes));
    press(Lamp::run);
    QApplication::processEvents();
    unit.window().Papertape().viewport()->installEventFilter(&counter);
    EXPECT_EQ(exchange("burst").bytes.size(), bytes.size());
    EXPECT_TRUE(pumpUntil([&] { return counter.paints >= 2; }));
    // Painting every row would take 1,024 paints; a frame holds many rows.
    EXPECT_LT(counter.paints, static_cast<int>(bytes.size() / 8));
    // Once the burst is over the tape shows where it stopped: run out, no holes left.
    for (int i = 0; i < window_rows; ++i)
        for (int bit = 0; bit < 8; ++bit)
            EXPECT_FALSE(unit.window().tapereader().row(i).hole_shown(bit)) << "row " << i;
}

TEST_F(ServiceTest, RequestWaitsWhileTheLoadDialogIsOpen)
{
    const std::string tape = folder.write_bytes("t.vx8", {0x48});
    std::future<Answer> waiting;
    bool reached_the_window = false;
    bool answered_during_dialog = true;
    while_dialog_open = [&] {
        waiting = send("status");
        // The dialog's own event loop keeps running meanwhile, and the request comes to the
        // window's thread through it: there it is either held back or, served, answered.
        const auto answered = [&] { return waiting.wait_for(0s) == std::future_status::ready; };
        reached_the_window = pumpUntil([&] { return unit.access().held() > 0 || answered(); });
        answered_during_dialog = answered();
    };
    load_through_button(tape);
    EXPECT_TRUE(reached_the_window);
    EXPECT_FALSE(answered_during_dialog);
    EXPECT_EQ(unit.access().held(), 0u);
    ASSERT_TRUE(testing::pump_until_ready(waiting));
    // Served after the load: the status it saw is the one loading left.
    EXPECT_EQ(waiting.get().bytes, "\x02");
    EXPECT_EQ(lamp(Lamp::alloc), LampState::on);
}

TEST_F(ServiceTest, PortInUseIsReportedAndTheFirstServiceGoesOn)
{
    // A second service on the same port cannot open it, and says why.
    ReaderService second([](const QByteArray&, const std::atomic<bool>&) { return Reply{}; }, port);
    EXPECT_FALSE(second.start());
    EXPECT_FALSE(second.error().isEmpty());
    EXPECT_EQ(exchange("status").bytes, std::string(1, '\0'));
}

}  // namespace
}  // namespace tapeunit
