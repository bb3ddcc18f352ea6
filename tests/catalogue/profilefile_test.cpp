// The file form of catalogue records: field offsets, Windows-1251 texts
// padded with blanks, little-endian numbers, short and damaged records.
#include "profilefile.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <bit>
#include <limits>

using namespace pellidor;

namespace {

ProfileRecord sampleRecord()
{
    ProfileRecord r;
    r.Name = "Шв16aП";
    r.Type = "Швеллеp";
    const double values[] = {68, 160, 9, 5, 8.5, 5, 19.5, 827, 90.5, 0.1534, 103.4, 19.65, 21.9, 0};
    double* fields[] = {&r.B, &r.H, &r.t, &r.s, &r.r1, &r.r2, &r.A, &r.Jy, &r.Jz, &r.P, &r.Wy, &r.Wz, &r.y0, &r.z0};
    for (int i = 0; i < 14; ++i)
        *fields[i] = values[i];
    return r;
}

double doubleAt(const QByteArray& bytes, int offset)
{
    return std::bit_cast<double>(qFromLittleEndian<quint64>(bytes.constData() + offset));
}

} // namespace

TEST(ProfileRecordFile, PutsEveryFieldAtItsOffset)
{
    const QByteArray bytes = encodeProfileRecord(sampleRecord());
    ASSERT_EQ(bytes.size(), kProfileRecordLength);
    // "Шв16aП" in Windows-1251, the a Latin, then blanks to 15 bytes.
    EXPECT_EQ(bytes.first(15), QByteArray("\xD8\xE2\x31\x36\x61\xCF         "));
    EXPECT_EQ(bytes.sliced(15, 8), QByteArray("\xD8\xE2\xE5\xEB\xEB\xE5\x70 "));
    EXPECT_EQ(bytes.sliced(22, 43), QByteArray(43, ' '));
    EXPECT_EQ(doubleAt(bytes, 65), 68.0);   // B
    EXPECT_EQ(doubleAt(bytes, 113), 19.5);  // A
    EXPECT_EQ(doubleAt(bytes, 121), 827.0); // Jy
    EXPECT_EQ(doubleAt(bytes, 161), 21.9);  // y0
    EXPECT_EQ(doubleAt(bytes, 169), 0.0);   // z0
}

TEST(ProfileRecordFile, ReadsBackWhatItWrote)
{
    const ProfileRecord original = sampleRecord();
    const ProfileRecord back = decodeProfileRecord(encodeProfileRecord(original));
    EXPECT_EQ(back.Name, original.Name + std::string(9, ' '));
    EXPECT_EQ(back.Type, original.Type + std::string(43, ' '));
    EXPECT_EQ(back.B, original.B);
    EXPECT_EQ(back.P, original.P);
    EXPECT_EQ(back.Wz, original.Wz);
    EXPECT_EQ(back.y0, original.y0);
}

TEST(ProfileRecordFile, ShortRecordReadsBlanksAndZerosForTheMissingBytes)
{
    const QByteArray bytes = encodeProfileRecord(sampleRecord()).first(89);
    const ProfileRecord r = decodeProfileRecord(bytes);
    EXPECT_EQ(r.Name, "Шв16aП         ");
    EXPECT_EQ(r.B, 68.0);
    EXPECT_EQ(r.t, 9.0); // bytes 81..88, the last ones present
    EXPECT_EQ(r.s, 0.0);
    EXPECT_EQ(r.z0, 0.0);

    const ProfileRecord nameOnly = decodeProfileRecord(QByteArray("L25"));
    EXPECT_EQ(nameOnly.Name, "L25" + std::string(12, ' '));
    EXPECT_EQ(nameOnly.Type, std::string(50, ' '));
    EXPECT_EQ(nameOnly.A, 0.0);
}

TEST(ProfileRecordFile, NumbersThatAreNotFiniteReadAsZero)
{
    ProfileRecord r = sampleRecord();
    r.A = std::numeric_limits<double>::quiet_NaN();
    r.Jy = std::numeric_limits<double>::infinity();
    const ProfileRecord back = decodeProfileRecord(encodeProfileRecord(r));
    EXPECT_EQ(back.A, 0.0);
    EXPECT_EQ(back.Jy, 0.0);
    EXPECT_EQ(back.Jz, 90.5);
}

TEST(ProfileIndexFile, PutsNameAndRangeAtTheirOffsets)
{
    const QByteArray bytes = encodeIndexRecord({"Тpубы", 771, 1574});
    ASSERT_EQ(bytes.size(), kIndexRecordLength);
    EXPECT_EQ(bytes.first(6), QByteArray("\xD2\x70\xF3\xE1\xFB "));
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 50), 771);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 54), 1574);

    const ProfileIndexRecord back = decodeIndexRecord(bytes);
    EXPECT_EQ(back.FamilyName, "Тpубы" + std::string(45, ' '));
    EXPECT_EQ(back.FirstRecord, 771);
    EXPECT_EQ(back.LastRecord, 1574);
}

TEST(FixedText, CutsLongTextsAndMarksCharactersTheCodePageLacks)
{
    EXPECT_EQ(encodeFixedText("Тр1420x20.5x100", 15), QByteArray("\xD2\xF0" "1420x20.5x100"));
    EXPECT_EQ(encodeFixedText("Тр1420x20.5x1000", 15), QByteArray("\xD2\xF0" "1420x20.5x100"));
    EXPECT_EQ(encodeFixedText("x€y✓", 5), QByteArray("x\x88y? "));
    EXPECT_TRUE(fitsCodePage("Двутавp №1"));
    EXPECT_FALSE(fitsCodePage("✓"));
}
