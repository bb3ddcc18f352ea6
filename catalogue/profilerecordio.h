// Profile record files ("GOST profile.dat" and any file of its format):
// whole-file reads and in-place writes that report their failures.
#pragma once

#include "profilefile.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace pellidor {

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
// takes in is filled with zero bytes). A file that cannot be read whole
// gives no records but the system's reason; whatever is not a regular file
// (a named pipe, a device) is refused before a byte is read.
ProfileRecordsRead readProfileRecords(const QString& path);

// Writes the record at its number (from 1) in place; the rest of the file
// stays as it is and the file is never shortened. Only an existing regular
// file is written.
std::optional<FileFailure> writeProfileRecord(const QString& path, long long number,
                                              const ProfileRecord& record);

// Writes records 1..n in place from the start of the file.
std::optional<FileFailure> writeProfileRecords(const QString& path,
                                               const std::vector<ProfileRecord>& records);

} // namespace pellidor
