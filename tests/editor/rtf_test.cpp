// The RTF reader and writer: text and formatting of documents as other
// programs write them, and round trips of the editor's own text.
#include "controlcharacters.h"
#include "filebytes.h"
#include "ordinaryuser.h"
#include "rtf.h"
#include "unreadablenames.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/resource.h>

using namespace pellidor;

namespace {

// Reads the process's peak resident size from getrusage. The peak is a high-water mark that never
// falls, so the difference of two readings is only how far the peak rose between them, not what
// was allocated and freed.
long peakMemoryKilobytes()
{
    // Zero-initialised so that a failing getrusage leaves 0 rather than stack garbage in the field
    // read below.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One reading case. The name becomes the test's name, rtf holds the raw bytes, and text is the
// plain text expected from them.
struct TextCase {
    const char* name;
    const char* rtf;
    const char16_t* text;
};

const TextCase kTextCases[] = {
    {"paragraphs", R"({\rtf1\ansi\ansicpg1251\deff0{\fonttbl{\f0\fnil\fcharset204 Arial;}}\pard\f0\fs20 Hello\par World\par})",
     u"Hello\nWorld"},
    {"last paragraph mark is the end", R"({\rtf1 a\par})", u"a"},
    {"empty line before the end kept", R"({\rtf1 a\par\par})", u"a\n"},
    {"no mark at the end", R"({\rtf1 a\par b})", u"a\nb"},
    {"code page 1251 by default", R"({\rtf1\ansi \'cf\'f0\'e8\'e2\'e5\'f2})", u"Привет"},
    {"raw high bytes in the code page", "{\\rtf1 \xcf\xf0\xe8}", u"При"},
    {"code page of the document", R"({\rtf1\ansi\ansicpg1252 caf\'e9})", u"café"},
    {"code page of the font", R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset204 Arial;}{\f1\fcharset0 Arial;}}\f0 \'e0\f1 \'e0})",
     u"аà"},
    {"unicode with one fallback", R"({\rtf1\uc1 \u1055?\u1088?})", u"Пр"},
    {"unicode with two fallbacks", R"({\rtf1\uc2\u1055\'cf\'cf x})", u"П x"},
    {"unicode fallback as a word", R"({\rtf1\uc1\u1055\'cfx})", u"Пx"},
    {"unicode above 32767", R"({\rtf1\u-10179?\u-8704?})", u"\U0001F600"},
    {"no fallback", R"({\rtf1\uc0\u1055 x})", u"Пx"},
    {"escapes", R"({\rtf1 a\\b\{c\}})", u"a\\b{c}"},
    {"hex bytes in either case", R"({\rtf1\ansi \'CF\'f0\'E8})", u"При"},
    {"a hex byte that is no number is dropped", R"({\rtf1 a\'zzb})", u"ab"},
    {"tab and line", R"({\rtf1 a\tab b\line c})", u"a\tb\nc"},
    {"a page break is a form feed", R"({\rtf1 page 1\par\page page 2})", u"page 1\n\fpage 2"},
    {"control characters by number", R"({\rtf1\uc1 a\u1?\u27?\u127?\u133?\u-4?b})", u"a\u0001\u001B\u007F\u0085\uFFFCb"},
    {"special characters", R"({\rtf1 a\~b\emdash c\endash d\bullet})", u"a\u00A0b\u2014c\u2013d\u2022"},
    {"tables, styles, info and ignorable groups skipped",
     R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red255\green0\blue0;}{\stylesheet{\s0 Normal;}}{\info{\title T}{\author A}}{\*\generator Msftedit;}{\*\unknown x}Text\par})",
     u"Text"},
    {"field shows its result", R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})", u"link"},
    {"list numbers skipped", R"({\rtf1{\pntext\f0 \'b7\tab}item})", u"item"},
    {"line ends of the file are no text", "{\\rtf1 a\r\nb}", u"ab"},
    {"space after a word is its end", R"({\rtf1\b bold\b0  x})", u"bold x"},
    {"binary data skipped", "{\\rtf1 a{\\*\\blob\\bin3 {}x}b}", u"ab"},
    {"text after the document ignored", R"({\rtf1 a}b)", u"a"},
    {"cut-off document", R"({\rtf1 abc)", u"abc"},
    {"not rich text", "plain text", u""},
};

class PlainText : public testing::TestWithParam<TextCase> {};

// Runs plainText on the case's bytes and compares the result with the expected text, decoded from
// UTF-16.
TEST_P(PlainText, ReadsTheDocumentsText)
{
    EXPECT_EQ(rtf::plainText(GetParam().rtf), QString::fromUtf16(GetParam().text));
}

