// File existence: files yes, folders and empty paths no; whole files read.
#include "filebytes.h"
#include "files.h"
#include "readonlyfolder.h"
#include "refusedreads.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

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

TEST(ChooseDataFolder, BesideTheProgramWhenItHoldsTheFilesOrCanBeWritten)
{
    struct Case {
        const char* name;
        QStringList present; // files already beside the program
        bool writable;
        bool besideProgram;
    };
    const Case cases[] = {
        {"writable, empty", {}, true, true},
        {"writable, both files", {"a.dat", "b.ind"}, true, true},
        {"read-only, both files", {"a.dat", "b.ind"}, false, true},
        {"read-only, one file", {"a.dat"}, false, false},
        {"read-only, empty", {}, false, false},
    };
    for (const Case& c : cases) {
        QTemporaryDir program, home;
        const QString user = home.filePath("share/Pellidor");
        for (const QString& name : c.present)
            touch(QDir(program.path()).filePath(name));
        const auto check = [&](const QString&) { return c.writable; };
        const QString chosen = chooseDataFolder({"a.dat", "b.ind"}, program.path(), user, check);
        EXPECT_EQ(chosen, c.besideProgram ? program.path() : user) << c.name;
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
