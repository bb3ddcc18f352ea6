// Plain-text encodings: which reading a file's bytes get, and what a
// Windows-1251 save does with characters the code page cannot hold.
#include "plaintext.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace pellidor;

namespace {

QByteArray utf16(const QString& text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder(text);
}

enum class Written { CodePage, Utf8, Utf8WithMark, Utf16LE, Utf16BE };

QByteArray bytesOf(const QString& text, Written written)
{
    switch (written) {
    case Written::CodePage: return encodePlainText(text);
    case Written::Utf8: return text.toUtf8();
    case Written::Utf8WithMark: return "\xEF\xBB\xBF" + text.toUtf8();
    case Written::Utf16LE: return utf16(text, QStringConverter::Utf16LE);
    case Written::Utf16BE: return utf16(text, QStringConverter::Utf16BE);
    }
    return {};
}

} // namespace

// Every text comes back as it was written, whichever way it was written;
// among them Windows-1251 texts whose bytes are also valid UTF-8 or start
// like a UTF-16 mark, and a cut UTF-8 tail.
TEST(PlainTextFiles, EachFileReadsBackAsItWasWritten)
{
    const struct {
        const char* text;
        Written written;
    } cases[] = {
        {"Отчет расчета фермы\r\nУсилие в стержне: -12,5 т", Written::CodePage},
        {"Load P = 12,5 т", Written::CodePage},     // "т" alone is a cut UTF-8 sequence
        {"ЕЁ", Written::CodePage},                  // as UTF-8: "Ũ"
        {"Ф№", Written::CodePage},                  // as UTF-8: "Թ"
        {"ЕЁ Ф№ ЁЖ", Written::CodePage},
        {"яю", Written::CodePage},                  // the bytes of a UTF-16 mark
        {"яюбл\r\n", Written::CodePage},
        {"Span 24 m, 7 panels", Written::CodePage},
        {"Отчет расчета фермы", Written::Utf8},
        {"Про", Written::Utf8},
        {"Да", Written::Utf8},
        {"σ ≤ 2100 кгс/см², λ = 87", Written::Utf8},
        {"Καλημέρα κόσμε", Written::Utf8},
        {"桁架计算书", Written::Utf8},
        {"Готово 👍🏗", Written::Utf8},
        {"café crème", Written::Utf8},
        {"λ", Written::Utf8WithMark},
        {"Ферма", Written::Utf8WithMark},
        {"Прогиб 桁架 😀", Written::Utf16LE},
        {"Ab", Written::Utf16BE},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QByteArray bytes = bytesOf(text, c.written);
        SCOPED_TRACE(bytes.toHex(' ').toStdString());
        EXPECT_EQ(decodePlainText(bytes), text);
    }
}

TEST(PlainTextFiles, BytesThatAreNotWholeUtf8AreWindows1251)
{
    const struct {
        QByteArray bytes;
        const char* text;
    } cases[] = {
        {"\xED\xA0\x80", "н\u00A0Ђ"},    // a surrogate in UTF-8 form
        {"\xC0\xAF", "АЇ"},              // an overlong "/"
        {"\xD0\x9F\xD1", "РџС"},         // UTF-8 "П" and a cut "р"
        {"\xFF\xFE\x41", "яюA"},         // an odd length is no UTF-16
        {QByteArray("A\0B", 3), nullptr}, // ASCII as it is, NUL included
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex(' ').toStdString());
        const QString expected = c.text ? QString::fromUtf8(c.text) : QString("A") + QChar(0) + "B";
        EXPECT_EQ(decodePlainText(c.bytes), expected);
    }
}

TEST(PlainTextFiles, CharactersWindows1251CannotHoldAreNamedOnceAndWrittenAsQuestionMarks)
{
    const struct {
        const char* text;
        QStringList outside;
        const char* written;
    } cases[] = {
        {"σ ≤ 2100 кгс/см², λ = 87, σ ≤ 1", {"σ", "≤", "²", "λ"}, "? ? 2100 кгс/см?, ? = 87, ? ? 1"},
        {"Готово 👍", {"👍"}, "Готово ?"},
        {"№ 5 «Ферма» — ±0,5 €", {}, "№ 5 «Ферма» — ±0,5 €"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(charactersOutsideCodePage(text), c.outside);
        QStringEncoder cp1251("windows-1251");
        EXPECT_EQ(encodePlainText(text), cp1251(QString::fromUtf8(c.written)));
    }
}
