// File, path and shell helpers of the report editor.
#include "filehandler.h"

#include "files.h"
#include "messages.h"
#include "numtext.h"
#include "plaintext.h"
#include "richtextbox.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

namespace pellidor {

bool DocChanged = false;
// Written when the Font command's scope opens and copied back into DocChanged when it closes.
// Reformatting the whole text therefore leaves the changed flag as it was.
bool SavedDocChanged = false;
bool LoadingFile = false;

namespace {

// The same text is used as the bus name and, in the call below, as the interface name.
constexpr char kFileManagerService[] = "org.freedesktop.FileManager1";
constexpr char kFileManagerPath[] = "/org/freedesktop/FileManager1";
// How long the properties call may block the editor before it counts as unanswered and our own
// window is shown.
constexpr int kFileManagerTimeoutMs = 5000;

// The way ShowFileProperties asks the desktop first. setDesktopFileProperties swaps it, and an
// empty function makes ShowFileProperties go straight to its own dialog.
DesktopFileProperties g_desktopFileProperties = showDesktopFileProperties;

struct FolderEntry {
    int csidl;
    QStandardPaths::StandardLocation location;
};

// Both desktop identifiers map to the same location. An identifier with no entry here, such as
// CSIDL_SENDTO, makes GetSpecialFolderPath return the empty text.
constexpr FolderEntry kFolders[] = {
    {CSIDL_DESKTOP, QStandardPaths::DesktopLocation},
    {CSIDL_DESKTOPDIRECTORY, QStandardPaths::DesktopLocation},
    {CSIDL_PERSONAL, QStandardPaths::DocumentsLocation},
};

// Only * and ? count. FileOrDriveExists uses this to choose between a plain existence check and a
// folder listing.
bool hasWildcards(const QString& name)
{
    return name.contains(u'*') || name.contains(u'?');
}

// Owner, group and others, as a file manager lists them: "rw-r--r--".
QString permissionText(QFile::Permissions permissions)
{
    constexpr struct {
        QFile::Permission permission;
        char letter;
    } bits[] = {
        {QFile::ReadOwner, 'r'}, {QFile::WriteOwner, 'w'}, {QFile::ExeOwner, 'x'},
        {QFile::ReadGroup, 'r'}, {QFile::WriteGroup, 'w'}, {QFile::ExeGroup, 'x'},
        {QFile::ReadOther, 'r'}, {QFile::WriteOther, 'w'}, {QFile::ExeOther, 'x'},
    };
    // One letter or '-' per bit in a fixed order, so the text is always nine characters long.
    QString text;
    for (const auto& bit : bits)
        text += permissions.testFlag(bit.permission) ? QChar::fromLatin1(bit.letter) : QChar(u'-');
    return text;
}

// The size as the properties window shows it: "1,50 КБ (1 536 байт)".
QString propertiesSizeText(qint64 bytes)
{
    constexpr struct {
        double size;
        const char* name;
    } units[] = {{1073741824.0, "ГБ"}, {1048576.0, "МБ"}, {1024.0, "КБ"}};
    // The exact byte count, grouped in thousands, is always part of the result. A unit is put in
    // front only when the size reaches one KB.
    const QString exact =
        QString::fromStdString(formatFixed(double(bytes), 0, Grouping::Thousands)) + QStringLiteral(" байт");
    // Units run from largest down, so the first one the size reaches wins. 1536 bytes is below 1
    // MB but at least 1024, so it gives 1.5 KB to two places followed by the exact count in
    // brackets. 512 bytes gives the exact count alone.
    for (const auto& unit : units)
        if (double(bytes) >= unit.size)
            return QString::fromStdString(formatFixed(double(bytes) / unit.size, 2)) + u' '
                + QString::fromUtf8(unit.name) + QStringLiteral(" (") + exact + u')';
    return exact;
}

QString fixedTwo(double value)
{
    return QString::fromStdString(formatFixed(value, 2));
}

} // namespace

QString GetSpecialFolderPath(int csidl)
{
    // Linear search of kFolders. The first matching entry's writable location is returned, and
    // that may itself be empty when the platform has no such folder.
    for (const FolderEntry& entry : kFolders)
        if (entry.csidl == csidl)
            return QStandardPaths::writableLocation(entry.location);
    return {};
}

bool showDesktopFileProperties(const QString& path)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusConnectionInterface* names = bus.isConnected() ? bus.interface() : nullptr;
    const QString service = QString::fromLatin1(kFileManagerService);
    // The file manager counts as present when it already owns the name or when the bus can start
    // it on demand. With no bus connection, names stays null and the check fails at once.
    if (!names || !(names->isServiceRegistered(service).value() ||
                    names->activatableServiceNames().value().contains(service)))
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(service, QString::fromLatin1(kFileManagerPath), service,
                                                       QStringLiteral("ShowItemProperties"));
    // The method takes a list of file URIs and a startup id. The path is made absolute before it
    // becomes a file URL, and the startup id is left empty.
    call << QStringList{QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString()} << QString();
    // Blocks for up to kFileManagerTimeoutMs. An error reply or a timeout is not a ReplyMessage,
    // so either one makes ShowFileProperties show its own window.
    return bus.call(call, QDBus::Block, kFileManagerTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

void setDesktopFileProperties(DesktopFileProperties show)
{
    g_desktopFileProperties = std::move(show);
}

void ShowFileProperties(QWidget* owner, const QString& path)
{
    const QFileInfo info(path);
    // A path that names nothing shows no window at all.
    if (!info.exists())
        return;
    // The desktop is asked first, with the absolute path. Only when it gives false is the dialog
    // below built.
    if (g_desktopFileProperties && g_desktopFileProperties(info.absoluteFilePath()))
        return;
    QDialog dialog(owner);
    dialog.setObjectName("frmFileProperties");
    dialog.setWindowTitle(QStringLiteral("Свойства: ") + info.fileName());
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    // Dates are written in the user's locale, in long form.
    const QLocale locale;
    form->addRow(QStringLiteral("Имя:"), new QLabel(info.fileName()));
    form->addRow(QStringLiteral("Папка:"), new QLabel(QDir::toNativeSeparators(info.absolutePath())));
    form->addRow(QStringLiteral("Размер:"), new QLabel(propertiesSizeText(info.size())));
    form->addRow(QStringLiteral("Изменен:"), new QLabel(locale.toString(info.lastModified(), QLocale::LongFormat)));
    form->addRow(QStringLiteral("Открыт:"), new QLabel(locale.toString(info.lastRead(), QLocale::LongFormat)));
    form->addRow(QStringLiteral("Права доступа:"), new QLabel(permissionText(info.permissions())));
    // Read-only means the current user cannot write the file, as QFileInfo::isWritable reports it,
    // whatever the permission letters above show.
    form->addRow(QStringLiteral("Только чтение:"),
                 new QLabel(info.isWritable() ? QStringLiteral("Нет") : QStringLiteral("Да")));
    for (QLabel* label : dialog.findChildren<QLabel*>())
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("ОК"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    ModalRunner::instance().run(dialog);
}

bool FileOrDriveExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // Wildcards are looked for only in the last path element; the folder part is taken literally.
    if (!hasWildcards(info.fileName()))
        return info.exists();
    const QDir folder = info.dir();
    // Any entry matching the name as a filter counts, hidden and system ones included. '.' and
    // '..' are left out, so '*' in an empty folder gives false.
    return !folder.entryList({info.fileName()}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                                    QDir::System).isEmpty();
}

SaveOutcome WriteTextFile(const QString& text, const QString& path)
{
    return saveFileSafely(path, encodePlainText(text));
}

bool ReadTextFile(const QString& path, QString& text, QString& reason)
{
    // Pending events are handled before the read, which blocks until the whole file is in memory.
    QCoreApplication::processEvents();
    const FileRead file = readWholeFileOrCreate(path);
    // On failure text keeps its old value and only reason is written.
    if (!file) {
        reason = file.error;
        return false;
    }
    text = decodePlainText(file.bytes);
    return true;
}

QString GetFileTitle(const QString& path)
{
    // With no '/', lastIndexOf gives -1, so the start is 0 and the whole path comes back. Only '/'
    // separates folders here: "a/b.txt" gives "b.txt".
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString GetFileExtension(const QString& path, bool withDot)
{
    const QString name = GetFileTitle(path);
    // The dot is searched for in the file name alone, so "dir.v2/report.tar.gz" gives "gz", or
    // ".gz" with withDot.
    const int dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return withDot ? QStringLiteral(".") + path : path;
    return (withDot ? QStringLiteral(".") : QString()) + name.mid(dot + 1);
}

QString ChangeFileExtension(const QString& path, const QString& ext)
{
    const int nameStart = path.lastIndexOf(u'/') + 1;
    const int dot = path.lastIndexOf(u'.');
    // A dot counts only at or after the name's start. In "/a.b/c" the dot lies in the folder, so
    // the stem is the whole path and ext "txt" gives "/a.b/c.txt". "/x/r.doc" with an empty ext
    // gives "/x/r".
    const QString stem = dot >= nameStart ? path.left(dot) : path;
    return ext.isEmpty() ? stem : stem + u'.' + ext;
}

QString FormatFileSize(long long n)
{
    const double size = static_cast<double>(n);
    QString text;
    // Thresholds are powers of 1024: 500 gives the exact count in bytes, and 1536 gives 1.5 KB to
    // two places.
    if (size < 1024)
        text = QString::number(n) + QStringLiteral(" bytes");
    else if (size < 1048576)
        text = fixedTwo(size / 1024) + QStringLiteral(" KB");
    else if (size / 1048576 <= 1024)
        text = fixedTwo(size / 1048576) + QStringLiteral(" MB");
    else
        text = fixedTwo(size / 1073741824) + QStringLiteral(" GB");
    // Padded with one blank on each side.
    return u' ' + text + u' ';
}

void ScrollToLine(int line, RichTextBox& rtb)
{
    rtb.scrollToLine(line);
}

QString GetLongFileName(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    // A relative path is resolved against the working directory, then cleanPath removes '.' and
    // '..' parts and doubled separators. For example, "docs/../a.txt" from /home/u gives
    // "/home/u/a.txt".
    return QDir::cleanPath(info.absoluteFilePath());
}

QString StripQuotes(QString text)
{
    // Only spaces are trimmed, not tabs or line breaks.
    while (text.startsWith(u' '))
        text.remove(0, 1);
    while (text.endsWith(u' '))
        text.chop(1);
    // A lone quote both starts and ends the text, so it gives the empty text. A quote at one end
    // only is kept, and inner quotes are never touched.
    if (text.startsWith(u'"') && text.endsWith(u'"'))
        return text.size() >= 2 ? text.mid(1, text.size() - 2) : QString();
    return text;
}

} // namespace pellidor
