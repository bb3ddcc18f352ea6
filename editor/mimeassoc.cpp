// Per-user file associations of a freedesktop desktop: the editor's desktop
// entry and the user's mimeapps.list.
#include "mimeassoc.h"

#include "files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>

#include <sys/stat.h>

namespace pellidor {

namespace {

const QByteArray kDefaultGroup = QByteArrayLiteral("Default Applications");
// The comment above a group the editor adds: the group goes again with the
// editor's last key, while a group that was there before stays, even empty.
const QByteArray kOwnGroupMark = QByteArrayLiteral("# Added by Lumbrix plain text");

bool isBlank(const QByteArray& line)
{
    return line.trimmed().isEmpty();
}

bool isHeader(const QByteArray& line)
{
    const QByteArray t = line.trimmed();
    return t.startsWith('[') && t.endsWith(']');
}

// The key of a "key=value" line; empty for comments, headers and blanks.
QByteArray keyOf(const QByteArray& line)
{
    const QByteArray t = line.trimmed();
    const qsizetype eq = t.indexOf('=');
    if (t.startsWith('#') || eq <= 0)
        return {};
    return t.left(eq).trimmed();
}

bool isBlankChar(char c)
{
    return c == ' ' || c == '\t';
}

bool isLineEnd(char c)
{
    return isBlankChar(c) || c == '\r' || c == '\n';
}

// A key line taken apart: the key, "=" and the blanks after it; the list;
// the blanks and the CR at its end. Put together again, they give the line.
struct KeyLine {
    QByteArray head, value, tail;

    explicit KeyLine(const QByteArray& line)
    {
        qsizetype start = line.indexOf('=') + 1;
        while (start < line.size() && isBlankChar(line[start]))
            ++start;
        qsizetype end = line.size();
        while (end > start && isLineEnd(line[end - 1]))
            --end;
        head = line.left(start);
        value = line.mid(start, end - start);
        tail = line.mid(end);
    }
    QByteArray line() const { return head + value + tail; }
};

bool sameId(const QByteArray& a, const QByteArray& b)
{
    return a.trimmed().compare(b, Qt::CaseInsensitive) == 0;
}

// The list's pieces between ";" without the id; the others stay as written.
QList<QByteArray> withoutId(const QByteArray& value, const QByteArray& id)
{
    QList<QByteArray> pieces = value.split(';');
    pieces.removeIf([&](const QByteArray& piece) { return sameId(piece, id); });
    return pieces;
}

// ---- desktop entry ----

// Characters escaped with a backslash inside a quoted argument.
bool escapedInQuotes(QChar c)
{
    return c == u'"' || c == u'`' || c == u'$' || c == u'\\';
}

// One argument of an Exec command line, quoted in whole: the characters that
// quoting reserves escaped, a literal "%" written "%%".
QString quotedArgument(const QString& argument)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (escapedInQuotes(c))
            quoted += u'\\';
        quoted += c;
        if (c == u'%')
            quoted += u'%';
    }
    return quoted + u'"';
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

// The shell command that runs its first argument with the rest.
const QString kRunArgument = QStringLiteral(R"(exec "$0" "$@")");

bool needsShell(const QString& programFile)
{
    return programFile.contains(u'%') || programFile.contains(u'=');
}

// ---- files ----

// A symbolic link, or a chain of them, that ends in a name naming nothing:
// the save follows it and creates the file it names.
bool linkToNothing(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
        return false;
    return ::stat(name.constData(), &status) != 0 && errno == ENOENT;
}

// One of the desktop's files, read the program's one way. A name that names
// no file yet reads as an empty file, which a change then creates; any other
// name that cannot be read (a named pipe, a device, a link loop, a folder
// that cannot be entered, a read that fails part way) gives the system's
// reason, so that nothing is written over what could not be read.
FileRead readDesktopFile(const QString& path)
{
    FileRead file = readWholeFile(path);
    if (!file && (nameIsMissing(path) || linkToNothing(path)))
        return {true, {}, {}};
    return file;
}

SaveOutcome failedOn(const QString& path, const QString& reason)
{
    return {false, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason)};
}

