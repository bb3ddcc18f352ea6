// The shipped catalogue as the program reads it from the files it writes: the
// 22 families with their names byte for byte, ranges and sizes, every profile
// named after its family's pattern with positive section values, and every
// record equal to its row in the source tables.
#include "catalogue.h"
#include "filebytes.h"
#include "messages.h"
#include "profiletables.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace pellidor;

namespace {

using Field = double ProfileRecord::*;

struct ShippedFamily {
    int index;
    const char* name;            // as the index file holds it, trailing blanks dropped
    std::vector<int> latinLetters; // positions of the Latin letters in the name
    int first, last;
    const char* firstSize;
    const char* lastSize;
    const char* sizePattern;
    std::vector<Field> sizeDimensions; // what the numbers of a size name give, in order
};

const Field B = &ProfileRecord::B, H = &ProfileRecord::H, T = &ProfileRecord::t, S = &ProfileRecord::s;
#define NUM R"((\d+(?:\.\d+)?))"

// The family names carry the Latin p (byte 70 hex) where the positions say so.
const std::vector<ShippedFamily> kFamilies{
    {1, "Уголок неравнополочный по ГОСТ 8510-86*", {}, 1, 62, "L25x16x3", "L200x125x16",
     "L" NUM "x" NUM "x" NUM, {H, B, T}},
    {2, "Уголок равнополочный по ГОСТ 8509-93", {}, 63, 183, "L20x3", "L250x35", "L" NUM "x" NUM, {B, T}},
    {3, "Швеллеp с паpаллельными гpанями полок по ГОСТ 8240", {6, 12, 25}, 184, 201, "Шв5П", "Шв40П",
     R"(Шв\d+(?:\.5)?a?П)", {}},
    {4, "Швеллеp с уклоном полок по ГОСТ 8240-89", {6}, 202, 219, "Шв5", "Шв40", R"(Шв\d+(?:\.5)?a?)", {}},
    {5, "Двутавp с уклоном полок по ГОСТ 8239-89", {6}, 220, 236, "Дт10", "Дт60", R"(Дт\d+)", {}},
    {6, "Двутавp нормальный (Б) по ГОСТ 26020-83", {6}, 237, 273, "10Б1", "100Б4", R"(\d+Б\d)", {}},
    {7, "Двутавp широкополочный по ГОСТ 26020-83", {6}, 274, 299, "20Ш1", "70Ш5", R"(\d+Ш\d)", {}},
    {8, "Тавpы колонные (КТ) по ТУ 14-2-685-86", {3}, 300, 313, "10KT1", "20KT2", NUM "KT\\d", {}},
    {9, "Тавp ШТ по ТУ 14-2-685-86", {3}, 314, 332, "13ШТ1", "30ШТ4", NUM "ШТ\\d", {}},
    {10, "Гнутый швеллер ГОСТ 8278-83 из стали С239-С245", {}, 333, 504, "Шв25x26x2", "Шв410x65x6",
     "Шв" NUM "x" NUM "x" NUM, {H, B, T}},
    {11, "Гнутый швеллер по ГОСТ 8278-83 из стали С255-С275", {}, 505, 638, "Шв25x26x2", "Шв310x100x6",
     "Шв" NUM "x" NUM "x" NUM, {H, B, T}},
    {12, "Квадратные трубы по ГОСТ 30245-94", {}, 639, 697, "Тр50x2", "Тр300x14", "Тр" NUM "x" NUM, {B, S}},
    {13, "Прямоугольные трубы по ГОСТ 30245-94", {}, 698, 770, "Тр60x40x2", "Тр400x200x14",
     "Тр" NUM "x" NUM "x" NUM, {H, B, S}},
    {14, "Тpубы электросварные по ГОСТ 10704-91", {1}, 771, 1574, "Тр10x1", "Тр1420x20", "Тр" NUM "x" NUM, {B, S}},
    {15, "гнуто-сварные квадратные профили ГОСТ 30245-2003", {}, 1575, 1729, "Тр40x2", "Тр300x12",
     "Тр" NUM "x" NUM, {B, S}},
    {16, "гнуто-сварные прямоугольные профили ГОСТ30245-2003", {}, 1730, 2153, "Тр50x25x2", "Тр400x200x12",
     "Тр" NUM "x" NUM "x" NUM, {H, B, S}},
    {17, "Квадратные трубы по ГОСТ 12336-66", {}, 2154, 2205, "Тр63x3", "Тр200x8", "Тр" NUM "x" NUM, {B, S}},
    {18, "Квадратные трубы по ТУ 36-2287-80", {}, 2206, 2231, "Тр80x3", "Тр180x8", "Тр" NUM "x" NUM, {B, S}},
    {19, "Прямоугольные трубы по ГОСТ 12336-66", {}, 2232, 2315, "Тр63x32x2", "Тр250x180x8",
     "Тр" NUM "x" NUM "x" NUM, {H, B, S}},
    {20, "Прямоугольные трубы по ТУ 67-2287-80", {}, 2316, 2354, "Тр100x60x3", "Тр200x160x8",
     "Тр" NUM "x" NUM "x" NUM, {H, B, S}},
    {21, "Трубы стальные квадратные  по ГОСТ 8639-68", {}, 2355, 2450, "Тр10x1", "Тр180x14", "Тр" NUM "x" NUM, {B, S}},
    {22, "Трубы стальные прямоугольные по ГОСТ 8645-68", {}, 2451, 2698, "Тр15x10x1", "Тр230x100x8",
     "Тр" NUM "x" NUM "x" NUM, {H, B, S}},
};
#undef NUM

void PrintTo(const ShippedFamily& family, std::ostream* os)
{
    *os << "family " << family.index;
}

std::string trimmed(const std::string& text)
{
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

class ShippedCatalogue : public testing::TestWithParam<ShippedFamily> {
protected:
    static void SetUpTestSuite()
    {
        RecordingMessages messages;
        folder_ = new QTemporaryDir;
        families_ = new ProfileFamilyList(LoadProfileFamilies(GetProfileDataFile(folder_->path()),
                                                              GetProfileIndexFile(folder_->path())));
        ASSERT_TRUE(messages.shown.empty());
    }
    static void TearDownTestSuite()
    {
        delete families_;
        delete folder_;
    }

    const ShippedFamily& expected() const { return GetParam(); }
    const ProfileFamily& family() const { return families_->at(std::size_t(expected().index - 1)); }

    static inline QTemporaryDir* folder_ = nullptr;
    static inline ProfileFamilyList* families_ = nullptr;
};

} // namespace

TEST(ShippedCatalogueFiles, HoldTwentyTwoFamiliesOfAllRecords)
{
    QTemporaryDir folder;
    const auto families = LoadProfileFamilies(GetProfileDataFile(folder.path()), GetProfileIndexFile(folder.path()));
    EXPECT_EQ(families.size(), 22u);
    const ProfileRecord& first = families.at(0).Profiles.at(0);
    EXPECT_EQ(first.Name, "L25x16x3       ");
    EXPECT_EQ(first.B, 16.0);
    EXPECT_EQ(first.H, 25.0);
    EXPECT_EQ(first.t, 3.0);
    EXPECT_EQ(first.s, 3.0);
    EXPECT_EQ(first.A, 1.16);
}

TEST_P(ShippedCatalogue, FamilyNameIsTheCataloguesByteForByte)
{
    const QByteArray bytes = encodeFixedText(expected().name, kFamilyNameLength);
    std::vector<int> latin;
    for (int i = 0; i < bytes.size(); ++i) {
        if (bytes[i] >= 'A' && bytes[i] <= 'z')
            latin.push_back(i);
    }
    // Letters only: "ГОСТ", "ТУ", "КТ" and "С239" are Cyrillic throughout.
    EXPECT_EQ(latin, expected().latinLetters);
    EXPECT_EQ(family().Name, trimmed(expected().name) + std::string(50 - QString(expected().name).size(), ' '));
}

TEST_P(ShippedCatalogue, IndexGivesTheFamilysRecordRange)
{
    const QByteArray bytes = test::readFileBytes(folder_->filePath("Index.ind"));
    ASSERT_GE(bytes.size(), expected().index * kIndexRecordLength);
    const ProfileIndexRecord record =
        decodeIndexRecord(QByteArrayView(bytes).sliced((expected().index - 1) * kIndexRecordLength, kIndexRecordLength));
    EXPECT_EQ(record.FirstRecord, expected().first);
    EXPECT_EQ(record.LastRecord, expected().last);
    EXPECT_EQ(family().Profiles.size(), std::size_t(expected().last - expected().first + 1));
}

TEST_P(ShippedCatalogue, SizesRunFromTheFirstToTheLastInCatalogueOrder)
{
    EXPECT_EQ(trimmed(family().Profiles.front().Name), expected().firstSize);
    EXPECT_EQ(trimmed(family().Profiles.back().Name), expected().lastSize);
}

TEST_P(ShippedCatalogue, EveryProfileIsNamedAfterItsFamilysPattern)
{
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(expected().sizePattern));
    for (const ProfileRecord& profile : family().Profiles) {
        const QString name = QString::fromStdString(profile.Name);
        ASSERT_EQ(name.size(), kProfileNameLength) << profile.Name;
        const QString size = QString::fromStdString(trimmed(profile.Name));
        EXPECT_LE(size.size(), 14) << profile.Name;
        const auto match = pattern.match(size);
        ASSERT_TRUE(match.hasMatch()) << profile.Name;
        for (std::size_t i = 0; i < expected().sizeDimensions.size(); ++i)
            EXPECT_EQ(match.captured(int(i) + 1).toDouble(), profile.*expected().sizeDimensions[i])
                << profile.Name << " number " << i + 1;
        EXPECT_EQ(profile.Type, family().Name) << profile.Name;
    }
}

