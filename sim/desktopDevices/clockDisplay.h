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

    void showTime(const std::string& hours, const std::string& minutes, const std::string& seconds) override
    {
        clockdata[2]->setText(QString::fromStdString(hours));
        clockdata[1]->setText(QString::fromStdString(minutes));
        clockdata[0]->setText(QString::fromStdString(seconds));
    }

private:
    Labels& clockdata;
};
