// What the program asks of the system beyond files: the computer's and the
// user's name, the lock keys, the system information program, and starting
// programs or the desktop's viewer for a document.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace pellidor {

// The computer's network name; "noname" when the system gives none.
QString computerName();
// The name of the user running the program; empty when the system gives none.
QString userName();

enum class LockKey { Num, Caps, Scroll };
// Whether the lock key is on; no answer when the system does not tell.
std::optional<bool> lockKeyOn(LockKey key);

// A program and its arguments, started without a shell.
struct ProgramCommand {
    QString program;
    QStringList arguments;
};

// System information programs of the desktops, in the order they are tried.
const std::vector<ProgramCommand>& knownSystemInfoPrograms();
// The first candidate found on the search path, with its full path.
std::optional<ProgramCommand> findProgram(const std::vector<ProgramCommand>& candidates);
// Starts the program detached from this one; false when it could not start.
bool startProgram(const ProgramCommand& command);

// Opens a document with the desktop's viewer for its kind; false when none took it.
bool openWithDesktopViewer(const QString& path);

} // namespace pellidor