// Writes through the safe save, creating the folder when missing; a file
// that already holds the bytes is left alone.
SaveOutcome writeBytes(const QString& path, const QByteArray& bytes, const QByteArray& old)
{
    if (bytes == old && QFileInfo::exists(path))
        return {true, {}};
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return failedOn(QFileInfo(path).absolutePath(), QStringLiteral("The folder cannot be created"));
    const SaveOutcome saved = saveFileSafely(path, bytes);
    return saved ? saved : failedOn(path, saved.error);
}

QString xdgFolder(const char* variable, const QString& underHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::homePath() + QLatin1Char('/') + underHome;
}

} // namespace

// ---- mimeapps.list ----

MimeAppsList MimeAppsList::fromBytes(const QByteArray& bytes)
{
    MimeAppsList list;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        list.lines_.append(bytes.mid(start, next - start));
        start = next;
    }
    return list;
}

QByteArray MimeAppsList::bytes() const
{
    QByteArray all;
    for (const QByteArray& line : lines_)
        all += line;
    return all;
}

qsizetype MimeAppsList::groupStart(const QByteArray& group) const
{
    const QByteArray header = '[' + group + ']';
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

// A key given twice is read from its last line, and a group given twice is
// one group, its lines read in the order of the file, as GLib (and with it
// the desktops) reads a key file: the line found is the one they read.
qsizetype MimeAppsList::keyLine(const QByteArray& group, const QByteArray& key) const
{
    const QByteArray header = '[' + group + ']';
    qsizetype found = -1;
    bool inGroup = false;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (isHeader(lines_[i]))
            inGroup = lines_[i].trimmed() == header;
        else if (inGroup && keyOf(lines_[i]) == key)
            found = i;
    }
    return found;
}

qsizetype MimeAppsList::headerAbove(qsizetype line) const
{
    while (line > 0 && !isHeader(lines_[line]))
        --line;
    return line;
}

qsizetype MimeAppsList::lastFilledLine(qsizetype header) const
{
    qsizetype at = groupEnd(header) - 1;
    while (at > header && isBlank(lines_[at]))
        --at;
    return at;
}

// The break of the first line that has one. A file without a line feed
// that ends in a CR gets CR LF: the break added after that CR then reads as
// CR LF, as the file's own break, and so is taken away whole again.
// The breaks the editor adds never change which break the file has.
QByteArray MimeAppsList::lineBreak() const
{
    const QByteArray crlf = QByteArrayLiteral("\r\n");
    const QByteArray lf = QByteArrayLiteral("\n");
    for (const QByteArray& line : lines_)
        if (line.endsWith('\n'))
            return line.endsWith(crlf) ? crlf : lf;
    return !lines_.isEmpty() && lines_.last().endsWith('\r') ? crlf : lf;
}

// A line added after a last line without a line break gives that line the
// break and goes without one itself: the file ends as it ended.
void MimeAppsList::insertLine(qsizetype at, const QByteArray& text)
{
    const QByteArray lineEnd = lineBreak();
    if (at == lines_.size() && at > 0 && !lines_.last().endsWith('\n')) {
        lines_.last() += lineEnd;
        lines_.append(text);
        return;
    }
    lines_.insert(at, text + lineEnd);
}

// A last line without a line break takes the break of the line before it
// along: the break that adding it gave that line, which is the file's own
// break, and not whatever CR the line ended in before.
void MimeAppsList::removeLine(qsizetype at)
{
    const bool lastWithoutBreak = at == lines_.size() - 1 && !lines_[at].endsWith('\n');
    lines_.removeAt(at);
    if (!lastWithoutBreak || at == 0)
        return;
    const QByteArray lineEnd = lineBreak();
    if (lines_.last().endsWith(lineEnd))
        lines_.last().chop(lineEnd.size());
}

