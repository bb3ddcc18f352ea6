// Rich text of the report editor: reading RTF documents (text and character
// formatting) and writing a range of the editor's text as an RTF document.
#pragma once

#include <QByteArray>
#include <QString>

class QTextCursor;
class QTextDocument;

namespace pellidor::rtf {

// Groups nest at most this deep in a document the reader takes; a deeper one
// is damaged (no real document comes near it).
inline constexpr int kMaxGroupDepth = 512;

// True when the data starts like an RTF document ("{\rtf").
bool startsLikeRtf(QByteArrayView data);

// True when the data is an RTF document the reader takes: it starts like one
// and its groups nest no deeper than kMaxGroupDepth.
bool isRtf(const QByteArray& data);

// What reading a rich-text file gave: its plain text, or why there is none.
struct FileText {
    enum class Failure { None, Unreadable, NotRichText, Damaged };
    Failure failure = Failure::None;
    QString text;   // as plainText gives it, when read
    QString reason; // the system's reason, when unreadable

    explicit operator bool() const { return failure == Failure::None; }
};

// The editor's one reader of rich-text files: the plain text of the file,
// read straight from its bytes, so no formatted document is built for it.
// A file the system does not let the program read (see readWholeFile), one
// that is no RTF at all and one that starts like RTF but that the reader
// does not take (damaged) each give their failure.
FileText readRtfFile(const QString& path);

// Inserts the document's text with its character formatting (font, size,
// bold, italic, underline, strike-out, colour) at the cursor, replacing its
// selection; false, with nothing inserted, when the data is not RTF.
bool insertRtf(QTextCursor& cursor, const QByteArray& data);

// The plain text of an RTF document, paragraphs separated by "\n" and a page
// break (\page) as a form feed; the empty text when the data is not RTF.
QString plainText(const QByteArray& data);

// The characters [from, to) of the document (QTextDocument positions) as an
// RTF document with font, size, bold, italic, underline, strike-out and colour
// runs. Every paragraph of the range ends with \par, so a range that ends on a
// paragraph break reads back with that break and one that does not, without.
// A form feed is written as a page break and every other character without
// a glyph (controls, U+FFFC) by its number, so that the reader gives each
// back; only NUL is left out.
QByteArray toRtf(const QTextDocument& document, int from, int to);

} // namespace pellidor::rtf
