// Profile record files: whole-file reads and in-place writes.
#include "profilerecordio.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>

namespace pellidor {

namespace {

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

long long profileRecordCount(long long fileLength)
{
    const long long whole = fileLength / kProfileRecordLength;
    const long long rest = fileLength % kProfileRecordLength;
    const long long twiceRest = 2 * rest;
    if (twiceRest > kProfileRecordLength || (twiceRest == kProfileRecordLength && whole % 2 == 1))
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
        result.records.push_back(decodeProfileRecord(bytes.mid(k * kProfileRecordLength, kProfileRecordLength)));
    return result;
}

std::optional<FileFailure> writeProfileRecord(const QString& path, long long number,
                                              const ProfileRecord& record)
{
    return writeAt(path, (number - 1) * kProfileRecordLength, encodeProfileRecord(record));
}

std::optional<FileFailure> writeProfileRecords(const QString& path,
                                               const std::vector<ProfileRecord>& records)
{
    if (records.empty())
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(records.size()) * kProfileRecordLength);
    for (const ProfileRecord& record : records)
        bytes += encodeProfileRecord(record);
    return writeAt(path, 0, bytes);
}

} // namespace pellidor