QStringList MimeAppsList::ids(const QByteArray& group, const QByteArray& mimeType) const
{
    const qsizetype line = keyLine(group, mimeType);
    if (line < 0)
        return {};
    QStringList result;
    for (const QByteArray& id : KeyLine(lines_[line]).value.split(';'))
        if (!isBlank(id))
            result << QString::fromUtf8(id.trimmed());
    return result;
}

bool MimeAppsList::isOwnGroup(qsizetype header) const
{
    return header > 0 && lines_[header - 1].trimmed() == kOwnGroupMark;
}

// A group added at the end of the file: after a blank line of its own (so
// that the file's own last lines, blank or not, stay as they were) and the
// mark that says the editor added it.
qsizetype MimeAppsList::addOwnGroup(const QByteArray& group)
{
    if (!lines_.isEmpty())
        insertLine(lines_.size(), {});
    insertLine(lines_.size(), kOwnGroupMark);
    insertLine(lines_.size(), '[' + group + ']');
    return lines_.size() - 1;
}

// The group the editor added goes with its mark and the blank line before
// them once nothing but blank lines is left in it; the lines are taken from
// the last, so that a file without a final line break keeps ending without one.
void MimeAppsList::removeOwnGroupIfEmpty(qsizetype header)
{
    if (!isOwnGroup(header) || lastFilledLine(header) != header)
        return;
    removeLine(header);
    removeLine(header - 1);
    if (header >= 2 && isBlank(lines_[header - 2]))
        removeLine(header - 2);
}

// A key the group lacks goes after the last filled line of the group's
// first header; a group the file lacks is added, marked, at its end.
void MimeAppsList::addKey(const QByteArray& group, const QByteArray& line)
{
    qsizetype header = groupStart(group);
    if (header < 0)
        header = addOwnGroup(group);
    insertLine(lastFilledLine(header) + 1, line);
}

void MimeAppsList::putFirst(const QByteArray& group, const QByteArray& mimeType,
                            const QByteArray& id)
{
    const qsizetype line = keyLine(group, mimeType);
    if (line < 0)
        return addKey(group, mimeType + '=' + id + ';');
    KeyLine key(lines_[line]);
    if (sameId(key.value.split(';').first(), id))
        return;
    const QByteArray others = withoutId(key.value, id).join(';');
    key.value = others.isEmpty() ? id : id + ';' + others;
    lines_[line] = key.line();
}

void MimeAppsList::remove(const QByteArray& group, const QByteArray& mimeType,
                          const QByteArray& id)
{
    const qsizetype line = keyLine(group, mimeType);
    if (line < 0)
        return;
    KeyLine key(lines_[line]);
    const QList<QByteArray> others = withoutId(key.value, id);
    if (others.size() == key.value.count(';') + 1)
        return; // the id is not listed
    if (key.value.compare(id + ';', Qt::CaseInsensitive) != 0) {
        key.value = others.join(';');
        lines_[line] = key.line();
        return;
    }
    const qsizetype header = headerAbove(line);
    removeLine(line);
    removeOwnGroupIfEmpty(header);
}

// ---- desktop entry ----

