// File, path and shell helpers of the report editor.
#include "filehandler.h"

#include "messages.h"
#include "numtext.h"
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
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QUrl>
#include <QVBoxLayout>

#include <array>

namespace pellidor {

bool DocChanged = false;
bool SavedDocChanged = false;
bool LoadingFile = false;

namespace {

constexpr char kCodePage[] = "windows-1251";
constexpr char kFileManagerService[] = "org.freedesktop.FileManager1";
constexpr char kFileManagerPath[] = "/org/freedesktop/FileManager1";
constexpr int kFileManagerTimeoutMs = 5000;

DesktopFileProperties g_desktopFileProperties = showDesktopFileProperties;

struct FolderEntry {
    int csidl;
    QStandardPaths::StandardLocation location;
};

constexpr FolderEntry kFolders[] = {
    {CSIDL_DESKTOP, QStandardPaths::DesktopLocation},
    {CSIDL_DESKTOPDIRECTORY, QStandardPaths::DesktopLocation},
    {CSIDL_PERSONAL, QStandardPaths::DocumentsLocation},
};

QString decodeUtf16(const QByteArray& bytes)
{
    const bool littleEndian = static_cast<unsigned char>(bytes[0]) == 0xFF;
    QStringDecoder decoder(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    QString text = decoder(bytes.mid(2));
    text.remove(QChar(u'\0'));
    return text;
}

// Windows-1251 is one character per byte: a table of the 256 characters,
// taken once from the converter, reads a big file many times faster.
QString decodeWindows1251(const QByteArray& bytes)
{
    static const std::array<QChar, 256> characters = [] {
        QByteArray all(256, Qt::Uninitialized);
        for (int byte = 0; byte < 256; ++byte)
            all[byte] = char(byte);
        QStringDecoder cp1251(kCodePage);
        const QString decoded = cp1251(all);
        std::array<QChar, 256> table{};
        for (int byte = 0; byte < 256; ++byte)
            table[byte] = decoded.size() == 256 ? decoded[byte] : QChar(QChar::ReplacementCharacter);
        return table;
    }();
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes)
        *out++ = characters[static_cast<unsigned char>(byte)];
    return text;
}

// UTF-8 when the bytes hold UTF-8 and something beyond ASCII, else Windows-1251.
QString decodeEightBit(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString asUtf8 = utf8(bytes);
    const bool beyondAscii = std::any_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; });
    if (beyondAscii && !utf8.hasError())
        return asUtf8;
    return decodeWindows1251(bytes);
}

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
    QString text;
    for (const auto& bit : bits)
        text += permissions.testFlag(bit.permission) ? QChar::fromLatin1(bit.letter) : QChar(u'-');
    return text;
}

QString fixedTwo(double value)
{
    return QString::fromStdString(formatFixed(value, 2));
}

} // namespace

QString GetSpecialFolderPath(int csidl)
{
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
    if (!names || !(names->isServiceRegistered(service).value() ||
                    names->activatableServiceNames().value().contains(service)))
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(service, QString::fromLatin1(kFileManagerPath), service,
                                                       QStringLiteral("ShowItemProperties"));
    call << QStringList{QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString()} << QString();
    return bus.call(call, QDBus::Block, kFileManagerTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

void setDesktopFileProperties(DesktopFileProperties show)
{
    g_desktopFileProperties = std::move(show);
}

void ShowFileProperties(QWidget* owner, const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return;
    if (g_desktopFileProperties && g_desktopFileProperties(info.absoluteFilePath()))
        return;
    QDialog dialog(owner);
    dialog.setObjectName("frmFileProperties");
    dialog.setWindowTitle(info.fileName() + QStringLiteral(" Properties"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    const QLocale locale;
    form->addRow(QStringLiteral("Name:"), new QLabel(info.fileName()));
    form->addRow(QStringLiteral("Folder:"), new QLabel(QDir::toNativeSeparators(info.absolutePath())));
    form->addRow(QStringLiteral("Size:"), new QLabel(FormatFileSize(info.size()).trimmed() +
                                                     QStringLiteral(" (%1 bytes)").arg(info.size())));
    form->addRow(QStringLiteral("Modified:"), new QLabel(locale.toString(info.lastModified(), QLocale::LongFormat)));
    form->addRow(QStringLiteral("Accessed:"), new QLabel(locale.toString(info.lastRead(), QLocale::LongFormat)));
    form->addRow(QStringLiteral("Permissions:"), new QLabel(permissionText(info.permissions())));
    form->addRow(QStringLiteral("Read-only:"),
                 new QLabel(info.isWritable() ? QStringLiteral("No") : QStringLiteral("Yes")));
    for (QLabel* label : dialog.findChildren<QLabel*>())
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    ModalRunner::instance().run(dialog);
}

bool FileOrDriveExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!hasWildcards(info.fileName()))
        return info.exists();
    const QDir folder = info.dir();
    return !folder.entryList({info.fileName()}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                                    QDir::System).isEmpty();
}

void WriteTextFile(const QString& text, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return;
    QStringEncoder cp1251(kCodePage);
    file.write(cp1251(text));
}

QString ReadTextFile(const QString& path)
{
    QCoreApplication::processEvents();
    QFile file(path);
    if (!file.exists()) {
        // As the editor always did: a missing file is created, empty.
        QFile created(path);
        if (created.open(QIODevice::WriteOnly))
            created.close();
        return {};
    }
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const bool utf16Mark = bytes.size() >= 2 && ((bytes.startsWith("\xFF\xFE")) || bytes.startsWith("\xFE\xFF"));
    return utf16Mark ? decodeUtf16(bytes) : decodeEightBit(bytes);
}

QString GetFileTitle(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString GetFileExtension(const QString& path, bool withDot)
{
    const QString name = GetFileTitle(path);
    const int dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return withDot ? QStringLiteral(".") + path : path;
    return (withDot ? QStringLiteral(".") : QString()) + name.mid(dot + 1);
}

QString ChangeFileExtension(const QString& path, const QString& ext)
{
    const int nameStart = path.lastIndexOf(u'/') + 1;
    const int dot = path.lastIndexOf(u'.');
    const QString stem = dot >= nameStart ? path.left(dot) : path;
    return ext.isEmpty() ? stem : stem + u'.' + ext;
}

QString FormatFileSize(long long n)
{
    const double size = static_cast<double>(n);
    QString text;
    if (size < 1024)
        text = QString::number(n) + QStringLiteral(" bytes");
    else if (size < 1048576)
        text = fixedTwo(size / 1024) + QStringLiteral(" KB");
    else if (size / 1048576 <= 1024)
        text = fixedTwo(size / 1048576) + QStringLiteral(" MB");
    else
        text = fixedTwo(size / 1073741824) + QStringLiteral(" GB");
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
    return QDir::cleanPath(info.absoluteFilePath());
}

QString StripQuotes(QString text)
{
    while (text.startsWith(u' '))
        text.remove(0, 1);
    while (text.endsWith(u' '))
        text.chop(1);
    if (text.startsWith(u'"') && text.endsWith(u'"'))
        return text.size() >= 2 ? text.mid(1, text.size() - 2) : QString();
    return text;
}

} // namespace pellidor
