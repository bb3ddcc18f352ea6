// The system's answers: names, lock keys, programs and document viewers.
#include "system.h"

#include "files.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrl>

#include <pwd.h>
#include <unistd.h>

namespace pellidor {

QString computerName()
{
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? QStringLiteral("noname") : name;
}

QString userName()
{
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    for (const char* variable : {"USER", "LOGNAME"})
        if (const QString name = qEnvironmentVariable(variable); !name.isEmpty())
            return name;
    return {};
}

// The kernel names the keyboard lights "<device>::numlock" and so on; their
// brightness is the key's state. Without such a light the state is unknown.
std::optional<bool> lockKeyOn(LockKey key)
{
    const char* suffix = key == LockKey::Num ? "::numlock" : key == LockKey::Caps ? "::capslock" : "::scrolllock";
    const QDir leds(QStringLiteral("/sys/class/leds"));
    const QStringList lights = leds.entryList({QStringLiteral("*") + suffix}, QDir::Dirs | QDir::System);
    if (lights.isEmpty())
        return std::nullopt;
    bool on = false;
    bool known = false;
    for (const QString& light : lights) {
        const FileRead brightness = readWholeFile(leds.filePath(light + QStringLiteral("/brightness")));
        if (!brightness)
            continue;
        known = true;
        on = on || brightness.bytes.trimmed().toInt() > 0;
    }
    return known ? std::optional<bool>(on) : std::nullopt;
}

const std::vector<ProgramCommand>& knownSystemInfoPrograms()
{
    static const std::vector<ProgramCommand> programs = {
        {QStringLiteral("kinfocenter"), {}},
        {QStringLiteral("hardinfo2"), {}},
        {QStringLiteral("hardinfo"), {}},
        {QStringLiteral("gnome-system-monitor"), {QStringLiteral("--show-resources-tab")}},
        {QStringLiteral("mate-system-monitor"), {}},
        {QStringLiteral("xfce4-taskmanager"), {}},
    };
    return programs;
}

std::optional<ProgramCommand> findProgram(const std::vector<ProgramCommand>& candidates)
{
    for (const ProgramCommand& candidate : candidates) {
        const QString path = QStandardPaths::findExecutable(candidate.program);
        if (!path.isEmpty())
            return ProgramCommand{path, candidate.arguments};
    }
    return std::nullopt;
}

bool startProgram(const ProgramCommand& command)
{
    return QProcess::startDetached(command.program, command.arguments);
}

bool openWithDesktopViewer(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace pellidor
