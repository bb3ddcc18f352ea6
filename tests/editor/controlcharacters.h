// The characters without a glyph of their own that a rich-text copy must
// carry through unchanged: the C0 controls but NUL and the line ends (the
// form feed, a page break of a text report, among them), DEL, the C1
// controls and the object replacement character U+FFFC.
#pragma once

#include <QChar>
#include <QList>
#include <QString>

#include <string>

namespace pellidor::test {

inline QList<QChar> controlCharacters()
{
    QList<QChar> characters;
    for (char16_t code = 0x01; code < 0x20; ++code)
        if (code != u'\n' && code != u'\r')
            characters << QChar(code);
    for (char16_t code = 0x7F; code < 0xA0; ++code)
        characters << QChar(code);
    characters << QChar(QChar::ObjectReplacementCharacter);
    return characters;
}

// "U+000C", for the trace of a failing case.
inline std::string codeOf(QChar character)
{
    return "U+" + QString::number(character.unicode(), 16).toUpper().rightJustified(4, u'0').toStdString();
}

// Every control character between two letters, one line each.
inline QString textWithEveryControlCharacter()
{
    QString text;
    for (const QChar c : controlCharacters())
        text += QStringLiteral("a") + c + QStringLiteral("b\r\n");
    return text + QStringLiteral("end");
}

// How many characters the two texts have in common from their start.
inline qsizetype commonPrefixLength(const QString& a, const QString& b)
{
    qsizetype n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

} // namespace pellidor::test
