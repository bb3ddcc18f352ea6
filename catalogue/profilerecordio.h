// Profile record files ("GOST profile.dat" and any file of its format):
// a record to and from its 177 bytes, and whole-file reads and in-place
// writes that report their failures.
#pragma once

#include "engine.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace pellidor {

inline constexpr int kProfileRecordSize = 177;
inline constexpr int kProfileNameWidth = 15;
inline constexpr int kProfileTypeWidth = 50;

// The 177 bytes of a record: Windows-1251 texts filled with blanks to 15 and
// 50 characters, then the fourteen doubles, little-endian.
QByteArray encodeProfileRecord(const ProfileRecord& record);
// Bytes missing at the end read as zero bytes.
ProfileRecord decodeProfileRecord(const QByteArray& bytes);

// Records in a file of this length: length / 177 rounded to the nearest
// whole number, halves to the even number.
long long profileRecordCount(long long fileLength);

struct FileFailure {
    QString reason;            // the system's description
    bool tooManyFiles = false; // no file handle was free
};

struct ProfileRecordsRead {
    std::vector<ProfileRecord> records;
    std::optional<FileFailure> failure;
};

// Reads every record of the file (a trailing partial record that the count
// takes in is filled with zero bytes).
ProfileRecordsRead readProfileRecords(const QString& path);

// Writes the record at its number (from 1) in place; the rest of the file
// stays as it is and the file is never shortened.
std::optional<FileFailure> writeProfileRecord(const QString& path, long long number,
                                              const ProfileRecord& record);

// Writes records 1..n in place from the start of the file.
std::optional<FileFailure> writeProfileRecords(const QString& path,
                                               const std::vector<ProfileRecord>& records);

} // namespace pellidor
