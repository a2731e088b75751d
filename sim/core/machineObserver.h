#pragma once

// What changed in the machine, for whoever draws it. Each call names a part of the state; the
// observer reads the new values back from the machine when it redraws, so a burst of changes
// costs one redraw. Every call has an empty default, so an observer takes only what it shows.
class MachineObserver {
public:
    virtual ~MachineObserver() = default;

    virtual void registerChanged(int n) { (void)n; } // its value or its break lamp
    virtual void cellChanged(int address) { (void)address; } // word, shown or hidden, break mark
    virtual void programCounterChanged() {} // the counter and its underline
    virtual void instructionChanged() {}
    virtual void breakRowsChanged() {} // the break value and break register lamp rows
    virtual void messageChanged() {} // its text or its colour
    virtual void countersChanged() {} // the OPER title
    virtual void runStateChanged() {}
    virtual void inputWaitChanged() {} // an instruction began or ended waiting for the operator's word
    virtual void historyReset() {} // a load or a reset: nothing before it can be stepped back into
};
