#include "tape_unit.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Closing the window ends the program a second later, not at once.
    app.setQuitOnLastWindowClosed(false);
    tapeunit::TapeUnit unit;
    unit.window().show();
    unit.start_service(5000);
    return app.exec();
}