// The name generator turns every character that is not a letter or digit into '_', so "last
// paragraph mark is the end" becomes last_paragraph_mark_is_the_end. Case names must therefore
// stay distinct after this mapping.
INSTANTIATE_TEST_SUITE_P(Rtf, PlainText, testing::ValuesIn(kTextCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// The formatting of every character, as the editor shows it.
struct CharLook {
    QString family;
    double points = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // lookAt sets the alpha bits on every explicit colour, so an explicit black reads as
    // 0xFF000000 and never collides with this 0.
    QRgb colour = 0; // 0: the automatic colour
    // The defaulted equality compares every field; EXPECT_EQ uses it, and operator<< below prints
    // a look when a comparison fails.
    bool operator==(const CharLook&) const = default;
};

std::ostream& operator<<(std::ostream& out, const CharLook& l)
{
    return out << l.family.toStdString() << ' ' << l.points << (l.bold ? " bold" : "") << (l.italic ? " italic" : "")
               << (l.underline ? " underline" : "") << (l.strike ? " strike" : "") << " colour " << std::hex
               << l.colour << std::dec;
}

// Reads a character's formatting the way the editor would show it. Where the format sets no family
// or size, it falls back to the document's default font, so "unset" and "set to the default"
// compare equal.
CharLook lookAt(QTextDocument& document, int position)
{
    QTextCursor cursor(&document);
    // QTextCursor::charFormat gives the format of the character before the cursor, hence position
    // + 1.
    cursor.setPosition(position + 1);
    const QTextCharFormat f = cursor.charFormat();
    const QFont defaults = document.defaultFont();
    CharLook look;
    const QStringList families = f.fontFamilies().toStringList();
    look.family = families.isEmpty() ? defaults.family() : families.front();
    look.points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : defaults.pointSizeF();
    look.bold = f.fontWeight() == QFont::Bold;
    look.italic = f.fontItalic();
    look.underline = f.fontUnderline();
    look.strike = f.fontStrikeOut();
    // With no brush, the colour is the automatic one (0). Otherwise the alpha is forced opaque, as
    // the note on the colour field describes.
    look.colour = f.foreground().style() == Qt::NoBrush ? 0 : (f.foreground().color().rgb() | 0xFF000000u);
    return look;
}

// Paragraphs come out separated by '\n', which is the form every expected text in this file uses.
QString textOf(const QTextDocument& document)
{
    return document.toPlainText();
}

TEST(RtfInsert, KeepsTheCharacterFormatting)
{
    const QByteArray rtf =
        R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}{\f1 Courier New;}}{\colortbl ;\red255\green0\blue0;})"
        R"(\f1\fs21\b\cf1 Bold red\b0\cf0  plain\i  it\i0\ul  u\ulnone\strike  s\strike0\uldb  d\ul0\plain  p})";
    QTextDocument document;
    QTextCursor cursor(&document);
    ASSERT_TRUE(rtf::insertRtf(cursor, rtf));
    ASSERT_EQ(textOf(document), "Bold red plain it u s d p");

    const QRgb red = qRgb(255, 0, 0);
    const struct {
        const char* word;
        CharLook look;
    } expected[] = {
        {"Bold", {"Courier New", 10.5, true, false, false, false, red}},
        {"plain", {"Courier New", 10.5, false, false, false, false, 0}},
        {"it", {"Courier New", 10.5, false, true, false, false, 0}},
        {"u", {"Courier New", 10.5, false, false, true, false, 0}},
        {"s", {"Courier New", 10.5, false, false, false, true, 0}},
        {"d", {"Courier New", 10.5, false, false, true, false, 0}},
        {"p", {"Arial", 12, false, false, false, false, 0}},
    };
    for (const auto& e : expected) {
        // Word boundaries keep the short words from matching inside longer ones. Without them, "d"
        // would hit the end of "Bold" and "p" the start of "plain".
        const int at = int(textOf(document).indexOf(QRegularExpression(QStringLiteral("\\b%1\\b").arg(e.word))));
        ASSERT_GE(at, 0) << e.word;
        EXPECT_EQ(lookAt(document, at), e.look) << e.word;
    }
}

// The selection "two" (positions 4 to 7) is replaced by "2\n2b", four characters. The cursor then
// ends at 4 + 4 = 8.
TEST(RtfInsert, ReplacesTheSelectionAtTheCursor)
{
    QTextDocument document;
    document.setPlainText("one two three");
    QTextCursor cursor(&document);
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    ASSERT_TRUE(rtf::insertRtf(cursor, R"({\rtf1 2\par 2b})"));
    EXPECT_EQ(textOf(document), "one 2\n2b three");
    EXPECT_EQ(cursor.position(), 8); // after the inserted text
}

