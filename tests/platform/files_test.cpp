// File existence: files yes, folders and empty paths no; whole files read,
// or refused with the system's reason; names that name nothing created.
#include "fileevents.h"
#include "filebytes.h"
#include "files.h"
#include "ordinaryuser.h"
#include "readonlyfolder.h"
#include "refusedreads.h"
#include "scopedenv.h"
#include "unreadablenames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace pellidor;
using test::touch;

TEST(IsThisFileExists, TellsFilesFromFoldersAndMissingPaths)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("a.nsav");
    touch(file);
    EXPECT_TRUE(IsThisFileExists(file));
    EXPECT_FALSE(IsThisFileExists(dir.path()));
    EXPECT_FALSE(IsThisFileExists(dir.filePath("missing")));
    EXPECT_FALSE(IsThisFileExists(QString()));
}

TEST(FolderWritable, HonoursThePermissionBitsAndTheFileSystem)
{
    QTemporaryDir writable;
    ReadOnlyFolder readOnly;
    EXPECT_TRUE(folderWritable(writable.path()));
    EXPECT_FALSE(folderWritable(readOnly.path())); // also for the administrator
    EXPECT_FALSE(folderWritable("/proc"));             // a file system that takes no files
    EXPECT_FALSE(folderWritable(writable.filePath("missing")));
    EXPECT_FALSE(folderWritable(QString()));
    EXPECT_EQ(QDir(writable.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList()); // the test leaves nothing behind
}

TEST(ChooseDataFolder, BesideTheProgramWhenItHoldsTheFilesOrCanBeWrittenAndIsNoInstall)
{
    struct Case {
        const char* name;
        QStringList present; // files already beside the program
        bool writable;
        bool besideProgram;
        QStringList pipes = {}; // names beside the program that are named pipes
        bool installed = false; // the program's desktop entry is installed beside it
    };
    const Case cases[] = {
        {"writable, empty", {}, true, true},
        {"writable, both files", {"a.dat", "b.ind"}, true, true},
        {"read-only, both files", {"a.dat", "b.ind"}, false, true},
        {"read-only, one file", {"a.dat"}, false, false},
        {"read-only, empty", {}, false, false},
        // The name is held; its reader says what is wrong with it.
        {"read-only, one file and one named pipe", {"a.dat"}, false, true, {"b.ind"}},
        // ~/.local/bin: writable, but on the PATH, and no place for data.
        {"installed, writable, empty", {}, true, false, {}, true},
        {"installed, writable, both files", {"a.dat", "b.ind"}, true, false, {}, true},
    };
    for (const Case& c : cases) {
        QTemporaryDir prefix, home;
        const QString program = prefix.filePath("bin");
        ASSERT_TRUE(QDir().mkpath(program));
        if (c.installed) {
            const QString entry = installedEntryOf(program);
            ASSERT_TRUE(entry.startsWith(prefix.path() + "/share/")) << qPrintable(entry);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(entry).path()));
            touch(entry);
        }
        const QString user = home.filePath("share/Pellidor");
        for (const QString& name : c.present)
            touch(QDir(program).filePath(name));
        for (const QString& name : c.pipes)
            ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(program).filePath(name)).constData(), 0666), 0);
        const auto check = [&](const QString&) { return c.writable; };
        const QString chosen = chooseDataFolder({"a.dat", "b.ind"}, program, user, check);
        EXPECT_EQ(chosen, c.besideProgram ? program : user) << c.name;
        EXPECT_EQ(QDir(user).exists(), !c.besideProgram) << c.name;
    }
}

// A whole file, or the system's reason why it cannot be read: a missing
// file, a file no one may read, a disk whose reads fail after the open.
TEST(ReadWholeFile, GivesEveryByteOrTheSystemsReason)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("report.txt");
    const QByteArray bytes("\xCF\xF0\xEE\xE3\xE8\xE1\r\n\f\0end", 12);
    test::writeFileBytes(file, bytes);
    const FileRead whole = readWholeFile(file);
    EXPECT_TRUE(whole.read);
    EXPECT_EQ(whole.bytes, bytes);
    EXPECT_TRUE(whole.error.isEmpty());

    const FileRead missing = readWholeFile(dir.filePath("missing.txt"));
    EXPECT_FALSE(missing.read);
    EXPECT_EQ(missing.error, qt_error_string(ENOENT));

    for (const auto cause : {test::RefusedReads::Cause::Permission, test::RefusedReads::Cause::FailingDisk}) {
        FileRead refused;
        QString reason;
        {
            const test::RefusedReads refusal(file, cause);
            if (!refusal.real())
                continue;
            refused = readWholeFile(file);
            reason = refusal.reason();
        }
        EXPECT_FALSE(refused.read) << reason.toStdString();
        EXPECT_TRUE(refused.bytes.isEmpty());
        EXPECT_EQ(refused.error, reason);
    }
    EXPECT_EQ(readWholeFile(file).bytes, bytes) << "the file is readable again";
}

