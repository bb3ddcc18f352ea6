// File existence: files yes, folders and empty paths no.
#include "filebytes.h"
#include "files.h"
#include "readonlyfolder.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