// Input that is not RTF must return false and leave the selected text as it was.
TEST(RtfInsert, RefusesWhatIsNotRichText)
{
    QTextDocument document;
    document.setPlainText("keep");
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    EXPECT_FALSE(rtf::insertRtf(cursor, "keep it plain"));
    EXPECT_EQ(textOf(document), "keep");
}

// A document whose groups nest `depth` deep, the document's own group counted.
QByteArray nested(int depth)
{
    // The document's own brace plus depth - 1 more make depth open groups, closed by depth braces.
    // For example, nested(3) is "{\rtf1 {{x}}}".
    return "{\\rtf1 " + QByteArray(depth - 1, '{') + "x" + QByteArray(depth, '}');
}

// Exactly at the limit, the text reads. One level deeper, isRtf is false while startsLikeRtf stays
// true, which is what lets the file reader below report Damaged rather than NotRichText.
TEST(RtfInsert, GroupsNestedDeeperThanTheLimitAreRefused)
{
    EXPECT_EQ(rtf::plainText(nested(rtf::kMaxGroupDepth)), "x");
    // Each backslash becomes "\{", an escaped brace. These thousand braces must read as text and
    // must not count toward the depth limit.
    EXPECT_EQ(rtf::plainText("{\\rtf1 " + QByteArray(1000, '\\').replace("\\", "\\{") + "}"),
              QString(1000, u'{')) << "escaped braces open no group";
    const QByteArray tooDeep = nested(rtf::kMaxGroupDepth + 1);
    EXPECT_FALSE(rtf::isRtf(tooDeep));
    EXPECT_TRUE(rtf::startsLikeRtf(tooDeep));
    EXPECT_EQ(rtf::plainText(tooDeep), "");
    QTextDocument document;
    document.setPlainText("keep");
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    EXPECT_FALSE(rtf::insertRtf(cursor, tooDeep));
    EXPECT_EQ(textOf(document), "keep");
}

// Megabytes of "{" are refused without memory in proportion to their depth:
// the peak grows by less than 16 MB for 4 M levels.
TEST(RtfInsert, MegabytesOfOpenBracesAreRefusedWithoutMemoryToMatch)
{
    // 4 Mi braces, far past the depth limit, make the refusal happen without memory in proportion
    // to the depth.
    constexpr qsizetype kBraces = 4 * 1024 * 1024;
    const QByteArray braces = "{\\rtf1 " + QByteArray(kBraces, '{');
    const long before = peakMemoryKilobytes();
    QTextDocument document;
    QTextCursor cursor(&document);
    EXPECT_FALSE(rtf::insertRtf(cursor, braces));
    EXPECT_EQ(rtf::plainText(braces), "");
    // ru_maxrss is compared in kilobytes here, so 16 * 1024 is the 16 MB bound.
    EXPECT_LT(peakMemoryKilobytes() - before, 16 * 1024) << "kilobytes more at the peak";
}

// A report with the formatting the editor gives its text: several fonts and
// sizes, bold, italic, underline, strike-out and colour, Cyrillic, characters
// RTF escapes, tabs and empty lines.
void fillReport(QTextDocument& document)
{
    // The copies in the round trips set this same default font, because lookAt falls back to the
    // default when a format names no family or size.
    document.setDefaultFont(QFont("Lucida Console", 9));
    QTextCursor cursor(&document);
    // The fold applies each setter to a fresh format, so each run carries only the properties
    // named in its call.
    auto add = [&cursor](const QString& text, auto&&... setters) {
        QTextCharFormat f;
        (setters(f), ...);
        cursor.insertText(text, f);
    };
    auto bold = [](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); };
    auto italic = [](QTextCharFormat& f) { f.setFontItalic(true); };
    auto underline = [](QTextCharFormat& f) { f.setFontUnderline(true); };
    auto strike = [](QTextCharFormat& f) { f.setFontStrikeOut(true); };
    auto red = [](QTextCharFormat& f) { f.setForeground(QColor(200, 10, 20)); };
    auto blue = [](QTextCharFormat& f) { f.setForeground(QColor(0, 0, 255)); };
    auto arial14 = [](QTextCharFormat& f) {
        f.setFontFamilies(QStringList{"Arial"});
        f.setFontPointSize(14);
    };
    add("Отчет расчета фермы", bold, arial14);
    cursor.insertBlock();
    add("Пролет L = 24 м;\tвысота ", italic);
    add("H = 3,15", bold, red);
    add(" {скобки} и \\ обратная черта", underline, blue);
    // Two block breaks in a row leave an empty paragraph, which the round trip must keep.
    cursor.insertBlock();
    cursor.insertBlock();
    add("Зачеркнуто", strike);
    // A run with no setters, holding characters the writer has to escape, among them the ligature
    // U+FB01.
    add(" ﬁ € – «ёЁ»");
}