// The real read error, from no injected fault: the memory of the program
// itself, read from address 0, which is never mapped.
TEST(ReadWholeFile, AReadThatFailsGivesTheSystemsReason)
{
    const FileRead memory = readWholeFile("/proc/self/mem");
    EXPECT_FALSE(memory.read);
    EXPECT_TRUE(memory.bytes.isEmpty());
    EXPECT_EQ(memory.error, qt_error_string(EIO));
}

// Whatever is no regular file is refused before a byte is read: a pipe
// without a writer holds nothing up, a device that never ends is not read to
// the end of the memory; and names the system will not open give its reason.
TEST(ReadWholeFile, RefusesWhatItCannotReadWithTheReason)
{
    QTemporaryDir dir;
    const test::UnreadableNames names(dir.path(), "txt");
    for (const test::UnreadableName& name : names.all()) {
        SCOPED_TRACE(name.what);
        FileRead refused;
        const bool ran = test::asItsReader(name, [&] {
            refused = readWholeFile(name.path);
        });
        if (!ran)
            GTEST_SKIP() << test::kNoOrdinaryUser;
        EXPECT_FALSE(refused.read);
        EXPECT_TRUE(refused.bytes.isEmpty());
        EXPECT_EQ(refused.error, name.reason);
    }
    EXPECT_EQ(readWholeFile(dir.path()).error, notARegularFile(S_IFDIR));
}

// The one open of the files the program reads and writes in place: a
// regular file opens with its size, reads whole or goes to a QFile that
// writes into it; whatever is no regular file is refused at once, for
// reading and for writing alike, with the system's reason.
TEST(RegularFile, OpensOnlyRegularFilesForReadingAndWriting)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("records.dat");
    test::writeFileBytes(path, "0123456789");
    {
        RegularFile file(path);
        ASSERT_TRUE(file);
        EXPECT_EQ(file.size(), 10);
        EXPECT_EQ(file.errorNumber(), 0);
        EXPECT_EQ(file.readWhole().bytes, "0123456789");
        const FileRead beyondTheLimit = file.readWhole(9);
        EXPECT_FALSE(beyondTheLimit.read);
        EXPECT_EQ(beyondTheLimit.error, qt_error_string(EFBIG));
    }
    {
        RegularFile file(path, RegularFile::Access::ReadWrite);
        QFile device;
        ASSERT_TRUE(file.handTo(device, QIODevice::ReadWrite));
        EXPECT_TRUE(device.seek(4));
        EXPECT_EQ(device.write("ab"), 2);
    }
    EXPECT_EQ(test::readFileBytes(path), "0123ab6789");

    const RegularFile missing(dir.filePath("missing.dat"), RegularFile::Access::ReadWrite);
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.errorNumber(), ENOENT);
    EXPECT_EQ(missing.error(), qt_error_string(ENOENT));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing.dat"))) << "never created";

    const test::UnreadableNames names(dir.path(), "dat");
    for (const auto access : {RegularFile::Access::Read, RegularFile::Access::ReadWrite}) {
        for (const test::UnreadableName& name : names.all()) {
            SCOPED_TRACE(name.what);
            if (name.failsOnRead)
                continue; // it opens: its reading fails (ReadWholeFile's tests)
            const test::AsOrdinaryUser user(name.asOrdinaryUser);
            if (!user.real())
                GTEST_SKIP() << test::kNoOrdinaryUser;
            const RegularFile file(name.path, access);
            EXPECT_FALSE(file);
            EXPECT_EQ(file.error(), name.reason);
        }
    }
}

namespace {

// The kinds of file whose very opening does something: a device's driver
// runs (a tape rewinds, a serial line raises its lines), a writer waiting on
// a named pipe wakes. Each by its own name and through a link.
struct OpenedWithEffect {
    const char* name;
    mode_t type; // S_IFIFO or S_IFCHR
    bool throughLink;
};

// The opens of one file while the object lives.
class OpenWatch {
public:
    explicit OpenWatch(const QString& path) : events_(path, IN_OPEN) {}

