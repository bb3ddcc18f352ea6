// Profile record files: the 177-byte record form and in-place file access.
#include "profilerecordio.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace pellidor {

namespace {

constexpr int kNumbersOffset = kProfileNameWidth + kProfileTypeWidth;

// The doubles of a record in file order.
constexpr std::array<double ProfileRecord::*, 14> kNumberFields{
    &ProfileRecord::B,  &ProfileRecord::H,  &ProfileRecord::t,  &ProfileRecord::s,
    &ProfileRecord::r1, &ProfileRecord::r2, &ProfileRecord::A,  &ProfileRecord::Jy,
    &ProfileRecord::Jz, &ProfileRecord::P,  &ProfileRecord::Wy, &ProfileRecord::Wz,
    &ProfileRecord::y0, &ProfileRecord::z0,
};
static_assert(kNumbersOffset + 8 * kNumberFields.size() == kProfileRecordSize);

QByteArray encodeText(const std::string& text, int width)
{
    const QString padded = QString::fromStdString(text).left(width).leftJustified(width, u' ');
    QStringEncoder toCp1251("windows-1251");
    QByteArray bytes = toCp1251(padded);
    bytes.resize(width, ' ');
    return bytes;
}

std::string decodeText(const QByteArray& bytes)
{
    QStringDecoder fromCp1251("windows-1251");
    return QString(fromCp1251(bytes)).toStdString();
}

FileFailure failureOf(const QFile& file, int openErrno = 0)
{
    return {file.errorString(), openErrno == EMFILE || openErrno == ENFILE};
}

// Opens an existing file of records; a failure to open tells whether
// handles ran out. Pipes, sockets and devices are refused before opening:
// they hold no records and a pipe would block.
std::optional<FileFailure> openExisting(QFile& file, QIODevice::OpenMode mode)
{
    if (!QFileInfo(file.fileName()).isFile())
        return FileFailure{QStringLiteral("Not a regular file.")};
    errno = 0;
    if (file.open(mode | QIODevice::ExistingOnly))
        return std::nullopt;
    return failureOf(file, errno);
}

std::optional<FileFailure> writeAt(const QString& path, qint64 offset, const QByteArray& bytes)
{
    QFile file(path);
    if (auto failure = openExisting(file, QIODevice::ReadWrite))
        return failure;
    if (!file.seek(offset) || file.write(bytes) != bytes.size() || !file.flush())
        return failureOf(file);
    file.close();
    if (file.error() != QFileDevice::NoError)
        return failureOf(file);
    return std::nullopt;
}

} // namespace

QByteArray encodeProfileRecord(const ProfileRecord& record)
{
    QByteArray bytes = encodeText(record.Name, kProfileNameWidth);
    bytes += encodeText(record.Type, kProfileTypeWidth);
    for (const auto field : kNumberFields) {
        char little[8];
        qToLittleEndian(record.*field, little);
        bytes.append(little, sizeof little);
    }
    return bytes;
}

ProfileRecord decodeProfileRecord(const QByteArray& bytes)
{
    QByteArray full = bytes.left(kProfileRecordSize);
    full.resize(kProfileRecordSize, '\0');
    ProfileRecord record;
    record.Name = decodeText(full.left(kProfileNameWidth));
    record.Type = decodeText(full.mid(kProfileNameWidth, kProfileTypeWidth));
    int offset = kNumbersOffset;
    for (const auto field : kNumberFields) {
        record.*field = qFromLittleEndian<double>(full.constData() + offset);
        offset += 8;
    }
    return record;
}

long long profileRecordCount(long long fileLength)
{
    const long long whole = fileLength / kProfileRecordSize;
    const long long rest = fileLength % kProfileRecordSize;
    const long long twiceRest = 2 * rest;
    if (twiceRest > kProfileRecordSize || (twiceRest == kProfileRecordSize && whole % 2 == 1))
        return whole + 1;
    return whole;
}

ProfileRecordsRead readProfileRecords(const QString& path)
{
    ProfileRecordsRead result;
    QFile file(path);
    if (auto failure = openExisting(file, QIODevice::ReadOnly)) {
        result.failure = failure;
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.failure = failureOf(file);
        return result;
    }
    const long long count = profileRecordCount(bytes.size());
    result.records.reserve(static_cast<std::size_t>(count));
    for (long long k = 0; k < count; ++k)
        result.records.push_back(decodeProfileRecord(bytes.mid(k * kProfileRecordSize, kProfileRecordSize)));
    return result;
}

std::optional<FileFailure> writeProfileRecord(const QString& path, long long number,
                                              const ProfileRecord& record)
{
    return writeAt(path, (number - 1) * kProfileRecordSize, encodeProfileRecord(record));
}

std::optional<FileFailure> writeProfileRecords(const QString& path,
                                               const std::vector<ProfileRecord>& records)
{
    if (records.empty())
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(records.size()) * kProfileRecordSize);
    for (const ProfileRecord& record : records)
        bytes += encodeProfileRecord(record);
    return writeAt(path, 0, bytes);
}

} // namespace pellidor
