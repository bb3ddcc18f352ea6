// Pellidor: design check of statically determinate plane steel trusses.
#include "commands.h"
#include "mainwindow.h"
#include "numtext.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    pellidor::setDecimalSeparator(QLocale().decimalPoint().at(0).toLatin1());
    pellidor::frmMain window;
    pellidor::installCommands(window);
    window.show();
    return app.exec();
}