    bool watching() const { return events_.watching(); }
    // Whether the file was opened since the last call.
    bool opened() const
    {
        const QList<test::FileEvents::Event> events = events_.take();
        return std::any_of(events.begin(), events.end(),
                           [](const test::FileEvents::Event& event) { return (event.mask & IN_OPEN) != 0; });
    }

private:
    test::FileEvents events_;
};

// Makes the named pipe, or a character device that does nothing (the null
// device's numbers); the system's error number where it cannot.
int makeNode(const QString& path, mode_t type)
{
    const QByteArray name = QFile::encodeName(path);
    const int made = type == S_IFIFO ? ::mkfifo(name.constData(), 0666)
                                     : ::mknod(name.constData(), S_IFCHR | 0666, ::makedev(1, 3));
    return made == 0 ? 0 : errno;
}

void PrintTo(const OpenedWithEffect& kind, std::ostream* out)
{
    *out << "a " << kind.name << (kind.throughLink ? " through a link" : "");
}

class RegularFileRefusal : public ::testing::TestWithParam<OpenedWithEffect> {};

} // namespace

// A named pipe or a device is refused without being opened, for reading and
// for writing alike, with the refusal's own reason.
TEST_P(RegularFileRefusal, RefusesWhatIsNoRegularFileWithoutOpeningIt)
{
    const OpenedWithEffect& kind = GetParam();
    QTemporaryDir dir;
    const QString node = dir.filePath("node");
    if (const int error = makeNode(node, kind.type))
        GTEST_SKIP() << "the system lets no " << kind.name << " be made here: "
                     << qt_error_string(error).toStdString();
    const QString link = dir.filePath("link");
    ASSERT_TRUE(QFile::link(node, link));
    const QString path = kind.throughLink ? link : node;

    OpenWatch watch(node);
    if (!watch.watching())
        GTEST_SKIP() << "the system lets no file's opens be watched here (inotify)";
    // The watch sees an open of the node: the test's own, which does nothing.
    const int own = ::open(QFile::encodeName(node).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (own < 0)
        GTEST_SKIP() << "the temporary folder's file system opens no " << kind.name << ": "
                     << qt_error_string(errno).toStdString();
    ::close(own);
    ASSERT_TRUE(watch.opened()) << "the kernel reports no open of a " << kind.name;

    const FileRead read = readWholeFile(path);
    EXPECT_FALSE(read.read);
    EXPECT_EQ(read.error, notARegularFile(kind.type));
    const RegularFile written(path, RegularFile::Access::ReadWrite);
    EXPECT_FALSE(written);
    EXPECT_EQ(written.error(), notARegularFile(kind.type));
    EXPECT_EQ(written.errorNumber(), 0);
    EXPECT_FALSE(watch.opened()) << "the " << kind.name << " was opened before it was refused";
}

INSTANTIATE_TEST_SUITE_P(OpenedWithEffect, RegularFileRefusal,
                         ::testing::Values(OpenedWithEffect{"named pipe", S_IFIFO, false},
                                           OpenedWithEffect{"named pipe", S_IFIFO, true},
                                           OpenedWithEffect{"character device", S_IFCHR, false},
                                           OpenedWithEffect{"character device", S_IFCHR, true}),
                         [](const ::testing::TestParamInfo<OpenedWithEffect>& info) {
                             return std::string(info.param.type == S_IFIFO ? "NamedPipe" : "CharacterDevice") +
                                    (info.param.throughLink ? "ThroughALink" : "");
                         });

namespace {

// The bytes the calling thread has had from reads so far (the "rchar" of its
// I/O counts), or -1 where the system does not count them.
qint64 bytesThisThreadRead()
{
    std::ifstream counts("/proc/thread-self/io");
    std::string field;
    qint64 value = 0;
    while (counts >> field >> value) {
        if (field == "rchar:")
            return value;
    }
    return -1;
}

} // namespace

// A file beyond the limit is refused from its size, before its bytes take
// the memory or a moment to read (a sparse file: no disk space is used).
TEST(ReadWholeFile, AFileLargerThanTheLimitIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.txt");
    test::touch(path);
    ASSERT_TRUE(QFile::resize(path, kMaxWholeFileBytes + 1));
    const qint64 readBefore = bytesThisThreadRead();
    if (readBefore < 0)
        GTEST_SKIP() << "the system does not count the bytes a thread reads (/proc/thread-self/io)";
    const FileRead huge = readWholeFile(path);
    const qint64 readDuring = bytesThisThreadRead() - readBefore;
    EXPECT_FALSE(huge.read);
    EXPECT_EQ(huge.error, qt_error_string(EFBIG));
    EXPECT_LT(readDuring, qint64(1) << 20) << "bytes read before the file was refused";
}

// The limit a reader gives, the settings files' among them: a file of that
// size is read whole, one byte more is refused from its size (sparse files:
// no disk space is used).
TEST(ReadWholeFile, TakesTheLimitGiven)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("mimeapps.list");
    test::writeFileBytes(path, "0123456789");
    EXPECT_EQ(readWholeFile(path, 10).bytes, "0123456789");
    const FileRead beyond = readWholeFile(path, 9);
    EXPECT_FALSE(beyond.read);
    EXPECT_TRUE(beyond.bytes.isEmpty());
    EXPECT_EQ(beyond.error, qt_error_string(EFBIG));

    ASSERT_TRUE(QFile::resize(path, kMaxSettingsFileBytes));
    EXPECT_EQ(readWholeFile(path, kMaxSettingsFileBytes).bytes.size(), kMaxSettingsFileBytes);
    ASSERT_TRUE(QFile::resize(path, kMaxSettingsFileBytes + 1));
    EXPECT_EQ(readWholeFile(path, kMaxSettingsFileBytes).error, qt_error_string(EFBIG));
    EXPECT_EQ(readWholeFile(path).bytes.size(), kMaxSettingsFileBytes + 1) << "the program's own limit is larger";
}

