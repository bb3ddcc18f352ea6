// Plain-text encodings: which reading a file's bytes get, and what a
// Windows-1251 save does with characters the code page cannot hold.
#include "plaintext.h"

#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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
// like a UTF-16 mark, and a cut UTF-8 tail. ("яю" or "юя" alone are the
// bytes of a mark alone, which read as an empty file: see below.)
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
        {"яюab", Written::CodePage},                // as UTF-16: "扡", but no NUL byte
        {"юяab", Written::CodePage},
        {"яюбл\r\n", Written::CodePage},
        {"юя, ферма", Written::CodePage},
        {"яюшка пошла в лес\r\n", Written::CodePage},
        {"Span 24 m, 7 panels", Written::CodePage},
        {"5 В»", Written::CodePage},                // as UTF-8: "5 »"; "В" is a word
        {"В\u00A05", Written::CodePage},           // as UTF-8: NBSP and "5"
        {"Отчет расчета фермы", Written::Utf8},
        {"Про", Written::Utf8},
        {"Да", Written::Utf8},
        {"σ ≤ 2100 кгс/см², λ = 87", Written::Utf8},
        {"Καλημέρα κόσμε", Written::Utf8},
        {"桁架计算书", Written::Utf8},
        {"Готово 👍🏗", Written::Utf8},
        {"café crème", Written::Utf8},
        {"Span\u00A024 m", Written::Utf8},         // as Windows-1251: "SpanВ" + NBSP
        {"x = 5 и", Written::Utf8},                // as Windows-1251: "x = 5 Рё"
        {"5 л", Written::Utf8},                    // as Windows-1251: "5 Р»"
        {"λ", Written::Utf8WithMark},
        {"Ферма", Written::Utf8WithMark},
        {"Прогиб 桁架 😀", Written::Utf16LE},
        {"Ab", Written::Utf16BE},
        {"Ab", Written::Utf16LE},
        {"ab", Written::Utf16LE},                  // as Windows-1251: "яюa", a NUL, "b", a NUL
        {"Значок \uE000\u0001 ферма", Written::Utf16LE}, // a private-use character and a control
        {"Значок \uE000\u0001 ферма", Written::Utf16BE},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QByteArray bytes = bytesOf(text, c.written);
        SCOPED_TRACE(bytes.toHex(' ').toStdString());
        EXPECT_EQ(decodePlainText(bytes), text);
    }
}

// A UTF-16 mark is taken at its word when the UTF-16 reading is whole and
// the file holds a NUL byte, even where the Windows-1251 reading looks more
// ordinary; a mark alone is an empty file, as a UTF-8 mark alone is (the
// editor's own save of "яю" or "юя" alone reads so). Windows-1251 text that
// starts with "яю" or "юя" has no NUL byte: it is weighed as any other bytes
// (see above), and so is a UTF-16 reading with characters that no text
// holds. A surrogate that is not half of a pair is such a character: it
// reads as the replacement character, never as half a character.
TEST(PlainTextFiles, AUtf16MarkIsTakenAtItsWordWhereTheReadingIsWhole)
{
    const QString twoNuls(2, QChar(u'\0'));
    const QString replacement(QChar::ReplacementCharacter);
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray("\xFF\xFE" "abcdefghijA\0", 14), QString::fromUtf16(u"扡摣晥桧橩A")},
        {QByteArray("\xFE\xFF" "abcdefghij\0A", 14), QString::fromUtf16(u"慢捤敦杨楪A")},
        {QByteArray("\xFF\xFE" "A\0\0\0b\0", 8), "Ab"}, // the NUL character dropped
        {QByteArray("\xFF\xFE\0\0", 4), ""},
        {QByteArray("\xFF\xFE"), ""},
        {QByteArray("\xFE\xFF"), ""},
        {QByteArray("\xEF\xBB\xBF"), ""},
        // A high surrogate before "/", the Unicode reading the likelier.
        {QByteArray("\xFF\xFE\x01\xD8\x2F\x00", 6), replacement + "/"},
        {QByteArray("\xFE\xFF\xD8\x01\x00\x2F", 6), replacement + "/"},
        // A low surrogate alone and a high one at the end: Windows-1251 the likelier.
        {QByteArray("\xFE\xFF\xDC\x00", 4), QString::fromUtf16(u"юяЬ") + QChar(u'\0')},
        {QByteArray("\xFF\xFE\x3D\xD8"), QString::fromUtf16(u"яю=Ш")},
        // As UTF-16 a private-use and an unassigned character.
        {QByteArray("\xFF\xFE\xE1\xEB\r\n\0\0", 8), QString::fromUtf16(u"яюбл\r\n") + twoNuls},
        // A high and a low surrogate with a NUL between them: two broken
        // characters, not the one whole character the two would make side by side.
        {QByteArray("\xFF\xFE\x01\xD8\0\0\0\xDC", 8), replacement + replacement},
        {QByteArray("\xFE\xFF\xD8\x01\0\0\xDC\0", 8), replacement + replacement},
        // Surrogates side by side pair only as a high one before a low one.
        {QByteArray("\xFF\xFE\x01\xD8\x01\xD8h\0i\0", 10), replacement + replacement + "hi"}, // two high
        {QByteArray("\xFF\xFE\x00\xDC\x00\xDCh\0i\0", 10), replacement + replacement + "hi"}, // two low
        {QByteArray("\xFF\xFE\x00\xDC\x01\xD8h\0i\0", 10), replacement + replacement + "hi"}, // low, high
        {QByteArray("\xFF\xFE\x01\xD8\x01\xD8\x00\xDCh\0", 10),
         replacement + QString::fromUtf16(u"\U00010400h")}, // high, high, low: the second pair is whole
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex(' ').toStdString());
        EXPECT_EQ(decodePlainText(c.bytes), c.text);
    }
}

