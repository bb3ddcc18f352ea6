// Pellidor: design check of statically determinate plane steel trusses.
// With --measure-startup it prints the milliseconds from start to the first
// shown main window and ends.
#include "application.h"
#include "cad.h"
#include "catalogue.h"
#include "commands.h"
#include "editor.h"
#include "mainwindow.h"
#include "pictures.h"
#include "regional.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellidor"));
    QApplication::setApplicationVersion(QString::fromUtf8(pellidor::kVersionText));
    QApplication::setWindowIcon(QIcon(pellidor::pictures::applicationIcon()));
    pellidor::useRegionalNumberFormat(QLocale());
    const pellidor::QtTranslations qtTexts(QLocale::system());

    pellidor::frmMain window(pellidor::catalogueFolder());
    pellidor::installCommands(window);
    // Unsaved drawings are offered for saving before the program ends.
    window.mayClose = pellidor::confirmCloseDrawings;
    pellidor::endProgramWithMainWindow(window);
    window.show();
    if (app.arguments().contains(QStringLiteral("--measure-startup"))) {
        // Runs once the events of the first showing have been handled.
        QTimer::singleShot(0, &app, [&] {
            std::printf("startup_ms %lld\n", static_cast<long long>(sinceStart.elapsed()));
            std::fflush(stdout);
            QApplication::quit();
        });
    }
    return app.exec();
}