// Only a name that names nothing is created, empty, and never over what
// took the name meanwhile (a link to nothing keeps leading nowhere); every
// other failure, a failed create too, gives the reason.
TEST(ReadWholeFileOrCreate, CreatesOnlyANameThatNamesNothing)
{
    QTemporaryDir dir;
    ReadOnlyFolder readOnly;
    const QDir folder(dir.path());
    test::writeFileBytes(folder.filePath("there.txt"), "bytes");
    QFile::link(folder.filePath("nowhere.txt"), folder.filePath("dangling.txt"));
    const struct {
        const char* what;
        QString path;
        bool read;
        QByteArray bytes;
        QString error;
        bool createdEmpty;
        bool asOrdinaryUser; // the administrator could write into the read-only folder
    } cases[] = {
        {"a file", folder.filePath("there.txt"), true, "bytes", {}, false, false},
        {"nothing of that name", folder.filePath("new.txt"), true, {}, {}, true, false},
        {"no such folder", folder.filePath("no/such/new.txt"), false, {}, qt_error_string(ENOENT), false, false},
        {"a link to nothing", folder.filePath("dangling.txt"), false, {}, qt_error_string(ENOENT), false, false},
        {"a folder that takes no file", QDir(readOnly.path()).filePath("new.txt"), false, {},
         qt_error_string(EACCES), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FileRead file;
        {
            const test::AsOrdinaryUser user(c.asOrdinaryUser);
            if (!user.real())
                GTEST_SKIP() << test::kNoOrdinaryUser;
            file = readWholeFileOrCreate(c.path);
        }
        EXPECT_EQ(file.read, c.read);
        EXPECT_EQ(file.bytes, c.bytes);
        EXPECT_EQ(file.error, c.error);
        EXPECT_EQ(QFileInfo(c.path).isFile() && QFileInfo(c.path).size() == 0, c.createdEmpty);
    }
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("no")));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("nowhere.txt")));
    EXPECT_TRUE(QDir(readOnly.path()).isEmpty());
}

TEST(NameIsMissing, OnlyWhenNothingHasTheName)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    test::touch(folder.filePath("there.txt"));
    QFile::link(folder.filePath("nowhere.txt"), folder.filePath("dangling.txt"));
    EXPECT_TRUE(nameIsMissing(folder.filePath("missing.txt")));
    EXPECT_TRUE(nameIsMissing(folder.filePath("no/such/file.txt")));
    EXPECT_FALSE(nameIsMissing(folder.filePath("there.txt")));
    EXPECT_FALSE(nameIsMissing(dir.path()));
    EXPECT_FALSE(nameIsMissing(folder.filePath("dangling.txt")));

    const test::UnreadableNames names(dir.path(), "txt");
    for (const test::UnreadableName& name : names.all()) {
        bool missing = true;
        {
            const test::AsOrdinaryUser user(name.asOrdinaryUser);
            missing = nameIsMissing(name.path);
        }
        EXPECT_FALSE(missing) << name.what;
    }
}

