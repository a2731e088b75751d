/*
 * Passes the clock's hour, minute and second texts on to three labels it holds only by reference,
 * so the label array must outlive the display and be filled before a time is shown.
 */
#pragma once

#include "devices/systemClock.h"
#include "panel/canvasLabel.h"

#include <array>
#include <memory>

// The clock display on the key panel: label 2 hours, 1 minutes, 0 seconds.
class ClockDisplay : public ClockView {
public:
    using Labels = std::array<std::unique_ptr<CanvasLabel>, 3>;

    explicit ClockDisplay(Labels& labels) : clockdata(labels) {}

    void showTime(const QString& hours, const QString& minutes, const QString& seconds) override
    {
        clockdata[2]->setText(hours);
        clockdata[1]->setText(minutes);
        clockdata[0]->setText(seconds);
    }

private:
    Labels& clockdata;
};
