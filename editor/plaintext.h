// The bytes of the editor's plain-text files: written in Windows-1251, read
// in the encoding the bytes themselves show.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pellidor {

// The text of a plain-text file. UTF-16 only after its byte-order mark, UTF-8
// only when the whole file is valid UTF-8. A mark is taken at its word when
// the reading is whole: valid UTF-8 after a UTF-8 mark; after a UTF-16 mark,
// an even length, a NUL byte somewhere and no character that no text holds
// (a control but the blanks, a private-use, unassigned or broken one: a
// surrogate that is not half of a pair reads as the replacement character).
// A mark alone, UTF-8 or UTF-16, is an empty file. Else, where the bytes
// read both ways, the reading that looks more like ordinary text wins, and
// in doubt (as for any other bytes) Windows-1251. A NUL after a UTF-16 mark
// is dropped, once the surrogates are paired: halves a NUL stands between
// are two replacement characters.
QString decodePlainText(const QByteArray& bytes);

// The characters of the text that Windows-1251 cannot hold, each once, in
// the order they first appear (a character beyond U+FFFF as one).
QStringList charactersOutsideCodePage(const QString& text);

// The text as Windows-1251 bytes; each character the code page cannot hold
// becomes "?".
QByteArray encodePlainText(const QString& text);

} // namespace pellidor
