// File existence: files yes, folders and empty paths no.
#include "files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pellidor;

TEST(IsThisFileExists, TellsFilesFromFoldersAndMissingPaths)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("a.nsav");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(IsThisFileExists(file));
    EXPECT_FALSE(IsThisFileExists(dir.path()));
    EXPECT_FALSE(IsThisFileExists(dir.filePath("missing")));
    EXPECT_FALSE(IsThisFileExists(QString()));
}
