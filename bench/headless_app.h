// Benchmarks of windows: one headless application for the whole run, with a
// settings store of the run's own and no command-line file for the editor.
#pragma once

#include "editor.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

namespace pellidor::bench {

inline void prepareHeadlessApplication()
{
    static int argc = 1;
    static char name[] = "pellidor_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: torn down among the exit handlers, after Qt's own
    // statics, the application crashes the run at its very end.
    static const QApplication* application = new QApplication(argc, argv);
    Q_UNUSED(application);
    static QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    setEditorCommandLine(QString());
}

} // namespace pellidor::bench
