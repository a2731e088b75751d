#pragma once

#include "canvas/keyPanelCanvas.h"
#include "devices/systemClock.h"

#include <functional>

// The clock display on the key panel: label 2 hours, 1 minutes, 0 seconds.
class ClockDisplay : public ClockView {
public:
    struct Labels {
        KeyPanelCanvas& canvas;
        std::function<void()> shown; // has the panel show what changed
    };

    explicit ClockDisplay(Labels labels) : clockdata(std::move(labels)) {}

    void showTime(const std::string& hours, const std::string& minutes, const std::string& seconds) override
    {
        clockdata.canvas.showClock(2, hours);
        clockdata.canvas.showClock(1, minutes);
        clockdata.canvas.showClock(0, seconds);
        if (clockdata.shown)
            clockdata.shown();
    }

private:
    Labels clockdata;
};
