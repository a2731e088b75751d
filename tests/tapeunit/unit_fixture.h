#pragma once

#include "socket_client.h"
#include "tape_files.h"
#include "tape_unit.h"

#include <QGraphicsView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <optional>
#include <string>

namespace tapeunit::testing {

// A whole tape reader with its window shown, its service on a free loopback port, the file
// dialog answered by the test and the end of the program recorded instead of carried out.
class UnitFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        unit.window().show();
        const std::optional<quint16> bound = unit.start_service(0);
        ASSERT_TRUE(bound);
        port = *bound;
    }

    // Sends one request over a real connection while the window's event loop runs.
    Answer exchange(const std::string& request)
    {
        std::future<Answer> answer = send(request);
        EXPECT_TRUE(pump_until_ready(answer));
        return answer.get();
    }
    std::future<Answer> send(const std::string& request)
    {
        return std::async(std::launch::async, [port = port, request] { return exchange_blocking(port, request); });
    }
    int status()
    {
        const Answer answer = exchange("status");
        return answer.bytes.size() == 1 ? static_cast<unsigned char>(answer.bytes[0]) : -1;
    }

    // A real press of the first pointer button at (x, y) of the panel.
    void press_at(int x, int y)
    {
        QTest::mousePress(unit.window().Panel().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        QTest::mouseRelease(unit.window().Panel().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    }
    // A press in the middle of a button.
    void press(Lamp button)
    {
        static constexpr int tops[] = {40, 90, 140, 190};
        press_at(21 + 21, tops[static_cast<int>(button)] + 19);
    }
    // Loads a tape through the load button, the dialog answered with `path`.
    void load_through_button(const std::string& path)
    {
        next_file = path;
        press(Lamp::load);
    }
    LampState lamp(Lamp button) { return unit.window().panelkey(button).state(); }

    TapeFolder folder;
    std::optional<std::string> next_file;
    int dialogs = 0;
    std::function<void()> while_dialog_open;
    int ended = 0;
    TapeUnit unit{[this] {
                      ++dialogs;
                      if (while_dialog_open)
                          while_dialog_open();
                      return next_file;
                  },
                  [this] { ++ended; }};
    quint16 port = 0;
};

}  // namespace tapeunit::testing
