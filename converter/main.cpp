// zordbconv: converts the file-history tables of older versions below the editor's data folder
// (ZORVEK_HOME, else $XDG_DATA_HOME/zorvek32) into file-history files, then ends.

#include "converter/Unit1.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(TForm1::Caption);
    TForm1 form;
    form.show();
    return app.exec();
}
