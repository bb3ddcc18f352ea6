// Per-user file associations of a freedesktop desktop: the editor's desktop
// entry and the user's mimeapps.list.
#include "mimeassoc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

namespace pellidor {

namespace {

const QString kDefaultGroup = QStringLiteral("Default Applications");

bool isHeader(const QString& line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'));
}

// The key of a "key=value" line; empty for comments, headers and blanks.
QString keyOf(const QString& line)
{
    const QString t = line.trimmed();
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (t.startsWith(QLatin1Char('#')) || eq <= 0)
        return {};
    return t.left(eq).trimmed();
}

QString valueOf(const QString& line)
{
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

// The key line with a new list, written as the old one was: the same
// spacing around "=", a final ";" when it had one.
QString withValue(const QString& line, const QStringList& ids)
{
    qsizetype start = line.indexOf(QLatin1Char('=')) + 1;
    while (start < line.size() && line[start].isSpace())
        ++start;
    const QString old = line.mid(start).trimmed();
    const bool finalSemicolon = old.isEmpty() || old.endsWith(QLatin1Char(';'));
    return line.left(start) + ids.join(QLatin1Char(';')) +
           (finalSemicolon ? QStringLiteral(";") : QString());
}

// Characters that make the Desktop Entry rules quote an Exec argument.
bool needsEscapeInQuotes(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
           c == QLatin1Char('\\');
}

// A desktop entry's string value: backslashes and control characters escaped.
QString escapedValue(const QString& value)
{
    QString out;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

// A missing file reads as empty; a file that exists but cannot be read gives
// nothing, so that no write replaces what could not be read.
std::optional<QString> readTextFile(const QString& path)
{
    if (!QFileInfo::exists(path))
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

// Writes through a symbolic link to its target, so that a linked
// configuration file stays linked.
bool writeTextFile(const QString& path, const QString& text)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString target = canonical.isEmpty() ? path : canonical;
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

QString xdgFolder(const char* variable, const QString& underHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::homePath() + QLatin1Char('/') + underHome;
}

bool sameId(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QStringList withoutId(QStringList ids, const QString& id)
{
    ids.removeIf([&](const QString& each) { return sameId(each, id); });
    return ids;
}

} // namespace

// ---- mimeapps.list ----

MimeAppsList MimeAppsList::fromText(const QString& text)
{
    MimeAppsList list;
    list.lines_ = text.split(QLatin1Char('\n'));
    return list;
}

QString MimeAppsList::text() const
{
    return lines_.join(QLatin1Char('\n'));
}

qsizetype MimeAppsList::groupStart(const QString& group) const
{
    const QString header = QLatin1Char('[') + group + QLatin1Char(']');
    for (qsizetype i = 0; i < lines_.size(); ++i)
        if (lines_[i].trimmed() == header)
            return i;
    return -1;
}

qsizetype MimeAppsList::groupEnd(qsizetype header) const
{
    qsizetype i = header + 1;
    while (i < lines_.size() && !isHeader(lines_[i]))
        ++i;
    return i;
}

qsizetype MimeAppsList::keyLine(qsizetype header, const QString& key) const
{
    const qsizetype end = groupEnd(header);
    for (qsizetype i = header + 1; i < end; ++i)
        if (keyOf(lines_[i]) == key)
            return i;
    return -1;
}

QStringList MimeAppsList::ids(const QString& group, const QString& mimeType) const
{
    const qsizetype header = groupStart(group);
    const qsizetype line = header < 0 ? -1 : keyLine(header, mimeType);
    if (line < 0)
        return {};
    QStringList result;
    for (const QString& id : valueOf(lines_[line]).split(QLatin1Char(';')))
        if (!id.trimmed().isEmpty())
            result << id.trimmed();
    return result;
}

void MimeAppsList::setIds(const QString& group, const QString& mimeType, const QStringList& ids)
{
    const QString entry =
        mimeType + QLatin1Char('=') + ids.join(QLatin1Char(';')) + QLatin1Char(';');
    const qsizetype header = groupStart(group);
    if (header < 0) {
        if (ids.isEmpty())
            return;
        // Before the file's final line break (the empty last element), after
        // one blank line.
        const bool finalBreak = !lines_.isEmpty() && lines_.last().isEmpty();
        qsizetype at = finalBreak ? lines_.size() - 1 : lines_.size();
        QStringList added{QLatin1Char('[') + group + QLatin1Char(']'), entry};
        if (at > 0 && !lines_[at - 1].trimmed().isEmpty())
            added.prepend(QString());
        if (!finalBreak)
            added.append(QString());
        for (const QString& line : added)
            lines_.insert(at++, line);
        return;
    }
    const qsizetype line = keyLine(header, mimeType);
    if (line >= 0) {
        if (ids.isEmpty())
            lines_.removeAt(line);
        else
            lines_[line] = withValue(lines_[line], ids);
        return;
    }
    if (ids.isEmpty())
        return;
    // After the group's last line that is not blank.
    qsizetype at = groupEnd(header);
    while (at > header + 1 && lines_[at - 1].trimmed().isEmpty())
        --at;
    lines_.insert(at, entry);
}

// ---- desktop entry ----

QString desktopExecValue(const QString& programFile)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : programFile) {
        if (needsEscapeInQuotes(c))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return escapedValue(quoted + QStringLiteral(" %f"));
}

QString desktopEntryText(const QString& programFile)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Lumbrix plain text\n"
                          "Comment=A better note pad\n"
                          "Exec=%1\n"
                          "Icon=accessories-text-editor\n"
                          "MimeType=text/plain;text/x-log;\n"
                          "Terminal=false\n")
        .arg(desktopExecValue(programFile));
}

QString xdgDataHome()
{
    return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString xdgConfigHome()
{
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

// ---- back end ----

const QString FreedesktopAssociation::kDesktopId = QStringLiteral("lumbrix.desktop");
const QStringList FreedesktopAssociation::kMimeTypes{QStringLiteral("text/plain"),
                                                     QStringLiteral("text/x-log")};

FreedesktopAssociation::FreedesktopAssociation(QString programFile)
    : programFile_(std::move(programFile))
{
}

QString FreedesktopAssociation::desktopEntryPath() const
{
    return xdgDataHome() + QStringLiteral("/applications/") + kDesktopId;
}

QString FreedesktopAssociation::mimeAppsPath() const
{
    return xdgConfigHome() + QStringLiteral("/mimeapps.list");
}

QStringList FreedesktopAssociation::plainTextDefaults() const
{
    const std::optional<QString> text = readTextFile(mimeAppsPath());
    if (!text)
        return {};
    return MimeAppsList::fromText(*text).ids(kDefaultGroup, kMimeTypes.first());
}

bool FreedesktopAssociation::IsEditorAssociated() const
{
    const QStringList ids = plainTextDefaults();
    return !ids.isEmpty() && sameId(ids.first(), kDesktopId);
}

bool FreedesktopAssociation::IsNotepadAssociated() const
{
    const std::optional<QString> text = readTextFile(mimeAppsPath());
    return text && MimeAppsList::fromText(*text).ids(kDefaultGroup, kMimeTypes.first()).isEmpty();
}

bool FreedesktopAssociation::sendToShortcutExists() const
{
    return QFileInfo(desktopEntryPath()).isFile();
}

bool FreedesktopAssociation::writeDesktopEntry() const
{
    return writeTextFile(desktopEntryPath(), desktopEntryText(programFile_));
}

// The editor goes first in the user's defaults; the programs listed before
// stay behind it, so that restoring brings them back.
void FreedesktopAssociation::AssociateEditor()
{
    if (!writeDesktopEntry())
        return;
    const std::optional<QString> text = readTextFile(mimeAppsPath());
    if (!text)
        return;
    MimeAppsList list = MimeAppsList::fromText(*text);
    for (const QString& type : kMimeTypes) {
        const QStringList others = withoutId(list.ids(kDefaultGroup, type), kDesktopId);
        list.setIds(kDefaultGroup, type, QStringList{kDesktopId} + others);
    }
    writeTextFile(mimeAppsPath(), list.text());
}

// Removes the editor from the user's defaults; where nothing else is listed
// the system's own default applies again. The desktop entry stays.
void FreedesktopAssociation::RestoreNotepadAssociation()
{
    const std::optional<QString> text = readTextFile(mimeAppsPath());
    if (!text)
        return;
    MimeAppsList list = MimeAppsList::fromText(*text);
    for (const QString& type : kMimeTypes)
        list.setIds(kDefaultGroup, type, withoutId(list.ids(kDefaultGroup, type), kDesktopId));
    const QString edited = list.text();
    if (edited != *text)
        writeTextFile(mimeAppsPath(), edited);
}

void FreedesktopAssociation::CreateSendToShortcut()
{
    writeDesktopEntry();
}

bool FreedesktopAssociation::defaultsNameEditor() const
{
    const std::optional<QString> text = readTextFile(mimeAppsPath());
    if (!text)
        return true; // unknown: keep the entry
    const MimeAppsList list = MimeAppsList::fromText(*text);
    for (const QString& type : kMimeTypes)
        if (list.ids(kDefaultGroup, type).contains(kDesktopId, Qt::CaseInsensitive))
            return true;
    return false;
}

void FreedesktopAssociation::DeleteSendToShortcut()
{
    if (!defaultsNameEditor())
        QFile::remove(desktopEntryPath());
}

} // namespace pellidor