// Compares the copy's whole text with the original's range, then compares every character's look
// at matching offsets.
void expectSameDocument(QTextDocument& original, QTextDocument& copy, int from, int to)
{
    const QString expected = textOf(original).mid(from, to - from);
    ASSERT_EQ(textOf(copy), expected) << "range " << from << ".." << to;
    for (int i = 0; i < expected.size(); ++i) {
        // A '\n' is a paragraph break and has no character of its own to compare.
        if (expected[i] == u'\n')
            continue;
        EXPECT_EQ(lookAt(copy, i), lookAt(original, from + i)) << "character " << from + i;
    }
}

TEST(RtfRoundTrip, KeepsTextAndFormattingOfTheWholeReport)
{
    QTextDocument original;
    fillReport(original);
    // characterCount includes the document's final paragraph separator, so subtracting one takes
    // exactly the visible text.
    const QByteArray rtf = rtf::toRtf(original, 0, original.characterCount() - 1);

    QTextDocument copy;
    copy.setDefaultFont(original.defaultFont());
    QTextCursor cursor(&copy);
    ASSERT_TRUE(rtf::insertRtf(cursor, rtf));
    expectSameDocument(original, copy, 0, original.characterCount() - 1);
}

TEST(RtfRoundTrip, EveryRangeReadsBackAsItsText)
{
    QTextDocument original;
    fillReport(original);
    const QString text = textOf(original);
    // Every pair of bounds, including empty ranges and both ends, is written and read back as
    // plain text.
    for (int from = 0; from <= text.size(); ++from)
        for (int to = from; to <= text.size(); ++to)
            ASSERT_EQ(rtf::plainText(rtf::toRtf(original, from, to)), text.mid(from, to - from))
                << "range " << from << ".." << to;
}

TEST(RtfRoundTrip, APartKeepsItsFormatting)
{
    QTextDocument original;
    fillReport(original);
    // The part starts inside a paragraph and ends three letters into "Зачеркнуто", so it crosses a
    // run boundary and the empty paragraph.
    const int from = int(textOf(original).indexOf("высота"));
    const int to = int(textOf(original).indexOf("Зачеркнуто")) + 3;
    QTextDocument copy;
    copy.setDefaultFont(original.defaultFont());
    QTextCursor cursor(&copy);
    ASSERT_TRUE(rtf::insertRtf(cursor, rtf::toRtf(original, from, to)));
    expectSameDocument(original, copy, from, to);
}

// Each control character, alone between two letters and all of them in one
// text, reads back unchanged as text and into a document.
TEST(RtfRoundTrip, ControlCharactersReadBackUnchanged)
{
    QStringList texts;
    for (const QChar c : test::controlCharacters())
        texts << QStringLiteral("a") + c + QStringLiteral("b");
    // The combined text is compared with a document's plain text, whose line breaks are single
    // '\n'.
    texts << test::textWithEveryControlCharacter().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& text : texts) {
        // For the three-character texts, the trace names the middle character by its code.
        SCOPED_TRACE(text.size() == 3 ? test::codeOf(text[1]) : "all of them");
        QTextDocument original;
        QTextCursor(&original).insertText(text);
        const QByteArray rtf = rtf::toRtf(original, 0, original.characterCount() - 1);
        EXPECT_EQ(rtf::plainText(rtf), text) << rtf.constData();
        QTextDocument copy;
        QTextCursor cursor(&copy);
        ASSERT_TRUE(rtf::insertRtf(cursor, rtf));
        EXPECT_EQ(copy.toPlainText(), text);
    }
}

// A form feed is written as the page break other word processors show, and
// every character without a glyph by its number: no raw control byte.
TEST(RtfWriter, AFormFeedIsAPageBreakAndOtherControlsGoByNumber)
{
    QTextDocument document;
    QTextCursor(&document).insertText(QString::fromUtf16(u"page 1\n\fpage 2\u0007\u007F\u0085\uFFFC"));
    const QByteArray rtf = rtf::toRtf(document, 0, document.characterCount() - 1);
    EXPECT_TRUE(rtf.contains("page 1\\par\r\n\\page page 2\\u7?\\u127?\\u133?\\u-4?")) << rtf.constData();
    // Every byte of the output must be printable ASCII or a CR or LF.
    for (const char c : rtf)
        ASSERT_TRUE(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F)) << rtf.constData();
}