QString desktopExecValue(const QString& programFile)
{
    QString command = quotedArgument(programFile) + QStringLiteral(" %f");
    if (needsShell(programFile))
        command.prepend(QStringLiteral("sh -c ") + quotedArgument(kRunArgument) + u' ');
    return escapedValue(command);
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

std::optional<QStringList> FreedesktopAssociation::plainTextDefaults() const
{
    const FileRead list = readDesktopFile(mimeAppsPath());
    if (!list)
        return std::nullopt;
    return MimeAppsList::fromBytes(list.bytes).ids(kDefaultGroup, kMimeTypes.first().toUtf8());
}

bool FreedesktopAssociation::IsEditorAssociated() const
{
    const std::optional<QStringList> ids = plainTextDefaults();
    return ids && !ids->isEmpty() && ids->first().compare(kDesktopId, Qt::CaseInsensitive) == 0;
}

bool FreedesktopAssociation::IsNotepadAssociated() const
{
    const std::optional<QStringList> ids = plainTextDefaults();
    return ids && ids->isEmpty();
}

bool FreedesktopAssociation::sendToShortcutExists() const
{
    return QFileInfo(desktopEntryPath()).isFile();
}

SaveOutcome FreedesktopAssociation::writeDesktopEntry() const
{
    const QString path = desktopEntryPath();
    const FileRead old = readDesktopFile(path);
    if (!old)
        return failedOn(path, old.error);
    return writeBytes(path, desktopEntryText(programFile_).toUtf8(), old.bytes);
}

namespace {

QByteArray editedForEachType(const QByteArray& bytes,
                             void (MimeAppsList::*edit)(const QByteArray&, const QByteArray&, const QByteArray&))
{
    MimeAppsList list = MimeAppsList::fromBytes(bytes);
    for (const QString& type : FreedesktopAssociation::kMimeTypes)
        (list.*edit)(kDefaultGroup, type.toUtf8(), FreedesktopAssociation::kDesktopId.toUtf8());
    return list.bytes();
}

} // namespace

QByteArray FreedesktopAssociation::associatedList(const QByteArray& list)
{
    return editedForEachType(list, &MimeAppsList::putFirst);
}

QByteArray FreedesktopAssociation::restoredList(const QByteArray& list)
{
    return editedForEachType(list, &MimeAppsList::remove);
}

SaveOutcome FreedesktopAssociation::writeEditedList(const QByteArray& list,
                                                    QByteArray (*edit)(const QByteArray&)) const
{
    const QByteArray edited = edit(list);
    return edited == list ? SaveOutcome{true, {}} : writeBytes(mimeAppsPath(), edited, list);
}

// The editor goes first in the user's defaults; the programs listed before
// stay behind it, so that restoring brings them back. The list is read
// before the entry is written: a list that cannot be read changes nothing.
SaveOutcome FreedesktopAssociation::AssociateEditor()
{
    const FileRead list = readDesktopFile(mimeAppsPath());
    if (!list)
        return failedOn(mimeAppsPath(), list.error);
    const SaveOutcome entry = writeDesktopEntry();
    return entry ? writeEditedList(list.bytes, &associatedList) : entry;
}

// Removes the editor from the user's defaults; where nothing else is listed
// the system's own default applies again. The desktop entry stays.
SaveOutcome FreedesktopAssociation::RestoreNotepadAssociation()
{
    const FileRead list = readDesktopFile(mimeAppsPath());
    if (!list)
        return failedOn(mimeAppsPath(), list.error);
    return writeEditedList(list.bytes, &restoredList);
}

SaveOutcome FreedesktopAssociation::CreateSendToShortcut()
{
    return writeDesktopEntry();
}

bool FreedesktopAssociation::defaultsNameEditor() const
{
    const FileRead bytes = readDesktopFile(mimeAppsPath());
    if (!bytes)
        return true; // unknown: keep the entry
    const MimeAppsList list = MimeAppsList::fromBytes(bytes.bytes);
    for (const QString& type : kMimeTypes)
        if (list.ids(kDefaultGroup, type.toUtf8()).contains(kDesktopId, Qt::CaseInsensitive))
            return true;
    return false;
}

SaveOutcome FreedesktopAssociation::DeleteSendToShortcut()
{
    if (defaultsNameEditor())
        return {true, {}};
    QFile entry(desktopEntryPath());
    if (!entry.exists() || entry.remove())
        return {true, {}};
    return failedOn(entry.fileName(), entry.errorString());
}

} // namespace pellidor
