// Reading the catalogue: families by record number, the rounded record
// counts, ranges past the end of the data file, and the failures.
#include "catalogue.h"
#include "filebytes.h"
#include "padded.h"
#include "ordinaryuser.h"
#include "raised_error.h"
#include "unreadablenames.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace pellidor;
using test::errorOf;
using test::padded;

namespace {

// Data records named "R1", "R2", ... with A = their number.
QByteArray dataRecords(int count)
{
    // Records go back to back with no closing byte, so the data file is exactly count records
    // long; each encoded record is 177 bytes, as the trailing-bytes test below assumes.
    QByteArray bytes;
    for (int k = 1; k <= count; ++k) {
        ProfileRecord r;
        r.Name = "R" + std::to_string(k);
        r.Type = "T";
        r.A = k;
        bytes += encodeProfileRecord(r);
    }
    return bytes;
}

// Index records are appended in the order given, and the loaded families come back in that same
// order.
QByteArray indexRecords(const std::vector<ProfileIndexRecord>& families)
{
    QByteArray bytes;
    for (const auto& family : families)
        bytes += encodeIndexRecord(family);
    return bytes;
}

// Each test gets its own temporary folder, so the files one test writes never reach another.
class LoadCatalogue : public testing::Test {
protected:
    QTemporaryDir folder;
    QString dataPath = folder.filePath("GOST profile.dat");
    QString indexPath = folder.filePath("Index.ind");

    // Both files are rewritten on every call, so several loads in one test each see only their own
    // bytes.
    ProfileFamilyList load(const QByteArray& data, const QByteArray& index)
    {
        test::writeFileBytes(dataPath, data);
        test::writeFileBytes(indexPath, index);
        return LoadProfileFamilies(dataPath, indexPath);
    }