namespace {

// A desktop's language, for the C library's messages: the locale and the
// LANGUAGE list, which the C library honours where the locale is not C.
struct Desktop {
    const char* name;
    const char* locale;
    const char* language;     // nullptr: not set
    const char* folderReason; // the C library's reason for a folder there
    bool russian;             // the refusal is to speak Russian
};

// Sets the C library's locale and LANGUAGE while the object lives.
class MessagesLanguage {
public:
    explicit MessagesLanguage(const Desktop& desktop) : previous_(std::setlocale(LC_ALL, nullptr))
    {
        language_.emplace("LANGUAGE");
        if (desktop.language)
            language_->set(QString::fromLatin1(desktop.language));
        else
            language_->unset();
        active_ = setLocale(desktop.locale);
    }
    ~MessagesLanguage()
    {
        language_.reset();
        setLocale(previous_.c_str());
    }
    MessagesLanguage(const MessagesLanguage&) = delete;
    MessagesLanguage& operator=(const MessagesLanguage&) = delete;

    // False when the locale is not generated on this machine (./dev does it).
    bool active() const { return active_; }

private:
    // The C library looks at LANGUAGE afresh only when its locale changes:
    // a locale set again unchanged keeps the messages it had. Hence the
    // way through C.
    static bool setLocale(const char* locale)
    {
        std::setlocale(LC_ALL, "C");
        return std::setlocale(LC_ALL, locale) != nullptr;
    }

    std::string previous_;
    std::optional<test::ScopedEnv> language_;
    bool active_ = false;
};

void PrintTo(const Desktop& desktop, std::ostream* out)
{
    *out << desktop.locale << ", LANGUAGE " << (desktop.language ? desktop.language : "not set");
}

class NotARegularFile : public ::testing::TestWithParam<Desktop> {};

} // namespace

// The refusal of a file that is not a regular one stands beside the
// system's reasons, in their language: English from a C library speaking
// English, Russian from one speaking Russian, and English from one speaking
// another language, Cyrillic though it is.
TEST_P(NotARegularFile, SpeaksTheLanguageOfTheSystemsReasons)
{
    struct Case {
        unsigned mode;
        const char* english;
        const char* russian;
    };
    const Case cases[] = {
        {S_IFDIR, "Is a directory, not a regular file", "Это каталог, а не обычный файл"},
        {S_IFIFO, "Is a named pipe (FIFO), not a regular file", "Это именованный канал (FIFO), а не обычный файл"},
        {S_IFCHR, "Is a character device, not a regular file", "Это символьное устройство, а не обычный файл"},
        {S_IFBLK, "Is a block device, not a regular file", "Это блочное устройство, а не обычный файл"},
        {S_IFSOCK, "Is a socket, not a regular file", "Это сокет, а не обычный файл"},
        {S_IFLNK, "Is not a regular file", "Это не обычный файл"},
    };
    const Desktop& desktop = GetParam();
    const MessagesLanguage language(desktop);
    ASSERT_TRUE(language.active()) << desktop.locale << " is not generated on this machine; ./dev generates it";
    const QString folderReason = QString::fromUtf8(desktop.folderReason);
    if (qt_error_string(EISDIR) != folderReason)
        GTEST_SKIP() << "the C library does not give its reasons as \"" << desktop.folderReason << "\" here ("
                     << qt_error_string(EISDIR).toStdString() << "): the catalogue of LANGUAGE="
                     << (desktop.language ? desktop.language : "") << " or of " << desktop.locale
                     << " is not installed (Debian's libc-l10n)";
    for (const Case& c : cases)
        EXPECT_EQ(notARegularFile(c.mode), QString::fromUtf8(desktop.russian ? c.russian : c.english));
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, NotARegularFile,
    ::testing::Values(Desktop{"C", "C", nullptr, "Is a directory", false},
                      Desktop{"Russian", "ru_RU.UTF-8", nullptr, "Это каталог", true},
                      // The C library's Ukrainian reasons, on a Russian locale.
                      Desktop{"RussianLocaleUkrainianMessages", "ru_RU.UTF-8", "uk", "Є каталогом", false},
                      Desktop{"EnglishLocaleRussianMessages", "en_US.UTF-8", "ru", "Это каталог", true},
                      // The C library ignores LANGUAGE under the C locale.
                      Desktop{"CWithRussianMessagesListed", "C", "ru", "Is a directory", false}),
    [](const ::testing::TestParamInfo<Desktop>& info) { return std::string(info.param.name); });