// A long UTF-16 file whose reading is not whole is weighed against its
// Windows-1251 reading, a control character for every byte, whose cost is
// more than 32 bits hold.
TEST(PlainTextFiles, ALongUtf16FileReadsAsUtf16)
{
    constexpr qsizetype kCharacters = 36'000'000; // 72 MB
    const QChar latvianA(u'\u0101');               // the bytes 01 01
    const QChar control(u'\u0001');                // not whole: weighed
    QByteArray bytes;
    bytes.reserve(2 * kCharacters + 4);
    bytes.append("\xFF\xFE").append(2 * kCharacters, '\x01').append("\x01\x00", 2);
    const QString text = decodePlainText(bytes);
    bytes.clear();
    ASSERT_EQ(text.size(), kCharacters + 1);
    EXPECT_TRUE(std::all_of(text.begin(), text.end() - 1, [&](QChar c) { return c == latvianA; }));
    EXPECT_EQ(text.back(), control);
}

// Not a byte goes missing: a UTF-16 mark before an odd number of bytes,
// whose last byte no UTF-16 reading holds, reads as Windows-1251 too.
TEST(PlainTextFiles, BytesThatAreNotWholeUtf8AreWindows1251)
{
    const struct {
        QByteArray bytes;
        QByteArray text; // in UTF-8
    } cases[] = {
        {"\xED\xA0\x80", "н\u00A0Ђ"},            // a surrogate in UTF-8 form
        {"\xEF\xBB\xBF\xED\xA0\x80", "п»їн\u00A0Ђ"}, // the same after a UTF-8 mark
        {"\xC0\xAF", "АЇ"},                      // an overlong "/"
        {"\xD0\x9F\xD1", "РџС"},                 // UTF-8 "П" and a cut "р"
        {"\xFF\xFE\x41", "яюA"},                 // an odd length is no UTF-16
        {QByteArray("\xFF\xFE" "h\0e\0l\0l\0o\0X", 13), QByteArray("яюh\0e\0l\0l\0o\0X", 15)},
        {QByteArray("A\0B", 3), QByteArray("A\0B", 3)}, // ASCII as it is, NUL included
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex(' ').toStdString());
        EXPECT_EQ(decodePlainText(c.bytes), QString::fromUtf8(c.text));
    }
}

namespace {

// The first surrogate of the text that is not half of a pair, or -1.
qsizetype unpairedSurrogateAt(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return i;
    }
    return -1;
}

} // namespace

