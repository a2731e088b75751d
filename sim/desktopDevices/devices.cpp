/*
 * Builds the devices in the header's order of declaration, so that each is handed only ones that
 * already exist; the system call comes last because it reaches nearly all of them. Also turns a
 * system name into a sound path and ties two switch actions to the keypad and the reader.
 */
#include "desktopDevices/devices.h"

#include "switches/actionTable.h"

#include <chrono>
#include <thread>

Devices::Devices(const Parts& parts)
    : machine(parts.machine), oper(parts.operWindow, parts.images, parts.style, parts.actions), console(oper),
      keypad(oper, console), clockView(parts.clockLabels), clock(clockView),
      tones(parts.sound, player,
            [](double seconds, std::function<void()> done) {
                // The delay sleeps on a detached thread, so done runs on that thread and not on
                // the caller's.
                std::thread([seconds, done = std::move(done)] {
                    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
                    done();
                }).detach();
            }),
      reader(link, parts.machine),
      call({parts.machine, console, keypad, clock, tones, reader, parts.moveTape, parts.operClear})
{
}

ToneGenerator::Host Devices::soundFor(const QString& sysname)
{
    if (sysname == QLatin1String("Linux"))
        return ToneGenerator::Host::aplay;
    if (sysname == QLatin1String("Darwin"))
        return ToneGenerator::Host::afplay;
    if (sysname == QLatin1String("Windows"))
        return ToneGenerator::Host::beep;
    // Names match exactly, case included; an empty or unknown one ends here.
    return ToneGenerator::Host::silent;
}

void Devices::bind(ActionTable& actions)
{
    // Both actions capture this, so they must not be called once this object is gone.
    actions.bind("keypad", [this](const std::string& label) { keypad.keypad(label); });
    actions.bind("ptr_load", [this](const std::string& label) { reader.ptr_load(label); });
}