// Font names are read in their own code page whatever the table holds
// before them (each code page's decoder serves every entry of it), also
// after a thousand empty entries.
TEST(RtfInsert, FontNamesOfEveryCodePageInOneTable)
{
    // A thousand empty entries come before the fonts. f0 and f2 declare charset 204 (read as
    // 1251), f1 declares charset 0, and f3 declares none, so it falls back to the document's
    // \ansicpg1252. The same \'c0\'e1 bytes therefore read as "Аб" under f2 and as "Àá" under f3.
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl" + QByteArray(1000, ';')
        + "{\\f0\\fcharset204 \\'c0\\'f0\\'e8\\'e0\\'eb;}{\\f1\\fcharset0 Caf\\'e9;}"
          "{\\f2\\fcharset204 \\'c0\\'e1;}{\\f3 \\'c0\\'e1;}}\\f0 a\\f1 b\\f2 c\\f3 d}";
    QTextDocument document;
    QTextCursor cursor(&document);
    ASSERT_TRUE(rtf::insertRtf(cursor, rtf));
    ASSERT_EQ(textOf(document), "abcd");
    EXPECT_EQ(lookAt(document, 0).family, QString::fromUtf8("Ариал"));
    EXPECT_EQ(lookAt(document, 1).family, QString::fromUtf8("Café"));
    EXPECT_EQ(lookAt(document, 2).family, QString::fromUtf8("Аб"));
    EXPECT_EQ(lookAt(document, 3).family, QString::fromUtf8("Àá"));
}

TEST(RtfWriter, WritesSevenBitTextInCodePage1251)
{
    QTextDocument document;
    document.setPlainText(QString::fromUtf16(u"Оп ﬁ"));
    const QByteArray rtf = rtf::toRtf(document, 0, document.characterCount() - 1);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
    EXPECT_TRUE(rtf.contains("\\u1054?\\u1087? \\u-1279?")) << rtf.constData(); // U+FB01 is 64257
    for (const char c : rtf)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << rtf.constData();
}

// The editor's one reader of rich-text files: the text of a rich-text file;
// a file that is none, a damaged one, and every file the system does not let
// it read, each with its failure (and the system's reason).
TEST(RtfFile, ReadsTheTextOrSaysWhyNot)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    test::writeFileBytes(folder.filePath("report.rtf"), R"({\rtf1\ansi \b \'ce\'f2\'f7\'e5\'f2\b0\par line 2\par})");
    test::writeFileBytes(folder.filePath("plain.rtf"), "just text");
    // A file nested one level past the limit starts like RTF but is refused, which is the Damaged
    // case.
    test::writeFileBytes(folder.filePath("deep.rtf"), nested(rtf::kMaxGroupDepth + 1));
    using Failure = rtf::FileText::Failure;
    const struct {
        const char* what;
        QString path;
        Failure failure;
        QString text;
        QString reason;
    } cases[] = {
        {"rich text", folder.filePath("report.rtf"), Failure::None, QString::fromUtf8("Отчет\nline 2"), {}},
        {"no rich text", folder.filePath("plain.rtf"), Failure::NotRichText, {}, {}},
        {"damaged rich text", folder.filePath("deep.rtf"), Failure::Damaged, {}, {}},
        {"no such file", folder.filePath("missing.rtf"), Failure::Unreadable, {}, qt_error_string(ENOENT)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const rtf::FileText read = rtf::readRtfFile(c.path);
        EXPECT_EQ(read.failure, c.failure);
        // A FileText is true exactly when its failure is None.
        EXPECT_EQ(bool(read), c.failure == Failure::None);
        EXPECT_EQ(read.text, c.text);
        EXPECT_EQ(read.reason, c.reason);
    }

    const test::UnreadableNames names(dir.path(), "rtf");
    for (const test::UnreadableName& name : names.all()) {
        SCOPED_TRACE(name.what);
        rtf::FileText read;
        // asItsReader runs the read under the conditions the helper sets up for that name, and
        // reports whether it could run at all.
        const bool ran = test::asItsReader(name, [&] {
            read = rtf::readRtfFile(name.path);
        });
        if (!ran)
            GTEST_SKIP() << test::kNoOrdinaryUser;
        EXPECT_EQ(read.failure, Failure::Unreadable);
        EXPECT_TRUE(read.text.isEmpty());
        EXPECT_EQ(read.reason, name.reason);
    }
}

} // namespace