// No reading gives the editor half a character: every body of up to four
// bytes made of surrogates' bytes in UTF-16 and UTF-8 and their neighbours,
// with no mark, a UTF-8 mark and either UTF-16 mark.
TEST(PlainTextFiles, NoReadingHoldsASurrogateThatIsNotHalfOfAPair)
{
    const QByteArray marks[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
    const QByteArray alphabet("\x00\x2F\x41\x80\xA0\xBF\xD8\xDB\xDC\xDF\xED\xEF\xFF", 13);
    long long tried = 0;
    for (const QByteArray& mark : marks) {
        QByteArray body;
        for (int length = 1; length <= 4; ++length) {
            body.resize(length);
            std::vector<int> digits(size_t(length), 0);
            for (;;) {
                for (int i = 0; i < length; ++i)
                    body[i] = alphabet[digits[size_t(i)]];
                const QString text = decodePlainText(mark + body);
                ++tried;
                ASSERT_EQ(unpairedSurrogateAt(text), -1) << (mark + body).toHex(' ').toStdString();
                int place = 0;
                while (place < length && ++digits[size_t(place)] == alphabet.size())
                    digits[size_t(place++)] = 0;
                if (place == length)
                    break;
            }
        }
    }
    EXPECT_GT(tried, 100000);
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

// ---- The guess over many texts ---------------------------------------------------------------
//
// The editor's own saves must read back exactly, and UTF-8 files of other
// programs must read as UTF-8. Both are measured over generated texts with
// a fixed seed; the figures are printed and held to their targets.

namespace {

// How many texts of a kind came back changed, and the first of them.
struct Tally {
    long long tried = 0;
    long long changed = 0;
    QString first;

    void count(const QString& text, bool same)
    {
        ++tried;
        if (!same && changed++ == 0)
            first = text;
    }
    double percent() const { return tried ? 100.0 * double(changed) / double(tried) : 0.0; }
    std::string figure() const
    {
        std::ostringstream line;
        line << changed << " of " << tried << " (" << std::setprecision(3) << percent() << " %)";
        if (changed)
            line << ", first " << testing::PrintToString(first.toStdString());
        return line.str();
    }
};

void report(const std::string& what, const Tally& tally)
{
    std::cout << "  " << what << ": " << tally.figure() << '\n';
    testing::Test::RecordProperty(what, tally.figure());
}

bool savedAndReadBack(const QString& text)
{
    return decodePlainText(encodePlainText(text)) == text;
}

bool readAsUtf8(const QString& text)
{
    return decodePlainText(text.toUtf8()) == text;
}

const QString kReportSigns = QString::fromUtf16(u".,:;!?()-+=/%\"№«»—–°±\u00A0");

QString russianLetters()
{
    QString letters;
    for (char16_t c = u'А'; c <= u'я'; ++c)
        letters += QChar(c);
    return letters + QString::fromUtf16(u"Ёё");
}

QString latinLetters()
{
    return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
}

// The characters of arbitrary report strings: Russian and Latin letters,
// digits, blank, line break and the report's signs.
QString reportAlphabet()
{
    return russianLetters() + latinLetters() + QStringLiteral("0123456789 \n") + kReportSigns;
}

QString readUtf8File(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList reportGoldens()
{
    QStringList texts;
    QDirIterator files(QStringLiteral(PELLIDOR_SOURCE_DIR "/tests/report/golden"), {"*.txt"}, QDir::Files);
    while (files.hasNext())
        texts.append(readUtf8File(files.next()));
    return texts;
}

// The letter runs of a text.
void addWords(const QString& text, QSet<QString>& words)
{
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool letter = i < text.size() && text[i].isLetter();
        if (letter && start < 0)
            start = i;
        if (!letter && start >= 0) {
            words.insert(text.mid(start, i - start));
            start = -1;
        }
    }
}

// The words of the report goldens and of the program's texts, Russian and
// Latin, one a line: a list kept with the tests, so that no change of the
// program's texts moves the figures below.
QStringList realWords()
{
    const QString list = readUtf8File(QStringLiteral(PELLIDOR_EDITOR_FIXTURES "/plaintext-words.txt"));
    return list.split(u'\n', Qt::SkipEmptyParts);
}

// A number as a report writes it: an integer or a decimal with a comma or a point.
QString randomNumber(std::mt19937& random)
{
    QString number = QString::number(std::uniform_int_distribution<int>(0, 99999)(random));
    switch (random() % 3) {
    case 0: return number;
    case 1: return number + u',' + QString::number(random() % 1000);
    default: return number + u'.' + QString::number(random() % 100);
    }
}

template <typename List>
const auto& pick(const List& list, std::mt19937& random)
{
    return list[qsizetype(random() % std::size(list))];
}

// The separators of real-word texts: blanks, line ends and the report's signs.
QStringList reportSeparators()
{
    QStringList separators = {QStringLiteral(" "), QStringLiteral("\r\n")};
    for (const QChar sign : kReportSigns)
        separators.append(sign);
    return separators;
}

QString randomSeparator(const QStringList& separators, std::mt19937& random)
{
    QString separator;
    for (int n = 1 + int(random() % 3); n > 0; --n)
        separator += pick(separators, random);
    return separator;
}

QString randomWordText(const QStringList& words, const QStringList& separators, std::mt19937& random)
{
    QString text;
    if (random() % 2)
        text += randomSeparator(separators, random);
    for (int n = 1 + int(random() % 8); n > 0; --n) {
        text += random() % 4 ? pick(words, random) : randomNumber(random);
        if (n > 1 || random() % 2)
            text += randomSeparator(separators, random);
    }
    return text;
}

// A word-like text of other programs: words, numbers, Greek letters and
// math signs, with blanks and punctuation between them, cut to `length`.
QString randomUtf8Text(const QStringList& russian, const QStringList& latin, int length, std::mt19937& random)
{
    static const QStringList greek = QString::fromUtf16(u"α β γ δ ε ζ η θ ι κ λ μ ν ξ π ρ σ τ υ φ χ ψ ω Γ Δ Θ Λ Ξ Π Σ Φ Ψ Ω")
                                         .split(u' ');
    static const QStringList signs =
        QString::fromUtf16(u"≤ ≥ ≠ ≈ ± × · ÷ ° ² ³ √ ∑ ∞ ∆ ∂ ∫ − ‰ → ∈ ∠ ⊥ ≡ µ ′ ″ ½ ¼ № « » — – …").split(u' ');
    static const QStringList glue = {
        " ", " ", " ", " ", "", "", ", ", ". ", " = ", ": ", "; ", " - ", " + ", " / ", "\n", "\r\n",
        "(", ")", QString::fromUtf16(u" — "), QString::fromUtf16(u"\u00A0")};
    QString text;
    while (text.size() < length) {
        const unsigned kind = random() % 40;
        if (kind < 26)
            text += pick(russian, random);
        else if (kind < 28)
            text += pick(latin, random);
        else if (kind < 36)
            text += randomNumber(random);
        else if (kind < 38)
            text += pick(greek, random) + (random() % 2 ? QString::number(random() % 10) : QString());
        else
            text += pick(signs, random);
        text += pick(glue, random);
    }
    return text.left(length);
}

// True when the text is made of real words, numbers, blanks, line ends and
// the report's signs: an own save that must come back as it was.
bool builtFromRealWords(const QString& text, const QSet<QString>& words)
{
    const QString separators = kReportSigns + QStringLiteral(" \r\n0123456789");
    QSet<QString> runs;
    addWords(text, runs);
    for (const QString& run : runs)
        if (!words.contains(run))
            return false;
    return std::all_of(text.begin(), text.end(),
                       [&](QChar c) { return c.isLetter() || separators.contains(c); });
}

} // namespace

TEST(PlainTextFiles, TheGuessKeepsOwnSavesAndReadsOtherProgramsUtf8)
{
    std::mt19937 random(27);
    const QStringList words = realWords();
    ASSERT_GT(words.size(), 1000);
    std::cout << "Plain-text guess over " << words.size() << " real words:\n";

    // (a) The editor's own saves.
    Tally goldens;
    Tally goldenLines;
    for (const QString& golden : reportGoldens()) {
        ASSERT_TRUE(charactersOutsideCodePage(golden).isEmpty());
        goldens.count(golden, savedAndReadBack(golden));
        for (const QString& line : golden.split(u'\n'))
            goldenLines.count(line, savedAndReadBack(line));
    }
    ASSERT_EQ(goldens.tried, 10);
    report("own saves, report goldens", goldens);
    report("own saves, report golden lines", goldenLines);

    const QStringList separators = reportSeparators();
    const QStringList secondSeparators = QStringList(separators) << QString();
    Tally wordAndSeparator;
    for (const QString& word : words) {
        for (const QString& first : separators) {
            for (const QString& second : secondSeparators) {
                wordAndSeparator.count(word + first + second, savedAndReadBack(word + first + second));
                wordAndSeparator.count(first + second + word, savedAndReadBack(first + second + word));
            }
        }
    }
    report("own saves, each word with one or two separators", wordAndSeparator);
    Tally wordTexts;
    for (int i = 0; i < 200000; ++i) {
        const QString text = randomWordText(words, separators, random);
        wordTexts.count(text, savedAndReadBack(text));
    }
    report("own saves, random texts of real words", wordTexts);
    EXPECT_EQ(goldens.changed + goldenLines.changed + wordAndSeparator.changed + wordTexts.changed, 0);

    const QString alphabet = reportAlphabet();
    const auto n = alphabet.size();
    std::vector<Tally> arbitrary(4);
    QString text;
    for (qsizetype i = 0; i < n; ++i) {
        arbitrary[1].count(alphabet.mid(i, 1), savedAndReadBack(alphabet.mid(i, 1)));
        for (qsizetype j = 0; j < n; ++j) {
            text = QString(alphabet[i]) + alphabet[j];
            arbitrary[2].count(text, savedAndReadBack(text));
            text += u' ';
            for (qsizetype k = 0; k < n; ++k) {
                text[2] = alphabet[k];
                arbitrary[3].count(text, savedAndReadBack(text));
            }
        }
    }
    Tally longer;
    for (int i = 0; i < 1000000; ++i) {
        text.resize(4 + random() % 9);
        for (QChar& c : text)
            c = alphabet[qsizetype(random() % n)];
        longer.count(text, savedAndReadBack(text));
    }
    for (int length = 1; length <= 3; ++length) {
        report("own saves, every string of " + std::to_string(length) + " report characters", arbitrary[length]);
        EXPECT_LE(arbitrary[length].percent(), 0.01);
    }
    report("own saves, random strings of 4-12 report characters", longer);
    EXPECT_LE(longer.percent(), 0.01);

    // (b) Every character without a byte is named before a save. The code
    // page's characters are those of its bytes but 0x98, which has none.
    std::set<char32_t> held;
    QStringDecoder cp1251("windows-1251");
    for (int byte = 0; byte < 256; ++byte)
        if (byte != 0x98)
            held.insert(QString(cp1251(QByteArray(1, char(byte)))).at(0).unicode());
    ASSERT_EQ(held.size(), 255u);
    Tally unnamed;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QString character = QStringView(QChar::fromUcs4(c)).toString();
        if (held.count(c))
            EXPECT_TRUE(charactersOutsideCodePage(character).isEmpty() && savedAndReadBack(character));
        else
            unnamed.count(QStringLiteral("U+%1").arg(uint(c), 4, 16, QChar(u'0')).toUpper(), charactersOutsideCodePage(character) == QStringList{character});
    }
    report("characters Windows-1251 cannot hold that the question leaves out", unnamed);
    EXPECT_EQ(unnamed.changed, 0);

    // (c) UTF-8 files of other programs.
    for (const char16_t* example :
         {u"L = 24 м", u"P = 12,5 т", u"№ 5", u"σ ≤ 2100", u"α = 30°", u"Ёж"}) {
        const QString text = QString::fromUtf16(example);
        EXPECT_EQ(decodePlainText(text.toUtf8()), text);
    }
    QStringList russian;
    QStringList latin;
    for (const QString& word : words)
        (std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 0x80; }) ? latin : russian)
            .append(word);
    const QSet<QString> wordSet(words.begin(), words.end());
    Tally utf8;
    Tally ownSaveBytes;
    std::vector<Tally> utf8ByLength(41);
    for (int length = 2; length <= 40; ++length) {
        for (int i = 0; i < 5000; ++i) {
            const QString text = randomUtf8Text(russian, latin, length, random);
            const bool same = readAsUtf8(text);
            // Bytes that are also an own save of real words read as that save.
            const QString codePageReading = QStringDecoder("windows-1251")(text.toUtf8());
            if (!same && builtFromRealWords(codePageReading, wordSet)) {
                ownSaveBytes.count(text, false);
                continue;
            }
            utf8.count(text, same);
            utf8ByLength[length].count(text, same);
        }
    }
    for (const int length : {2, 3, 4, 10})
        report("UTF-8 word-like texts of " + std::to_string(length) + " characters misread", utf8ByLength[length]);
    report("UTF-8 word-like texts of 2-40 characters misread", utf8);
    report("UTF-8 word-like texts whose bytes are an own save of real words, read so", ownSaveBytes);
    EXPECT_LE(utf8.percent(), 0.1);
}
