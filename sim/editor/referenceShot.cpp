// Photographs the Help menu's reference box for the editor's guide: referenceShot <file.png>.

#include "editor/editor.h"

#include <QApplication>
#include <QDialog>
#include <QPixmap>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    QApplication app(argc, argv);
    QDialog* box = makeReferenceBox(nullptr, -2);
    box->show();
    QApplication::processEvents();
    const bool saved = box->grab().save(QString::fromLocal8Bit(argv[1]));
    delete box;
    return saved ? 0 : 1;
}
