// The file form of the catalogue records: 177-byte profile records, 58-byte
// family index records, Windows-1251 texts padded with blanks.
#pragma once

#include "engine.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <string>

namespace pellidor {

inline constexpr int kProfileRecordLength = 177;
inline constexpr int kIndexRecordLength = 58;
inline constexpr int kProfileNameLength = 15;
inline constexpr int kFamilyNameLength = 50;

// One family of the index file: its name and the range of its records in the
// data file, counted from 1, last included.
struct ProfileIndexRecord {
    std::string FamilyName;
    std::int32_t FirstRecord = 0;
    std::int32_t LastRecord = 0;
};

// Windows-1251 bytes of a UTF-8 text, cut or padded with blanks to `length`;
// a character the code page lacks becomes '?'.
QByteArray encodeFixedText(const std::string& text, int length);
// The UTF-8 text of Windows-1251 bytes, trailing blanks kept.
std::string decodeFixedText(QByteArrayView bytes);
// True when every character of the text has a Windows-1251 byte.
bool fitsCodePage(const std::string& text);

QByteArray encodeProfileRecord(const ProfileRecord& record);
QByteArray encodeIndexRecord(const ProfileIndexRecord& record);

// Decoders of one record. Bytes missing at the end of a short record read as
// blanks in its texts and as zero bytes in its numbers; a number that is not
// finite reads as 0.
ProfileRecord decodeProfileRecord(QByteArrayView bytes);
ProfileIndexRecord decodeIndexRecord(QByteArrayView bytes);

} // namespace pellidor
