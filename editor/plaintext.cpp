// Plain-text encodings of the report editor: Windows-1251 both ways through
// one table, and the choice of reading for a file another program wrote.
#include "plaintext.h"

#include <QChar>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <bitset>
#include <limits>
#include <optional>

namespace pellidor {

namespace {

// Windows-1251 both ways: the character of each byte, and the byte of each
// character the code page holds.
struct CodePage {
    std::array<char16_t, 256> characters{};
    std::array<unsigned char, 0x10000> bytes{};
    std::bitset<0x10000> holds;

    CodePage()
    {
        QStringDecoder decoder("windows-1251");
        for (int byte = 0; byte < 256; ++byte) {
            const QString character = decoder(QByteArray(1, char(byte)));
            const char16_t unit = character.size() == 1 ? character[0].unicode() : u'\uFFFD';
            characters[byte] = unit;
            if (unit != u'\uFFFD') {
                bytes[unit] = static_cast<unsigned char>(byte);
                holds.set(unit);
            }
        }
    }
};

const CodePage& codePage()
{
    static const CodePage table;
    return table;
}

// Walks a text by characters, a surrogate pair as one.
template <typename Visit>
void forEachCharacter(QStringView text, Visit visit)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t character = text[i].unicode();
        if (QChar::isHighSurrogate(character) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (!visit(character))
            return;
    }
}

QString decodeCodePage(QByteArrayView bytes)
{
    const auto& table = codePage().characters;
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes)
        *out++ = QChar(table[static_cast<unsigned char>(byte)]);
    return text;
}

// ---- UTF-8 and UTF-16 ---------------------------------------------------------------------

constexpr QByteArrayView kUtf8Mark = "\xEF\xBB\xBF";

// True when every byte belongs to a well-formed UTF-8 sequence (no cut
// tail, no surrogate, nothing overlong) and at least one is beyond ASCII.
bool isUtf8BeyondAscii(QByteArrayView bytes)
{
    bool beyondAscii = false;
    const auto* next = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = next + bytes.size();
    while (next < end) {
        const unsigned char lead = *next++;
        if (lead < 0x80)
            continue;
        beyondAscii = true;
        // The length of the sequence and the range of its second byte.
        int following = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            following = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            following = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            following = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (end - next < following || *next < low || *next > high)
            return false;
        for (++next, --following; following > 0; --following, ++next)
            if ((*next & 0xC0) != 0x80)
                return false;
    }
    return beyondAscii;
}

bool hasUtf16Mark(QByteArrayView bytes)
{
    return bytes.size() >= 2 && bytes.size() % 2 == 0 &&
           (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"));
}

QString decodeUtf16(QByteArrayView bytes)
{
    const bool littleEndian = static_cast<unsigned char>(bytes[0]) == 0xFF;
    QStringDecoder decoder(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    QString text = decoder(bytes.sliced(2));
    text.remove(QChar(u'\0'));
    return text;
}

// The reading in Unicode the bytes allow, if any: UTF-16 after its mark, or
// the whole file as UTF-8 (its mark dropped).
std::optional<QString> unicodeReading(QByteArrayView bytes)
{
    if (hasUtf16Mark(bytes))
        return decodeUtf16(bytes);
    if (isUtf8BeyondAscii(bytes))
        return QString::fromUtf8(bytes.startsWith(kUtf8Mark) ? bytes.sliced(kUtf8Mark.size()) : bytes);
    return std::nullopt;
}

// ---- Ordinary text ------------------------------------------------------------------------

// Characters that hold a word together though they are not letters.
constexpr char32_t kWordJoiners[] = {U'\u2019', U'\u2010', U'\u2011'};

bool isWordJoiner(char32_t character)
{
    return std::find(std::begin(kWordJoiners), std::end(kWordJoiners), character) != std::end(kWordJoiners);
}

// Characters no ordinary text holds: controls other than tab, line and page
// breaks, private-use and unassigned code points, lone surrogates, and the
// replacement character of a failed decoding.
bool isRareCharacter(char32_t character, QChar::Category category)
{
    switch (category) {
    case QChar::Other_Control:
        return character != u'\t' && character != u'\n' && character != u'\r' && character != u'\f';
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Other_Surrogate: return true;
    default: return character == U'\uFFFD';
    }
}

bool isLetter(QChar::Category category)
{
    return category >= QChar::Letter_Uppercase && category <= QChar::Letter_Other;
}

bool isMark(QChar::Category category)
{
    return category >= QChar::Mark_NonSpacing && category <= QChar::Mark_Enclosing;
}

// How far a text is from ordinary text, in oddities: a rare character; in a
// word, a letter of another script than the letter before it, or a capital
// right after a small letter; a symbol beyond ASCII between two letters.
// Misread text is full of them ("РџСЂРѕ", "Р°С", "cafГ©"). Counting stops at
// `enough`.
int oddities(QStringView text, int enough)
{
    int count = 0;
    bool inWord = false;
    bool symbolAfterLetter = false;
    QChar::Script wordScript = QChar::Script_Common;
    bool lastSmall = false;
    forEachCharacter(text, [&](char32_t character) {
        const QChar::Category category = QChar::category(character);
        if (isRareCharacter(character, category)) {
            ++count;
            inWord = symbolAfterLetter = false;
        } else if (isLetter(category)) {
            const QChar::Script script = character < 0x80 ? QChar::Script_Latin : QChar::script(character);
            const bool known = script != QChar::Script_Common && script != QChar::Script_Inherited;
            if (symbolAfterLetter)
                ++count;
            if (inWord && known && wordScript != QChar::Script_Common && script != wordScript)
                ++count;
            if (inWord && lastSmall && category == QChar::Letter_Uppercase)
                ++count;
            if (known || !inWord)
                wordScript = known ? script : QChar::Script_Common;
            lastSmall = category == QChar::Letter_Lowercase;
            inWord = true;
            symbolAfterLetter = false;
        } else if (!isMark(category)) {
            symbolAfterLetter = inWord && character >= 0x80 && !QChar::isSpace(character) &&
                                category != QChar::Number_DecimalDigit && !isWordJoiner(character);
            inWord = isWordJoiner(character) && inWord;
        }
        return count < enough;
    });
    return count;
}

} // namespace

QString decodePlainText(const QByteArray& bytes)
{
    const std::optional<QString> unicode = unicodeReading(bytes);
    if (!unicode)
        return decodeCodePage(bytes);
    if (bytes.startsWith(kUtf8Mark))
        return *unicode;
    // In doubt the editor's own code page: it must beat the Unicode reading.
    const int unicodeOddities = oddities(*unicode, std::numeric_limits<int>::max());
    const QString codePageText = decodeCodePage(bytes);
    return oddities(codePageText, unicodeOddities + 1) <= unicodeOddities ? codePageText : *unicode;
}

QStringList charactersOutsideCodePage(const QString& text)
{
    const auto& holds = codePage().holds;
    QStringList outside;
    QSet<char32_t> seen;
    forEachCharacter(text, [&](char32_t character) {
        if ((character > 0xFFFF || !holds.test(character)) && !seen.contains(character)) {
            seen.insert(character);
            outside.append(QString::fromUcs4(&character, 1));
        }
        return true;
    });
    return outside;
}

QByteArray encodePlainText(const QString& text)
{
    const CodePage& table = codePage();
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    forEachCharacter(text, [&](char32_t character) {
        const bool held = character <= 0xFFFF && table.holds.test(character);
        *out++ = held ? char(table.bytes[character]) : '?';
        return true;
    });
    bytes.truncate(out - bytes.constData());
    return bytes;
}

} // namespace pellidor
