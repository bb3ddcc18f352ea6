// Plain-text encodings of the report editor: Windows-1251 both ways through
// one table, and the choice of reading for a file another program wrote.
#include "plaintext.h"

#include <QChar>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

namespace pellidor {

namespace {

// The one byte Windows-1251 leaves without a character. It reads as U+0098,
// so that nothing is lost, but no character is written as it.
constexpr unsigned char kUndefinedByte = 0x98;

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
            if (unit != u'\uFFFD' && byte != kUndefinedByte) {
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

constexpr qsizetype kUtf16MarkSize = 2;

bool hasUtf16Mark(QByteArrayView bytes)
{
    return bytes.size() >= kUtf16MarkSize && bytes.size() % 2 == 0 &&
           (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"));
}

// Puts the replacement character in place of every surrogate that is not
// half of a pair: UTF-16 bytes may hold one, no text does, and the decoder
// lets it through.
void replaceUnpairedSurrogates(QString& text)
{
    const qsizetype size = text.size();
    QChar* const units = text.data();
    for (qsizetype i = 0; i < size; ++i) {
        if (!units[i].isSurrogate())
            continue;
        if (units[i].isHighSurrogate() && i + 1 < size && units[i + 1].isLowSurrogate())
            ++i;
        else
            units[i] = QChar::ReplacementCharacter;
    }
}

QString decodeUtf16(QByteArrayView bytes)
{
    const bool littleEndian = static_cast<unsigned char>(bytes[0]) == 0xFF;
    QStringDecoder decoder(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    QString text = decoder(bytes.sliced(kUtf16MarkSize));
    // Surrogates are paired before the NULs go: a high and a low one with a
    // NUL between them are two broken characters, not one whole.
    replaceUnpairedSurrogates(text);
    text.remove(QChar(u'\0'));
    return text;
}

bool isLetter(QChar::Category category)
{
    return category >= QChar::Letter_Uppercase && category <= QChar::Letter_Other;
}

// ---- The likelier reading ----------------------------------------------------------------

// What a character is, as far as telling ordinary text from a misreading
// goes. The text's edges count as blanks.
enum Kind : unsigned char {
    Edge,           // the start and the end of the text
    Blank,          // space, tab, line and page breaks
    Digit,          // 0-9
    Latin,          // A-Z, a-z
    RussianCapital, // А-Я
    RussianSmall,   // а-я
    RussianYo,      // Ё, ё: seldom right after a capital
    Greek,          // the letters of formulas, α-ω and Α-Ω
    Punctuation,    // the rest of ASCII
    Sign,           // the report's signs beyond ASCII: NBSP « » — – № ° ±
    Symbol,         // other common signs: quotes, math, currency, units, arrows
    ForeignLatin,   // accented Latin letters
    Rare,           // other scripts and letters, marks, other symbols
    Impossible,     // controls, private use, unassigned, the replacement character
    KindCount
};

// The cost of each kind of character, and of each kind right after another,
// in the oddities of a misreading. UTF-8 read as Windows-1251 turns each
// letter into a capital glued to a sign or a foreign letter ("Р°", "Рј",
// "С‚"), often right after a digit or a Latin letter ("30В°"); Windows-1251
// read as UTF-8 gives controls, archaic letters and scripts nobody wrote
// ("ਢ", "ʘ"). Where the bytes are valid UTF-8, every byte from 0x80 to 0xBF
// follows a capital or a small letter in the Windows-1251 reading, so only
// the pairs of such a group and its neighbours decide.
// clang-format off
constexpr int kKindCost[KindCount] = {
//  Edge Blank Digit Latin RuCap RuSmall RuYo Greek Punct Sign Symbol ForLat Rare Impossible
    0,   0,    0,    0,    0,    0,      2,   0,    0,    1,   3,     3,     8,   30};

constexpr int kPairCost[KindCount][KindCount] = {
//                 Edge Blank Digit Latin RuCap RuSmall RuYo Greek Punct Sign Symbol ForLat Rare Imp
/* Edge        */ {0,   0,    0,    0,    0,    0,      0,   0,    0,    0,   0,     0,     0,   0},
/* Blank       */ {0,   0,    0,    0,    0,    0,      0,   0,    0,    0,   0,     0,     0,   0},
/* Digit       */ {0,   0,    0,    0,    2,    0,      0,   0,    0,    0,   0,     0,     0,   0},
/* Latin       */ {0,   0,    0,    0,    1,    1,      1,   1,    0,    0,   0,     0,     0,   0},
/* RuCap       */ {0,   0,    0,    1,    0,    0,      1,   2,    0,    2,   5,     2,     0,   0},
/* RuSmall     */ {0,   0,    0,    1,    2,    0,      0,   2,    0,    2,   5,     2,     0,   0},
/* RuYo        */ {0,   1,    1,    0,    2,    0,      0,   2,    1,    2,   5,     2,     0,   0},
/* Greek       */ {0,   0,    0,    0,    2,    2,      2,   0,    0,    0,   0,     0,     0,   0},
/* Punct       */ {0,   0,    0,    0,    0,    0,      0,   0,    0,    0,   0,     0,     0,   0},
/* Sign        */ {0,   0,    0,    0,    0,    0,      0,   0,    0,    0,   0,     0,     0,   0},
/* Symbol      */ {0,   0,    0,    0,    1,    1,      1,   0,    0,    0,   0,     0,     0,   0},
/* ForeignLat  */ {0,   0,    0,    0,    2,    2,      2,   0,    0,    0,   0,     0,     0,   0},
/* Rare        */ {0,   0,    0,    0,    0,    0,      0,   0,    0,    0,   0,     0,     0,   0},
/* Impossible  */ {0,   0,    0,    0,    0,    0,      0,   0,    0,    0,   0,     0,     0,   0},
};
// clang-format on

// The editor's own files are Windows-1251: the Unicode reading must be
// clearly the likelier one to win.
constexpr int kOwnCodePageMargin = 3;

constexpr char16_t kReportSigns[] = {u'\u00A0', u'«', u'»', u'—', u'–', u'№', u'°', u'±'};

// The blocks whose symbols and punctuation are common in technical text.
constexpr std::pair<char32_t, char32_t> kCommonSymbolBlocks[] = {
    {0x00A0, 0x00BF}, {0x00D7, 0x00D7}, {0x00F7, 0x00F7}, {0x2010, 0x205E},
    {0x2070, 0x20CF}, {0x2100, 0x23FF}};

bool isBlank(char32_t character)
{
    return character == u' ' || character == u'\t' || character == u'\n' || character == u'\r' ||
           character == u'\f';
}

bool inCommonSymbolBlock(char32_t character)
{
    return std::any_of(std::begin(kCommonSymbolBlocks), std::end(kCommonSymbolBlocks),
                       [&](const auto& block) { return character >= block.first && character <= block.second; });
}

Kind kindOf(char32_t character)
{
    if (character < 0x80) {
        if (isBlank(character))
            return Blank;
        if (character >= u'0' && character <= u'9')
            return Digit;
        if ((character | 0x20) >= u'a' && (character | 0x20) <= u'z')
            return Latin;
        return character >= 0x20 && character < 0x7F ? Punctuation : Impossible;
    }
    if (character >= u'А' && character <= u'Я')
        return RussianCapital;
    if (character >= u'а' && character <= u'я')
        return RussianSmall;
    if (character == u'Ё' || character == u'ё')
        return RussianYo;
    if ((character >= u'Α' && character <= u'Ω') || (character >= u'α' && character <= u'ω'))
        return QChar::category(character) == QChar::Other_NotAssigned ? Impossible : Greek;
    if (std::find(std::begin(kReportSigns), std::end(kReportSigns), character) != std::end(kReportSigns))
        return Sign;
    const QChar::Category category = QChar::category(character);
    switch (category) {
    case QChar::Other_Control:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Other_Surrogate: return Impossible;
    default: break;
    }
    if (character == U'\uFFFD' || character == U'\uFEFF' || (character & 0xFFFE) == 0xFFFE)
        return Impossible;
    if (character == u'µ') // a unit prefix, though a letter
        return Symbol;
    if (isLetter(category))
        return character <= 0xFF ? ForeignLatin : Rare;
    if (category >= QChar::Punctuation_Connector && category <= QChar::Symbol_Other)
        return inCommonSymbolBlock(character) ? Symbol : Rare;
    if (category == QChar::Number_Other || category == QChar::Number_Letter)
        return inCommonSymbolBlock(character) ? Symbol : Rare;
    return Rare;
}

// The kind of every character of the Basic Multilingual Plane, worked out once.
const std::array<Kind, 0x10000>& kindTable()
{
    static const auto table = [] {
        std::array<Kind, 0x10000> kinds{};
        for (char32_t character = 0; character < 0x10000; ++character)
            kinds[character] = kindOf(character);
        return kinds;
    }();
    return table;
}

// ---- Oddities wider than a pair ----------------------------------------------------------

// A set of kinds, one bit each.
using Kinds = unsigned;

constexpr Kinds kindsOf(std::initializer_list<Kind> kinds)
{
    Kinds set = 0;
    for (const Kind kind : kinds)
        set |= 1u << kind;
    return set;
}

constexpr Kinds kAnyKind = (1u << KindCount) - 1;
// Rare characters count as letters: they are mostly letters of other scripts.
constexpr Kinds kLetters = kindsOf({Latin, RussianCapital, RussianSmall, RussianYo, Greek, ForeignLatin, Rare});
constexpr Kinds kWordCharacters = kLetters | kindsOf({Digit});
constexpr Kinds kSeparators = kindsOf({Blank, Punctuation, Sign});

constexpr bool holds(std::u16string_view characters, char32_t character)
{
    return std::any_of(characters.begin(), characters.end(), [&](char16_t held) { return held == character; });
}

// One place of a pattern: the kinds it takes and, where it matters, the
// characters it takes (`only`) or refuses (`except`).
struct Place {
    Kinds kinds = kAnyKind;
    std::u16string_view only = {};
    std::u16string_view except = {};

    bool takes(Kind kind, char32_t character) const
    {
        return (kinds & (1u << kind)) && (only.empty() || holds(only, character)) &&
               (except.empty() || !holds(except, character));
    }
};

constexpr int kPatternLength = 5;

// The capitals that stand alone as Russian words ("В Москве", "«А»").
constexpr char16_t kOneLetterWordCapitals[] = {u'А', u'В', u'И', u'К', u'О', u'С', u'У', u'Я'};
constexpr char16_t kCapitalVe[] = {u'В'};
constexpr char16_t kNoBreakSpace[] = {u'\u00A0'};

template <std::size_t N>
constexpr std::u16string_view charactersOf(const char16_t (&characters)[N])
{
    return {characters, N};
}

// Five neighbours, the text's edges included, that a Windows-1251 reading
// of UTF-8 shows and ordinary text hardly does; each match costs one more.
// The pairs alone cannot tell them from an own save: "В»" is a one-letter
// word in quotes and "В" + NBSP a preposition.
constexpr std::array<Place, kPatternLength> kWidePatterns[] = {
    // UTF-8's no-break space (C2 A0) glued to a Latin word: "TextВ" + NBSP.
    {Place{}, Place{}, Place{kindsOf({Latin})}, Place{kindsOf({RussianCapital}), charactersOf(kCapitalVe)},
     Place{kindsOf({Sign}), charactersOf(kNoBreakSpace)}},
    // A small letter cut off after a number or a word ("12 Р°", "x = 5 Рё"):
    // a capital that is no Russian one-letter word, glued to a sign or "ё"
    // and standing alone.
    {Place{kWordCharacters}, Place{kSeparators},
     Place{kindsOf({RussianCapital}), {}, charactersOf(kOneLetterWordCapitals)}, Place{kindsOf({Sign, RussianYo})},
     Place{kAnyKind & ~kLetters}},
};

// The last neighbours seen, the newest last; before the text, edges. Kept
// cheap to move on, as every character of a file passes through.
class Window {
public:
    Kind kind(int place) const { return Kind((kinds_ >> (8 * (kPatternLength - 1 - place))) & 0xFF); }
    char32_t character(int place) const { return characters_[(seen_ - (kPatternLength - 1 - place)) & 7]; }
    void push(Kind kind, char32_t character)
    {
        kinds_ = (kinds_ << 8) | kind;
        characters_[++seen_ & 7] = character;
    }

private:
    static_assert(kPatternLength <= 8 && Edge == 0);
    std::uint64_t kinds_ = 0;
    std::array<char32_t, 8> characters_{};
    unsigned seen_ = 0;
};

bool matches(const std::array<Place, kPatternLength>& pattern, const Window& window)
{
    for (int place = kPatternLength - 1; place >= 0; --place)
        if (!pattern[place].takes(window.kind(place), window.character(place)))
            return false;
    return true;
}

// Whether some pattern may end with these two kinds: a quick test that rules
// out nearly every window before a whole match.
constexpr auto kMayEndWith = [] {
    std::array<std::array<bool, KindCount>, KindCount> mayEnd{};
    for (const auto& pattern : kWidePatterns)
        for (int before = 0; before < KindCount; ++before)
            for (int newest = 0; newest < KindCount; ++newest)
                mayEnd[before][newest] = mayEnd[before][newest] ||
                                         ((pattern[kPatternLength - 2].kinds & (1u << before)) &&
                                          (pattern[kPatternLength - 1].kinds & (1u << newest)));
    return mayEnd;
}();

// How many patterns end at the newest neighbour of the window.
int wideCost(const Window& window)
{
    return int(std::count_if(std::begin(kWidePatterns), std::end(kWidePatterns),
                             [&](const auto& pattern) { return matches(pattern, window); }));
}

// How unlike ordinary text a reading is: the sum of the costs of its
// characters, of each pair of neighbours and of each wide pattern, the
// edges included. The text may come in pieces, each cut between two
// characters. The sum is 64-bit: a file of a hundred megabytes of NULs read
// as the code page costs more than 32 bits hold.
class Unlikelihood {
public:
    void add(QStringView piece)
    {
        const auto& kinds = kindTable();
        forEachCharacter(piece, [&](char32_t character) {
            step(character < 0x10000 ? kinds[character] : kindOf(character), character);
            return true;
        });
    }

    std::int64_t total() const
    {
        Unlikelihood ended = *this;
        ended.step(Edge, 0);
        return ended.cost_;
    }

private:
    void step(Kind kind, char32_t character)
    {
        cost_ += kKindCost[kind] + kPairCost[previous_][kind];
        window_.push(kind, character);
        if (kMayEndWith[previous_][kind])
            cost_ += wideCost(window_);
        previous_ = kind;
    }

    std::int64_t cost_ = 0;
    Window window_;
    Kind previous_ = Edge;
};

std::int64_t unlikelihood(QStringView text)
{
    Unlikelihood cost;
    cost.add(text);
    return cost.total();
}

// The code page's reading of the bytes, weighed a piece at a time, so that
// the whole reading is made only when it wins.
std::int64_t codePageUnlikelihood(QByteArrayView bytes)
{
    constexpr qsizetype kPiece = qsizetype(1) << 16;
    Unlikelihood cost;
    for (qsizetype at = 0; at < bytes.size(); at += kPiece)
        cost.add(decodeCodePage(bytes.sliced(at, std::min(kPiece, bytes.size() - at))));
    return cost.total();
}

// True when the text holds no character that ordinary text never does:
// no control but the blanks, nothing private-use, unassigned or broken.
bool holdsOnlyTextCharacters(QStringView text)
{
    const auto& kinds = kindTable();
    bool ordinary = true;
    forEachCharacter(text, [&](char32_t character) {
        ordinary = (character < 0x10000 ? kinds[character] : kindOf(character)) != Impossible;
        return ordinary;
    });
    return ordinary;
}

} // namespace

QString decodePlainText(const QByteArray& bytes)
{
    if (bytes.startsWith(kUtf8Mark) && isUtf8BeyondAscii(bytes))
        return QString::fromUtf8(bytes.sliced(kUtf8Mark.size()));
    std::optional<QString> unicode;
    if (hasUtf16Mark(bytes)) {
        unicode = decodeUtf16(bytes);
        // A mark alone is an empty file of a program that writes UTF-16. Else
        // the NUL byte tells it from Windows-1251 text that starts with "яю"
        // or "юя": no such text has one, nearly every UTF-16 text has (in a
        // blank, a digit, a line break).
        const bool markAlone = bytes.size() == kUtf16MarkSize;
        if (markAlone || (bytes.contains('\0') && holdsOnlyTextCharacters(*unicode)))
            return *unicode;
    } else if (isUtf8BeyondAscii(bytes)) {
        unicode = QString::fromUtf8(bytes);
    }
    if (unicode && codePageUnlikelihood(bytes) > unlikelihood(*unicode) + kOwnCodePageMargin)
        return *unicode;
    return decodeCodePage(bytes);
}

QStringList charactersOutsideCodePage(const QString& text)
{
    const auto& holds = codePage().holds;
    QStringList outside;
    QSet<char32_t> seen;
    forEachCharacter(text, [&](char32_t character) {
        if ((character > 0xFFFF || !holds.test(character)) && !seen.contains(character)) {
            seen.insert(character);
            outside.append(QStringView(QChar::fromUcs4(character)).toString());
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
