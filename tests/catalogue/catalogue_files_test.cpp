// The two catalogue files: written from the built-in data when missing, never
// rewritten, and the three messages of a failed write.
#include "catalogue.h"
#include "filebytes.h"
#include "fulldisk.h"
#include "messages.h"
#include "ordinaryuser.h"
#include "readonlyfolder.h"
#include "unreadablenames.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace pellidor;
using test::readFileBytes;
using test::writeFileBytes;

namespace {

qint64 sizeOf(const QString& path)
{
    return QFileInfo(path).size();
}

class CatalogueFiles : public testing::Test {
protected:
    QTemporaryDir folder;
    RecordingMessages messages;
};

} // namespace

TEST(FileInFolder, RootFolderTakesTheNameWithoutASecondSeparator)
{
    EXPECT_EQ(fileInFolder("/", "Index.ind"), "/Index.ind");
    EXPECT_EQ(fileInFolder("/opt/pellidor", "Index.ind"), "/opt/pellidor/Index.ind");
    EXPECT_EQ(fileInFolder("/opt/pellidor/", "Index.ind"), "/opt/pellidor/Index.ind");
}

TEST_F(CatalogueFiles, FolderBesideAProgramThatCannotWriteThere)
{
    ReadOnlyFolder empty;
    const QString user = folder.filePath("Pellidor");
    EXPECT_EQ(catalogueFolder(empty.path(), user), user);

    // Files once written there (or installed with the program) are used from there.
    QTemporaryDir filled;
    writeFileBytes(QDir(filled.path()).filePath("GOST profile.dat"), "data");
    writeFileBytes(QDir(filled.path()).filePath("Index.ind"), "index");
    const auto readOnly = [](const QString&) { return false; };
    EXPECT_EQ(catalogueFolder(filled.path(), user, readOnly), filled.path());
}

TEST_F(CatalogueFiles, FirstStartWritesBothFilesFromTheBuiltInData)
{
    const QString data = GetProfileDataFile(folder.path());
    const QString index = GetProfileIndexFile(folder.path());
    EXPECT_EQ(data, folder.filePath("GOST profile.dat"));
    EXPECT_EQ(index, folder.filePath("Index.ind"));
    EXPECT_EQ(sizeOf(data), 477547);
    EXPECT_EQ(sizeOf(index), 1276);
    // The data file is the built-in item without its last byte: records, then one zero byte.
    const QByteArray bytes = readFileBytes(data);
    EXPECT_EQ(bytes.back(), '\0');
    EXPECT_TRUE(bytes.startsWith("L25x16x3"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CatalogueFiles, ExistingFilesOfAnyLengthAreUsedAsTheyAre)
{
    writeFileBytes(folder.filePath("GOST profile.dat"), "edited by hand");
    writeFileBytes(folder.filePath("Index.ind"), QByteArray());
    EXPECT_EQ(GetProfileDataFile(folder.path()), folder.filePath("GOST profile.dat"));
    EXPECT_EQ(GetProfileIndexFile(folder.path()), folder.filePath("Index.ind"));
    EXPECT_EQ(readFileBytes(folder.filePath("GOST profile.dat")), "edited by hand");
    EXPECT_EQ(sizeOf(folder.filePath("Index.ind")), 0);
    EXPECT_TRUE(messages.shown.empty());
}

// A name that names something is the reader's, whatever it names: a named
// pipe, a device, a link or a file that cannot be read is never written
// over from the built-in data; the catalogue's read then says what is wrong.
TEST_F(CatalogueFiles, ANameThatCannotBeReadIsLeftToTheReader)
{
    const struct {
        const char* fileName;
        QString (*path)(const QString&);
    } files[] = {{kProfileDataFileName, GetProfileDataFile}, {kProfileIndexFileName, GetProfileIndexFile}};
    for (const auto& file : files) {
        QTemporaryDir dir;
        const test::UnreadableNames names(dir.path(), test::OneFileName{QString::fromUtf8(file.fileName)});
        for (const test::UnreadableName& name : names.all()) {
            SCOPED_TRACE(name.what);
            const QString before = test::whatIsThere(name.path);
            QString given;
            const bool ran = test::asItsReader(name, [&] {
                given = file.path(QFileInfo(name.path).path());
            });
            if (!ran)
                GTEST_SKIP() << test::kNoOrdinaryUser;
            EXPECT_EQ(given, name.path);
            EXPECT_EQ(test::whatIsThere(name.path), before);
        }
    }
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(" | ").toStdString();
}

TEST_F(CatalogueFiles, SecondStartWritesNothing)
{
    const QString data = GetProfileDataFile(folder.path());
    const QString index = GetProfileIndexFile(folder.path());
    // Marks on both files: a second write would replace them.
    writeFileBytes(data, "data");
    writeFileBytes(index, "index");
    EXPECT_EQ(GetProfileDataFile(folder.path()), data);
    EXPECT_EQ(GetProfileIndexFile(folder.path()), index);
    EXPECT_EQ(readFileBytes(data), "data");
    EXPECT_EQ(readFileBytes(index), "index");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CatalogueFiles, FolderThatCannotBeWrittenGivesTheMessageAndAnEmptyPath)
{
    const QString missingFolder = folder.filePath("no such folder");
    EXPECT_EQ(GetProfileDataFile(missingFolder), QString());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().text, "Ошибка создания файла данных профиля \r\n" + qt_error_string(ENOENT));
    EXPECT_EQ(messages.last().title, kApplicationTitle);
    EXPECT_EQ(messages.last().icon, MsgIcon::None);
    EXPECT_EQ(messages.last().buttons, MsgButtons::Ok);
}

// A catalogue file that does not fit on the disk is not left behind cut, and
// the message says why.
TEST_F(CatalogueFiles, AFullDiskLeavesNoCutCatalogueFile)
{
    for (QString (*write)(const QString&) : {GetProfileDataFile, GetProfileIndexFile}) {
        FullDisk disk;
        disk.fill();
        messages.clear();
        EXPECT_EQ(write(disk.path()), QString());
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.last().text, "Ошибка создания файла данных профиля \r\n" + qt_error_string(ENOSPC));
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), QStringList{});
    }
}

TEST_F(CatalogueFiles, ExtractKeepsBytesUpToTheLastIndex)
{
    const QString path = folder.filePath("part.bin");
    ASSERT_TRUE(ExtractResourceToFile(kProfileIndexItem, path, 57));
    EXPECT_EQ(sizeOf(path), 58);
    ASSERT_TRUE(ExtractResourceToFile(kProfileIndexItem, folder.filePath("all.bin"), 100000));
    EXPECT_EQ(sizeOf(folder.filePath("all.bin")), 1276);
}

TEST_F(CatalogueFiles, ExtractReportsAMissingItemAndAnEmptyResult)
{
    EXPECT_FALSE(ExtractResourceToFile(999, folder.filePath("a.bin"), 10));
    EXPECT_FALSE(ExtractResourceToFile(kProfileIndexItem, folder.filePath("b.bin"), -1));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, "Ошибка считывания из ресурсов ");
    // The c that begins "cчитано" is the Latin letter.
    EXPECT_EQ(messages.shown[1].text, QStringLiteral("Ошибка : c") + "читано 0 байтов файла данных ");
    EXPECT_EQ(messages.shown[1].text.at(9), QLatin1Char('c'));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("a.bin")));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("b.bin")));
}
