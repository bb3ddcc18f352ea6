// Per-user file associations of a freedesktop desktop: the editor's desktop
// entry and the user's mimeapps.list.
#include "mimeassoc.h"

#include "files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include <sys/stat.h>

namespace pellidor {

namespace {

const QByteArray kDefaultGroup = QByteArrayLiteral("Default Applications");
const QByteArray kAddedGroup = QByteArrayLiteral("Added Associations");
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

// Desktop ids are told apart by their letter case, as the desktops do:
// LUMBRIX.desktop is another program's entry.
bool sameId(const QByteArray& piece, const QByteArray& id)
{
    return piece.trimmed() == id;
}

// The list's pieces between ";" without the id; the others stay as written.
QList<QByteArray> withoutId(const QByteArray& value, const QByteArray& id)
{
    QList<QByteArray> pieces = value.split(';');
    pieces.removeIf([&](const QByteArray& piece) { return sameId(piece, id); });
    return pieces;
}

bool listsId(const QByteArray& value, const QByteArray& id)
{
    return withoutId(value, id).size() != value.count(';') + 1;
}

// The blanks GLib passes over around a key file's value: its
// g_ascii_isspace, which leaves out the vertical tab.
bool isKeyFileSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// A key file's boolean as GLib reads it: "true" or "1" (the blanks around
// it passed over) is true; anything else, "True" and "yes" among them, is
// read as false.
bool keyFileTrue(const QByteArray& line)
{
    qsizetype start = line.indexOf('=') + 1;
    qsizetype end = line.size();
    while (start < end && isKeyFileSpace(line[start]))
        ++start;
    while (end > start && isKeyFileSpace(line[end - 1]))
        --end;
    const QByteArray value = line.mid(start, end - start);
    return value == "true" || value == "1";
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

// A value between double quotes as the shell reads it: a backslash takes
// away the meaning of the quote, backslash, dollar and backquote after it.
QByteArray shellUnquoted(const QByteArray& quoted)
{
    QByteArray value;
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        if (quoted[i] == '\\' && i + 1 < quoted.size() && QByteArrayLiteral("\"\\$`").contains(quoted[i + 1]))
            ++i;
        value += quoted[i];
    }
    return value;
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

// One of the desktop's settings files, read the program's one way. A name
// that names no file yet reads as an empty file, which a change then
// creates; any other name that cannot be read (a named pipe, a device, a
// link loop, a folder that cannot be entered, a read that fails part way, a
// file larger than a settings file ever is) gives the system's reason, so
// that nothing is written over what could not be read.
FileRead readDesktopFile(const QString& path)
{
    FileRead file = readWholeFile(path, kMaxSettingsFileBytes);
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

QList<MimeAppsList::KeyAt> MimeAppsList::keysOf(const QByteArray& group) const
{
    const QByteArray wanted = '[' + group + ']';
    QList<KeyAt> found;
    qsizetype header = -1;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (isHeader(lines_[i]))
            header = lines_[i].trimmed() == wanted ? i : -1;
        else if (header >= 0 && !keyOf(lines_[i]).isEmpty())
            found.append({header, i});
    }
    return found;
}

QList<MimeAppsList::KeyAt> MimeAppsList::keyLines(const QByteArray& group, const QByteArray& key) const
{
    QList<KeyAt> found = keysOf(group);
    found.removeIf([&](const KeyAt& at) { return keyOf(lines_[at.line]) != key; });
    return found;
}

bool MimeAppsList::namesAnywhere(const QByteArray& group, const QByteArray& id) const
{
    const QList<KeyAt> keys = keysOf(group);
    return std::any_of(keys.begin(), keys.end(),
                       [&](const KeyAt& at) { return listsId(KeyLine(lines_[at.line]).value, id); });
}

// A key given twice is read from its last line, and a group given twice is
// one group, its lines read in the order of the file, as GLib (and with it
// the desktops) reads a key file: the line found is the one they read.
qsizetype MimeAppsList::keyLine(const QByteArray& group, const QByteArray& key) const
{
    const QList<KeyAt> lines = keyLines(group, key);
    return lines.isEmpty() ? -1 : lines.last().line;
}

// The mark of a group the editor added belongs to that group, not to the
// one above it: a key added above goes before the mark.
qsizetype MimeAppsList::lastFilledLine(qsizetype header) const
{
    const qsizetype end = groupEnd(header);
    qsizetype at = end - 1;
    if (end < lines_.size() && at > header && isOwnGroup(end))
        --at;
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

// The lines marked go all at once, as if taken one by one from the last:
// a last line without a line break takes the break of the line before it
// along (the break that adding it gave that line, which is the file's own
// break, and not whatever CR the line ended in before). Where that line
// goes too, it ends the file without a break in its turn, and so takes the
// break of the line before it; where it had another break, it keeps that
// and takes none.
void MimeAppsList::takeOut(const std::vector<bool>& gone)
{
    const QByteArray lineEnd = lineBreak();
    const qsizetype last = lines_.size() - 1;
    bool chopLast = false;
    if (gone[std::size_t(last)] && !lines_[last].endsWith('\n')) {
        for (qsizetype at = last; at > 0; --at) {
            const bool fileBreak = lines_[at - 1].endsWith(lineEnd);
            if (!gone[std::size_t(at - 1)]) {
                chopLast = fileBreak;
                break;
            }
            if (!fileBreak)
                break;
        }
    }
    QList<QByteArray> kept;
    kept.reserve(lines_.size());
    for (qsizetype at = 0; at <= last; ++at)
        if (!gone[std::size_t(at)])
            kept.append(std::move(lines_[at]));
    lines_ = std::move(kept);
    if (chopLast)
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

// A group the editor added goes with its mark and the blank line before
// them once nothing but blank lines is left in it, as lastFilledLine tells
// with the lines marked taken out: no line is left, or the first that is
// not blank is a header, or the mark of a group the editor added right
// above its header. The lines are looked at once, from the last up,
// keeping the first line left after each, and the first filled one.
void MimeAppsList::markOwnGroupsLeftEmpty(const QList<qsizetype>& headers, std::vector<bool>& gone) const
{
    const qsizetype end = lines_.size();
    qsizetype nextLeft = end, firstFilled = end, afterFilled = end;
    auto header = headers.begin();
    for (qsizetype at = end - 1; at >= 0 && header != headers.end(); --at) {
        if (at == *header) {
            ++header;
            const bool leftEmpty = firstFilled == end || isHeader(lines_[firstFilled]) ||
                                   (lines_[firstFilled].trimmed() == kOwnGroupMark && afterFilled < end &&
                                    isHeader(lines_[afterFilled]));
            if (isOwnGroup(at) && leftEmpty) {
                gone[std::size_t(at)] = gone[std::size_t(at - 1)] = true;
                if (at >= 2 && isBlank(lines_[at - 2]))
                    gone[std::size_t(at - 2)] = true;
            }
        }
        if (gone[std::size_t(at)])
            continue;
        if (!isBlank(lines_[at])) {
            firstFilled = at;
            afterFilled = nextLeft;
        }
        nextLeft = at;
    }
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

// Appending keeps the list's own way of ending: after a final ";" the id
// gets one too, else it goes without, so that taking it out gives the list
// back as it was.
void MimeAppsList::putLast(const QByteArray& group, const QByteArray& mimeType,
                           const QByteArray& id)
{
    const qsizetype line = keyLine(group, mimeType);
    if (line < 0)
        return addKey(group, mimeType + '=' + id + ';');
    KeyLine key(lines_[line]);
    if (listsId(key.value, id))
        return;
    if (key.value.isEmpty())
        key.value = id;
    else
        key.value += key.value.endsWith(';') ? id + ';' : ';' + id;
    lines_[line] = key.line();
}

// A line that the id alone filled goes, the others lose the id. The lines
// that go are marked, and the groups they leave empty, then taken out in
// one pass: a list of many such lines takes no longer than its reading.
void MimeAppsList::remove(const QByteArray& group, const QByteArray& mimeType,
                          const QByteArray& id)
{
    std::vector<bool> gone(std::size_t(lines_.size()), false);
    QList<qsizetype> emptied; // the headers of the lines that go, from the last up
    const QList<KeyAt> lines = keyLines(group, mimeType);
    for (auto at = lines.rbegin(); at != lines.rend(); ++at) {
        KeyLine key(lines_[at->line]);
        if (!listsId(key.value, id))
            continue;
        if (key.value != id + ';') {
            key.value = withoutId(key.value, id).join(';');
            lines_[at->line] = key.line();
            continue;
        }
        gone[std::size_t(at->line)] = true;
        if (emptied.isEmpty() || emptied.last() != at->header)
            emptied.append(at->header);
    }
    if (emptied.isEmpty())
        return;
    markOwnGroupsLeftEmpty(emptied, gone);
    takeOut(gone);
}

// ---- desktop entry ----

QString desktopExecValue(const QString& programFile)
{
    QString command = quotedArgument(programFile) + QStringLiteral(" %f");
    if (needsShell(programFile))
        command.prepend(QStringLiteral("sh -c ") + quotedArgument(kRunArgument) + u' ');
    return escapedValue(command);
}

QString desktopEntryText(const QString& programFile, const QStringList& mimeTypes, bool shown)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Lumbrix plain text\n"
                          "Comment=A better note pad\n"
                          "Exec=%1\n"
                          "Icon=accessories-text-editor\n"
                          "MimeType=%2;\n"
                          "Terminal=false\n"
                          "%3")
        .arg(desktopExecValue(programFile), mimeTypes.join(u';'),
             shown ? QString() : QStringLiteral("NoDisplay=true\n"));
}

bool desktopEntryShown(const QByteArray& entry)
{
    bool inEntry = false;
    bool shown = true;
    for (const QByteArray& line : entry.split('\n')) {
        if (isHeader(line))
            inEntry = line.trimmed() == "[Desktop Entry]";
        else if (inEntry && keyOf(line) == "NoDisplay")
            shown = !keyFileTrue(line);
    }
    return shown;
}

QString templatesFolderOf(const QByteArray& userDirs, const QString& home)
{
    static const QByteArray key = QByteArrayLiteral("XDG_TEMPLATES_DIR");
    QString folder;
    for (const QByteArray& line : userDirs.split('\n')) {
        const QByteArray t = line.trimmed();
        if (!t.startsWith(key))
            continue;
        const QByteArray rest = t.mid(key.size()).trimmed();
        if (!rest.startsWith('='))
            continue;
        QByteArray value = rest.mid(1).trimmed();
        const qsizetype close = value.lastIndexOf('"');
        if (!value.startsWith('"') || close <= 0)
            continue;
        value = shellUnquoted(value.mid(1, close - 1));
        const bool underHome = value.startsWith("$HOME") && (value.size() == 5 || value[5] == '/');
        if (!underHome && !value.startsWith('/'))
            continue;
        const QString path = QFile::decodeName(underHome ? value.mid(5) : value);
        folder = QDir::cleanPath(underHome ? home + QLatin1Char('/') + path : path);
    }
    return folder;
}

namespace {

enum class KindRole { Opened, Offered };

// The kinds besides plain text, in the order they are given to the editor.
const struct {
    const char* extension;
    KindRole role;
} kEditorFileKinds[] = {
    {"ini", KindRole::Opened},  {"inf", KindRole::Opened},  {"bat", KindRole::Offered},
    {"JSE", KindRole::Offered}, {"JS", KindRole::Offered},  {"scp", KindRole::Opened},
    {"VBE", KindRole::Offered}, {"VBS", KindRole::Offered}, {"WSF", KindRole::Offered},
    {"reg", KindRole::Offered},
};

void addOnce(QStringList& types, const QString& type, const QStringList& taken)
{
    if (!types.contains(type) && !taken.contains(type))
        types.append(type);
}

} // namespace

EditorTypes editorTypes(const std::function<QStringList(const QString& extension)>& typesOf)
{
    EditorTypes types{{QStringLiteral("text/plain"), QStringLiteral("text/x-log")}, {}};
    for (const auto& kind : kEditorFileKinds)
        if (kind.role == KindRole::Opened)
            for (const QString& type : typesOf(QString::fromLatin1(kind.extension)))
                addOnce(types.opened, type, {});
    for (const auto& kind : kEditorFileKinds)
        if (kind.role == KindRole::Offered)
            for (const QString& type : typesOf(QString::fromLatin1(kind.extension)))
                addOnce(types.offered, type, types.opened);
    return types;
}

// The database's first type for a name with the extension: the one a file
// of that name is opened as. A name that matches no pattern has none.
EditorTypes editorTypesOfThisDesktop()
{
    const QMimeDatabase database;
    return editorTypes([&](const QString& extension) {
        const QList<QMimeType> matches = database.mimeTypesForFileName(QStringLiteral("file.") + extension);
        return matches.isEmpty() ? QStringList{} : QStringList{matches.first().name()};
    });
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
const QString FreedesktopAssociation::kTemplateName = QStringLiteral("Lumbrix plain text.txt");

FreedesktopAssociation::FreedesktopAssociation(QString programFile, EditorTypes types)
    : programFile_(std::move(programFile)), types_(std::move(types))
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

QString FreedesktopAssociation::userDirsPath() const
{
    return xdgConfigHome() + QStringLiteral("/user-dirs.dirs");
}

std::optional<QStringList> FreedesktopAssociation::plainTextDefaults() const
{
    const FileRead list = readDesktopFile(mimeAppsPath());
    if (!list)
        return std::nullopt;
    return MimeAppsList::fromBytes(list.bytes).ids(kDefaultGroup, QByteArrayLiteral("text/plain"));
}

bool FreedesktopAssociation::IsEditorAssociated() const
{
    const std::optional<QStringList> ids = plainTextDefaults();
    return ids && !ids->isEmpty() && ids->first() == kDesktopId;
}

bool FreedesktopAssociation::IsNotepadAssociated() const
{
    const std::optional<QStringList> ids = plainTextDefaults();
    return ids && ids->isEmpty();
}

// An entry that cannot be read, one too large among them, is there all the
// same: the box shows it ticked, and unticking it is what takes it away.
bool FreedesktopAssociation::sendToShortcutExists() const
{
    if (!QFileInfo(desktopEntryPath()).isFile())
        return false;
    const FileRead entry = readDesktopFile(desktopEntryPath());
    return !entry || desktopEntryShown(entry.bytes);
}

SaveOutcome FreedesktopAssociation::writeDesktopEntryOver(const QByteArray& old, EntryShown shown) const
{
    const bool show = shown == EntryShown::AsItIs ? desktopEntryShown(old) : shown == EntryShown::Shown;
    return writeBytes(desktopEntryPath(), desktopEntryText(programFile_, types_.opened, show).toUtf8(), old);
}

SaveOutcome FreedesktopAssociation::writeDesktopEntry(EntryShown shown) const
{
    const FileRead old = readDesktopFile(desktopEntryPath());
    return old ? writeDesktopEntryOver(old.bytes, shown) : failedOn(desktopEntryPath(), old.error);
}

namespace {

// A templates folder that xdg-user-dirs has not switched off: it points a
// folder the user switched off at the home folder itself.
bool usableTemplatesFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
    const QFileInfo home(QDir::homePath());
    return info.absoluteFilePath() != home.absoluteFilePath() &&
           info.canonicalFilePath() != home.canonicalFilePath();
}

} // namespace

// The desktops offer every file of the templates folder as a new document.
// A file of the name that is there already, the user's or an earlier one,
// keeps its bytes.
SaveOutcome FreedesktopAssociation::addNewDocumentTemplate(const QString& folder) const
{
    if (!usableTemplatesFolder(folder))
        return {true, {}};
    const QString path = folder + QLatin1Char('/') + kTemplateName;
    const NewFileOutcome created = createFileSafely(path, {});
    return created || created.nameTaken ? SaveOutcome{true, {}} : failedOn(path, created.error);
}

namespace {

using ListEdit = void (MimeAppsList::*)(const QByteArray&, const QByteArray&, const QByteArray&);

// Where the editor's types go among the user's choices, and how.
struct TypesInGroup {
    QByteArray group;
    QStringList types;
    ListEdit put;
};

std::vector<TypesInGroup> groupsOfTypes(const EditorTypes& types)
{
    return {{kDefaultGroup, types.opened, &MimeAppsList::putFirst},
            {kAddedGroup, types.offered, &MimeAppsList::putLast}};
}

} // namespace

QByteArray FreedesktopAssociation::associatedList(const QByteArray& bytes) const
{
    MimeAppsList list = MimeAppsList::fromBytes(bytes);
    for (const TypesInGroup& group : groupsOfTypes(types_))
        for (const QString& type : group.types)
            (list.*group.put)(group.group, type.toUtf8(), kDesktopId.toUtf8());
    return list.bytes();
}

// In the reverse order of associating, so that each group and key added is
// taken away as the last one added.
QByteArray FreedesktopAssociation::restoredList(const QByteArray& bytes) const
{
    MimeAppsList list = MimeAppsList::fromBytes(bytes);
    const auto groups = groupsOfTypes(types_);
    for (auto group = groups.rbegin(); group != groups.rend(); ++group)
        for (auto type = group->types.rbegin(); type != group->types.rend(); ++type)
            list.remove(group->group, type->toUtf8(), kDesktopId.toUtf8());
    return list.bytes();
}

SaveOutcome FreedesktopAssociation::writeEditedList(const QByteArray& list, const QByteArray& edited) const
{
    return edited == list ? SaveOutcome{true, {}} : writeBytes(mimeAppsPath(), edited, list);
}

// The editor goes first in the user's defaults of the types it opens; the
// programs listed before stay behind it, so that restoring brings them
// back. For the types it is offered for it goes last in the user's added
// associations, which leaves their default as it was. The list, the user's
// folders and the entry are read before anything is written; the template
// is made first, the entry written next and the list changed last: a file
// that cannot be read, or a template or an entry that cannot be written,
// leaves the association, and the entry the window shows, as they were.
SaveOutcome FreedesktopAssociation::AssociateEditor()
{
    const FileRead list = readDesktopFile(mimeAppsPath());
    if (!list)
        return failedOn(mimeAppsPath(), list.error);
    const FileRead userDirs = readDesktopFile(userDirsPath());
    if (!userDirs)
        return failedOn(userDirsPath(), userDirs.error);
    const FileRead entry = readDesktopFile(desktopEntryPath());
    if (!entry)
        return failedOn(desktopEntryPath(), entry.error);
    SaveOutcome done = addNewDocumentTemplate(templatesFolderOf(userDirs.bytes, QDir::homePath()));
    if (done)
        done = writeDesktopEntryOver(entry.bytes, EntryShown::AsItIs);
    return done ? writeEditedList(list.bytes, associatedList(list.bytes)) : done;
}

// Removes the editor from the user's defaults and added associations; where
// nothing else is listed the system's own default applies again. The
// desktop entry and the template stay, but for an entry hidden from the
// menus that no line of the restored list names: it was there for the
// association alone. The association is restored whether or not that
// entry can go; one that cannot stays, and the outcome says why.
RestoreOutcome FreedesktopAssociation::RestoreNotepadAssociation()
{
    const FileRead list = readDesktopFile(mimeAppsPath());
    if (!list)
        return failedOn(mimeAppsPath(), list.error);
    const QByteArray restored = restoredList(list.bytes);
    const SaveOutcome written = writeEditedList(list.bytes, restored);
    if (!written)
        return written;
    const FileRead entry = readDesktopFile(desktopEntryPath());
    const bool keptForTheAssociation = entry && !desktopEntryShown(entry.bytes);
    if (!keptForTheAssociation || listNeedsEntry(restored))
        return written;
    const SaveOutcome removed = removeDesktopEntry();
    return removed ? RestoreOutcome(written) : RestoreOutcome(written, desktopEntryPath(), removed.error);
}

SaveOutcome FreedesktopAssociation::CreateSendToShortcut()
{
    return writeDesktopEntry(EntryShown::Shown);
}

// The desktops open a type with the entry wherever the user's defaults or
// added associations name it, for the editor's types or any other the user
// gave it (text/markdown=lumbrix.desktop;), on any line of the key: taking
// the entry away would quietly hand those types to another program. A line
// of the removed associations does not need it: with no entry, there is
// nothing left for it to take away.
bool FreedesktopAssociation::listNeedsEntry(const QByteArray& bytes)
{
    const MimeAppsList list = MimeAppsList::fromBytes(bytes);
    return list.namesAnywhere(kDefaultGroup, kDesktopId.toUtf8()) ||
           list.namesAnywhere(kAddedGroup, kDesktopId.toUtf8());
}

// Hidden, the entry still opens the types the user's choices give it.
SaveOutcome FreedesktopAssociation::DeleteSendToShortcut()
{
    const FileRead list = readDesktopFile(mimeAppsPath());
    if (!list)
        return failedOn(mimeAppsPath(), list.error);
    if (listNeedsEntry(list.bytes))
        return writeDesktopEntry(EntryShown::Hidden);
    const SaveOutcome removed = removeDesktopEntry();
    return removed ? removed : failedOn(desktopEntryPath(), removed.error);
}

SaveOutcome FreedesktopAssociation::removeDesktopEntry() const
{
    QFile entry(desktopEntryPath());
    if (!entry.exists() || entry.remove())
        return {true, {}};
    return {false, entry.errorString()};
}

} // namespace pellidor