    // Names of a family's entries, trailing blanks dropped.
    static std::vector<std::string> names(const ProfileFamily& family)
    {
        // An empty or all-blank name makes find_last_not_of return npos, and npos + 1 wraps to 0,
        // so such an entry compares equal to "".
        std::vector<std::string> out;
        for (const auto& profile : family.Profiles)
            out.push_back(profile.Name.substr(0, profile.Name.find_last_not_of(' ') + 1));
        return out;
    }
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(LoadCatalogue, ReadsEveryFamilyByRecordNumber)
{
    // The ranges may overlap: record 2 sits in both the first and the third family. A range whose
    // first and last records are the same holds one entry.
    const auto families = load(dataRecords(5), indexRecords({{"Уголки", 1, 2}, {"Швеллеp", 4, 5}, {"Тр", 2, 2}}));
    ASSERT_EQ(families.size(), 3u);
    EXPECT_EQ(families[0].Name, padded("Уголки", 50));
    EXPECT_EQ(families[1].Name, padded("Швеллеp", 50));
    EXPECT_EQ(names(families[0]), (Names{"R1", "R2"}));
    EXPECT_EQ(names(families[1]), (Names{"R4", "R5"}));
    EXPECT_EQ(names(families[2]), (Names{"R2"}));
    // The stored name keeps its blanks up to 15 characters; names() strips them before comparing.
    EXPECT_EQ(families[1].Profiles[0].Name, padded("R4", 15));
    EXPECT_EQ(families[1].Profiles[0].A, 4.0);
}

TEST_F(LoadCatalogue, RangePastTheEndKeepsItsLengthWithEmptyEntries)
{
    // Range 2..6 over 3 records gives 6 - 2 + 1 = 5 entries. Records 2 and 3 are read, and the 3
    // entries past the end have an empty name and type and zero values.
    const auto families = load(dataRecords(3), indexRecords({{"F", 2, 6}}));
    ASSERT_EQ(families[0].Profiles.size(), 5u);
    EXPECT_EQ(names(families[0]), (Names{"R2", "R3", "", "", ""}));
    const ProfileRecord& empty = families[0].Profiles[4];
    EXPECT_EQ(empty.Name, "");
    EXPECT_EQ(empty.Type, "");
    EXPECT_EQ(empty.A, 0.0);
    EXPECT_EQ(empty.Jy, 0.0);
}

struct TrailingBytesCase {
    int extraBytes;
    bool countsAsRecord;
};

class TrailingDataBytes : public LoadCatalogue, public testing::WithParamInterface<TrailingBytesCase> {};

TEST_P(TrailingDataBytes, PartialRecordOfHalfARecordOrMoreCountsAsOneMore)
{
    const auto [extra, counts] = GetParam();
    // Two whole records plus `extra` bytes of the third. Half a record is 88.5 bytes, so 88 rounds
    // the count down to 2 and record 3 reads as empty, while 89 rounds up to 3 and R3's name is
    // read from the bytes that are there.
    const QByteArray data = dataRecords(3).first(2 * 177 + extra);
    const auto families = load(data, indexRecords({{"F", 1, 3}}));
    ASSERT_EQ(families[0].Profiles.size(), 3u);
    EXPECT_EQ(names(families[0])[2], counts ? "R3" : "");
}

INSTANTIATE_TEST_SUITE_P(Cases, TrailingDataBytes,
                         testing::Values(TrailingBytesCase{0, false}, TrailingBytesCase{1, false},
                                         TrailingBytesCase{88, false}, TrailingBytesCase{89, true},
                                         TrailingBytesCase{176, true}));

TEST_F(LoadCatalogue, PartialRecordReadsWhatIsThere)
{
    // One whole record plus the first 121 bytes of record 2: the name and A lie within those
    // bytes, and Jy lies past them.
    const auto families = load(dataRecords(2).first(177 + 121), indexRecords({{"F", 2, 2}}));
    const ProfileRecord& partial = families[0].Profiles[0];
    EXPECT_EQ(partial.Name, padded("R2", 15));
    EXPECT_EQ(partial.A, 2.0); // bytes 113..120, the last ones there
    EXPECT_EQ(partial.Jy, 0.0);
}

TEST_F(LoadCatalogue, FamilyCountRoundsHalvesToEven)
{
    // An index record is 58 bytes, so 29 bytes is exactly half of one. The two loads below differ
    // only in whether the half follows an even or an odd count.
    const QByteArray twoFamilies = indexRecords({{"A", 1, 1}, {"B", 2, 2}});
    // 2.5 records round to 2: the half record is ignored.
    EXPECT_EQ(load(dataRecords(2), twoFamilies + QByteArray(29, 'x')).size(), 2u);
    // 1.5 records round to 2: the half record is read, and its missing range reads as 0..0.
    EXPECT_EQ(errorOf([&] { load(dataRecords(2), twoFamilies.first(58 + 29)); }), 63);
}

TEST_F(LoadCatalogue, WrittenCatalogueLoadsWhole)
{
    // The paths come from the catalogue's own file getters for this folder, not from load(). The
    // totals cover the whole catalogue: 22 families holding 2698 entries between them.
    const auto families = LoadProfileFamilies(GetProfileDataFile(folder.path()), GetProfileIndexFile(folder.path()));
    ASSERT_EQ(families.size(), 22u);
    std::size_t total = 0;
    for (const auto& family : families)
        total += family.Profiles.size();
    EXPECT_EQ(total, 2698u);
}

TEST_F(LoadCatalogue, FailuresRaiseTheRunTimeError)
{
    const QByteArray data = dataRecords(3);
    // The cases are a reversed range (3..2), a first record of 0, a last record at the largest
    // int, an empty data path, a missing data file, and the folder itself as index. Each must
    // raise the error number given.
    EXPECT_EQ(errorOf([&] { load(data, indexRecords({{"F", 3, 2}})); }), 9);
    EXPECT_EQ(errorOf([&] { load(data, indexRecords({{"F", 0, 2}})); }), 63);
    EXPECT_EQ(errorOf([&] { load(data, indexRecords({{"F", 1, 2147483647}})); }), 7);
    EXPECT_EQ(errorOf([&] { LoadProfileFamilies(QString(), indexPath); }), 75);
    EXPECT_EQ(errorOf([&] { LoadProfileFamilies(folder.filePath("missing.dat"), indexPath); }), 53);
    EXPECT_EQ(errorOf([&] { LoadProfileFamilies(dataPath, folder.path()); }), 75);
}

// A catalogue file that cannot be read ends the load with the file's error,
// its path and the system's reason: a named pipe without a writer or an
// endless device is refused before a byte is read.
TEST_F(LoadCatalogue, AFileThatCannotBeReadRaisesItsErrorWithTheReason)
{
    test::writeFileBytes(dataPath, dataRecords(3));
    test::writeFileBytes(indexPath, indexRecords({{"F", 1, 3}}));
    // Both real files are valid, so in every load the only file that can fail is the unreadable
    // name.
    const test::UnreadableNames names(folder.path(), "dat");
    for (const test::UnreadableName& name : names.all()) {
        SCOPED_TRACE(name.what);
        const ErrNo expected = name.failsOnRead ? ErrNo::DeviceIOError : ErrNo::PathFileAccessError;
        // Each unreadable name is tried once as the data file and once as the index, with the good
        // file in the other place.
        for (const bool asIndex : {false, true}) {
            std::optional<RunError> raised;
            const bool ran = test::asItsReader(name, [&] {
                raised = test::raisedBy([&] {
                    LoadProfileFamilies(asIndex ? dataPath : name.path, asIndex ? name.path : indexPath);
                });
            });
            // asItsReader returns false when it cannot run the load as that name's reader, and the
            // test is then skipped.
            if (!ran)
                GTEST_SKIP() << test::kNoOrdinaryUser;
            ASSERT_TRUE(raised) << "as index: " << asIndex;
            EXPECT_EQ(raised->number(), static_cast<int>(expected));
            // The description joins the error's text, the failing path and the system's reason
            // with ": ".
            EXPECT_EQ(raised->description(),
                      describeError(expected) + ": " + name.path.toStdString() + ": " + name.reason.toStdString());
        }
    }
    // A missing file gives the same three-part description, and its reason is Qt's text for
    // ENOENT.
    EXPECT_EQ(test::raisedBy([&] { LoadProfileFamilies(folder.filePath("missing.dat"), indexPath); })->description(),
              "File not found: " + folder.filePath("missing.dat").toStdString() + ": " +
                  qt_error_string(ENOENT).toStdString());
}
