// Rich text (RTF) for the editor's text box: the one place the box reads and
// writes RTF documents, so that the codec behind it can be exchanged.
#pragma once

#include <QByteArray>
#include <QString>

class QTextCursor;
class QTextDocument;

namespace pellidor::rtfbridge {

// True when the data starts like an RTF document ("{\rtf").
bool isRtf(const QByteArray& data);
// Inserts the document's text with its character formatting at the cursor,
// which ends after it; false (nothing inserted) when the data is not RTF.
bool insertRtf(QTextCursor& cursor, const QByteArray& data);
// The plain text of an RTF document, paragraphs separated by "\n".
QString plainText(const QByteArray& data);
// The characters [from, to) of the document (its own positions) as an RTF
// document with font, size, bold, italic, underline, strike-out and colour runs.
QByteArray toRtf(const QTextDocument& document, int from, int to);

} // namespace pellidor::rtfbridge