TEST_P(ShippedCatalogue, EveryProfileHasPositiveAreaAndSecondMoments)
{
    for (const ProfileRecord& profile : family().Profiles) {
        EXPECT_GT(profile.A, 0.0) << profile.Name;
        EXPECT_GT(profile.Jy, 0.0) << profile.Name;
        EXPECT_GT(profile.Jz, 0.0) << profile.Name;
    }
}

TEST_P(ShippedCatalogue, EveryRecordIsItsSourceTableRow)
{
    const std::vector<ProfileRecord> rows = test::readProfileTable(expected().index);
    ASSERT_EQ(rows.size(), family().Profiles.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const ProfileRecord& profile = family().Profiles[k];
        EXPECT_EQ(trimmed(profile.Name), rows[k].Name);
        for (std::size_t i = 0; i < test::kProfileNumbers.size(); ++i)
            EXPECT_EQ(profile.*test::kProfileNumbers[i], rows[k].*test::kProfileNumbers[i])
                << profile.Name << " column " << i + 2;
    }
}

INSTANTIATE_TEST_SUITE_P(Families, ShippedCatalogue, testing::ValuesIn(kFamilies),
                         [](const testing::TestParamInfo<ShippedFamily>& info) {
                             return "Family" + std::to_string(info.param.index);
                         });

TEST(ShippedCatalogueFiles, RoundTubesHaveNoHeightAndNoFlange)
{
    QTemporaryDir folder;
    const auto families = LoadProfileFamilies(GetProfileDataFile(folder.path()), GetProfileIndexFile(folder.path()));
    const auto& tubes = families.at(13).Profiles;
    ASSERT_EQ(tubes.size(), 804u);
    for (const ProfileRecord& tube : tubes) {
        EXPECT_EQ(tube.H, 0.0) << tube.Name;
        EXPECT_EQ(tube.t, 0.0) << tube.Name;
        EXPECT_GT(tube.s, 0.0) << tube.Name;
    }
}
