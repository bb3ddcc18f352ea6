// Profile record files: whole-file reads and in-place writes.
#include "profilerecordio.h"

#include "files.h"

#include <QFile>

#include <cerrno>
#include <cmath>

namespace pellidor {

namespace {

FileFailure failureOf(const RegularFile& file)
{
    return {file.error(), file.errorNumber() == EMFILE || file.errorNumber() == ENFILE};
}

FileFailure failureOf(const QFile& file)
{
    return {file.errorString()};
}

// Writes through the program's one open: a named pipe, a device or a socket
// is refused before a byte is written, and the file is never created.
std::optional<FileFailure> writeAt(const QString& path, qint64 offset, const QByteArray& bytes)
{
    RegularFile opened(path, RegularFile::Access::ReadWrite);
    if (!opened)
        return failureOf(opened);
    QFile file;
    if (!opened.handTo(file, QIODevice::ReadWrite))
        return failureOf(file);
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
    RegularFile file(path);
    if (!file) {
        result.failure = failureOf(file);
        return result;
    }
    const FileRead read = file.readWhole();
    if (!read) {
        result.failure = FileFailure{read.error};
        return result;
    }
    const long long count = profileRecordCount(read.bytes.size());
    result.records.reserve(static_cast<std::size_t>(count));
    for (long long k = 0; k < count; ++k)
        result.records.push_back(
            decodeProfileRecord(read.bytes.mid(k * kProfileRecordLength, kProfileRecordLength)));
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
