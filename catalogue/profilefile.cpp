// Encoding and decoding of the catalogue's fixed-width records.
#include "profilefile.h"

#include <QHash>
#include <QString>
#include <QStringDecoder>
#include <QtEndian>

#include <array>
#include <bit>
#include <cmath>

namespace pellidor {

namespace {

// The fourteen numbers of a profile record, in file order after the two texts.
constexpr std::array kNumberFields{
    &ProfileRecord::B,  &ProfileRecord::H,  &ProfileRecord::t,  &ProfileRecord::s,
    &ProfileRecord::r1, &ProfileRecord::r2, &ProfileRecord::A,  &ProfileRecord::Jy,
    &ProfileRecord::Jz, &ProfileRecord::P,  &ProfileRecord::Wy, &ProfileRecord::Wz,
    &ProfileRecord::y0, &ProfileRecord::z0,
};
constexpr int kTypeOffset = kProfileNameLength;
constexpr int kNumbersOffset = kTypeOffset + kFamilyNameLength;
static_assert(kNumbersOffset + 8 * int(kNumberFields.size()) == kProfileRecordLength);
constexpr int kFirstRecordOffset = kFamilyNameLength;
constexpr int kLastRecordOffset = kFirstRecordOffset + 4;
static_assert(kLastRecordOffset + 4 == kIndexRecordLength);

// The Windows-1251 code page both ways, built once from the platform's codec.
struct CodePage {
    std::array<QChar, 256> toUnicode{};
    QHash<char16_t, char> fromUnicode;

    CodePage()
    {
        QStringDecoder decoder("windows-1251");
        for (int byte = 0; byte < 256; ++byte) {
            const char c = static_cast<char>(byte);
            const QString decoded = decoder.decode(QByteArrayView(&c, 1));
            toUnicode[byte] = decoded.size() == 1 ? decoded.front() : QChar(QChar::ReplacementCharacter);
            if (toUnicode[byte] != QChar(QChar::ReplacementCharacter))
                fromUnicode.insert(toUnicode[byte].unicode(), c);
        }
    }
};

const CodePage& codePage()
{
    static const CodePage page;
    return page;
}

// A copy of the record's bytes, filled up to its full length as a short record reads.
QByteArray completeRecord(QByteArrayView bytes, int length, int textLength)
{
    QByteArray full(length, '\0');
    full.fill(' ', textLength);
    const auto present = std::min<qsizetype>(bytes.size(), length);
    std::copy_n(bytes.data(), present, full.data());
    return full;
}

double readDouble(const char* at)
{
    const double value = std::bit_cast<double>(qFromLittleEndian<quint64>(at));
    return std::isfinite(value) ? value : 0.0;
}

void appendDouble(QByteArray& out, double value)
{
    char bytes[8];
    qToLittleEndian(std::bit_cast<quint64>(value), bytes);
    out.append(bytes, 8);
}

void appendInt32(QByteArray& out, std::int32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

QByteArray encodeFixedText(const std::string& text, int length)
{
    const auto& page = codePage();
    QByteArray out;
    for (const QChar c : QString::fromStdString(text)) {
        if (out.size() == length)
            break;
        out.append(page.fromUnicode.value(c.unicode(), '?'));
    }
    out.append(length - out.size(), ' ');
    return out;
}

std::string decodeFixedText(QByteArrayView bytes)
{
    const auto& page = codePage();
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes)
        text.append(page.toUnicode[static_cast<unsigned char>(c)]);
    return text.toStdString();
}

bool fitsCodePage(const std::string& text)
{
    const auto& page = codePage();
    const QString unicode = QString::fromStdString(text);
    return std::all_of(unicode.begin(), unicode.end(),
                       [&](QChar c) { return page.fromUnicode.contains(c.unicode()); });
}

QByteArray encodeProfileRecord(const ProfileRecord& record)
{
    QByteArray out = encodeFixedText(record.Name, kProfileNameLength);
    out += encodeFixedText(record.Type, kFamilyNameLength);
    for (const auto field : kNumberFields)
        appendDouble(out, record.*field);
    return out;
}

QByteArray encodeIndexRecord(const ProfileIndexRecord& record)
{
    QByteArray out = encodeFixedText(record.FamilyName, kFamilyNameLength);
    appendInt32(out, record.FirstRecord);
    appendInt32(out, record.LastRecord);
    return out;
}

ProfileRecord decodeProfileRecord(QByteArrayView bytes)
{
    const QByteArray full = completeRecord(bytes, kProfileRecordLength, kNumbersOffset);
    ProfileRecord record;
    record.Name = decodeFixedText(QByteArrayView(full).first(kProfileNameLength));
    record.Type = decodeFixedText(QByteArrayView(full).sliced(kTypeOffset, kFamilyNameLength));
    const char* number = full.constData() + kNumbersOffset;
    for (const auto field : kNumberFields) {
        record.*field = readDouble(number);
        number += 8;
    }
    return record;
}

ProfileIndexRecord decodeIndexRecord(QByteArrayView bytes)
{
    const QByteArray full = completeRecord(bytes, kIndexRecordLength, kFamilyNameLength);
    ProfileIndexRecord record;
    record.FamilyName = decodeFixedText(QByteArrayView(full).first(kFamilyNameLength));
    record.FirstRecord = qFromLittleEndian<std::int32_t>(full.constData() + kFirstRecordOffset);
    record.LastRecord = qFromLittleEndian<std::int32_t>(full.constData() + kLastRecordOffset);
    return record;
}

} // namespace pellidor
