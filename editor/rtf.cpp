// Reading and writing RTF. The writer and the reader share one table of the
// character-formatting words, so that what one writes the other understands.
#include "rtf.h"

#include "files.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace pellidor::rtf {

namespace {

// The value of \'hh: two hex digits read directly; anything else as the
// number parser takes it.
std::optional<int> hexPair(char high, char low)
{
    // Each character gives its hex value, or -1 when it is not a hex digit; for example 'e' gives
    // 14 and '9' gives 9, so the pair "e9" becomes 14 * 16 + 9 = 233.
    const auto digit = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    // Both digits valid is the common case and is computed here without building a byte array.
    if (digit(high) >= 0 && digit(low) >= 0)
        return digit(high) * 16 + digit(low);
    // Otherwise QByteArray::toInt in base 16 decides. When it refuses the pair, the result is
    // empty and hexByte drops the escape; both characters are consumed either way.
    bool ok = false;
    const char pair[] = {high, low};
    const int value = QByteArray(pair, 2).toInt(&ok, 16);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Character formatting as an RTF document states it: indices into the
// document's font and colour tables (colour 0: the automatic colour).
struct RunFormat {
    // -1 means no font has been named yet. The Reader's outermost group replaces it with the
    // document's default font, and the Writer always sets it through fontIndex.
    int font = -1;
    // RTF states font sizes in half-points, so 24 is 12 points.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // 0 is the automatic colour in both directions: the reader's colour table keeps an invalid
    // QColor at index 0, and the writer's colourIndex counts from 1.
    int colour = 0;

    // Both the writer (to decide when to write new words) and the reader (to decide when to end a
    // run) compare whole formats, so every member must take part in the comparison.
    bool operator==(const RunFormat&) const = default;
};

// The on/off formatting words, the same for writing and reading.
struct Toggle {
    QByteArrayView on;
    QByteArrayView off;
    // A pointer to the bool member, so one loop can read and set any toggle; formatWord and
    // formatChange both walk kToggles through it.
    bool RunFormat::*member;
};

constexpr std::array kToggles{
    Toggle{"b", "b0", &RunFormat::bold},
    Toggle{"i", "i0", &RunFormat::italic},
    Toggle{"ul", "ulnone", &RunFormat::underline},
    Toggle{"strike", "strike0", &RunFormat::strike},
};

// These words are written by formatChange and matched by formatWord, so a spelling change here
// changes both sides together.
constexpr QByteArrayView kFontWord = "f";
constexpr QByteArrayView kSizeWord = "fs";
constexpr QByteArrayView kColourWord = "cf";

// The code page assumed until \ansicpg names another one, and the one \ansicpg falls back to when
// it has no number.
constexpr int kDefaultCodePage = 1251;

// ---------------------------------------------------------------- reading

// Underline styles other than the plain one: each turns underlining on.
constexpr QByteArrayView kUnderlineStyles[]{
    "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd",
    "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"};

// Groups whose content is not part of the text.
constexpr QByteArrayView kSkippedDestinations[]{
    "stylesheet", "info",     "pict",      "header",     "headerl",     "headerr",
    "headerf",    "footer",   "footerl",   "footerr",    "footerf",     "footnote",
    "fldinst",    "object",   "objdata",   "xe",         "tc",          "txe",
    "rxe",        "listtable", "listoverridetable", "revtbl", "rsidtbl", "pntext",
    "pntxta",     "pntxtb",   "listtext",  "filetbl",    "private",     "themedata",
    "colorschememapping", "datastore", "latentstyles", "generator", "xmlnstbl", "nonshppict",
    "shprslt",    "annotation", "atnid",   "atnauthor",  "comment",     "do",
    "bkmkstart",  "bkmkend"};

// Words that stand for one character.
struct CharacterWord {
    QByteArrayView word;
    char16_t character;
};

// Only Text destinations use this table, through textWord; \cell becomes a tab like \tab.
constexpr std::array kCharacterWords{
    CharacterWord{"tab", u'\t'},       CharacterWord{"cell", u'\t'},
    CharacterWord{"emdash", u'\u2014'}, CharacterWord{"endash", u'\u2013'},
    CharacterWord{"emspace", u'\u2003'}, CharacterWord{"enspace", u'\u2002'},
    CharacterWord{"qmspace", u'\u2005'}, CharacterWord{"bullet", u'\u2022'},
    CharacterWord{"lquote", u'\u2018'}, CharacterWord{"rquote", u'\u2019'},
    CharacterWord{"ldblquote", u'\u201C'}, CharacterWord{"rdblquote", u'\u201D'},
    CharacterWord{"page", u'\f'}, // a page break, as a text report has it
};

// Words that end a line of the text.
constexpr QByteArrayView kBreakWords[]{"par", "line", "sect", "row"};

// The code page of a font's character set; 0 for "the document's".
constexpr std::array<std::pair<int, int>, 14> kCharsetCodePages{{
    {77, 10000}, {128, 932}, {129, 949}, {134, 936}, {136, 950}, {161, 1253}, {162, 1254},
    {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874}, {238, 1250},
}};

// Decoder names of the code pages that are not "windows-N".
constexpr std::array<std::pair<int, const char*>, 10> kCodePageNames{{
    {437, "IBM437"}, {850, "IBM850"}, {866, "IBM866"}, {932, "Shift_JIS"}, {936, "GBK"},
    {949, "windows-949"}, {950, "Big5"}, {10000, "macintosh"}, {20866, "KOI8-R"}, {65001, "UTF-8"},
}};

// A linear search that works for both plain arrays and std::array.
template <typename Words>
bool contains(const Words& words, QByteArrayView word)
{
    for (const auto& w : words)
        if (w == word)
            return true;
    return false;
}

// Unknown character sets give 0, which commitFont and currentCodePage read as "use the document's
// code page".
int charsetCodePage(int charset)
{
    for (const auto& [set, page] : kCharsetCodePages)
        if (set == charset)
            return page;
    return 0;
}

QStringDecoder decoderFor(int codePage)
{
    // The "windows-N" name is the default; the loop replaces it for the code pages listed in
    // kCodePageNames.
    QByteArray name = "windows-" + QByteArray::number(codePage);
    for (const auto& [page, codecName] : kCodePageNames)
        if (page == codePage)
            name = codecName;
    QStringDecoder decoder(name.constData());
    // An unknown code page falls back to windows-1251 and then to Latin-1, so the returned decoder
    // always yields some text instead of failing.
    if (!decoder.isValid())
        decoder = QStringDecoder("windows-1251");
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringConverter::Latin1);
    return decoder;
}

// A run's formatting with the tables looked up.
struct Style {
    QString family;
    double pointSize = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    QColor colour; // invalid: automatic
};

// Reader delivers runs of text with one Style, and the paragraph breaks between them. TextSink
// keeps only the characters; CursorSink inserts them into a QTextDocument with their formatting.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void text(const QString& text, const Style& style) = 0;
    virtual void paragraphBreak() = 0;
};

struct FontEntry {
    QString name;
    int codePage = 0; // 0: the document's
};

// Chosen per group: where plain characters and words go. Skipped drops everything until the group
// closes.
enum class Destination { Text, FontTable, ColourTable, Skipped };

// One GroupState is kept per open brace. Opening a group copies the enclosing state, so formatting
// set inside a group is undone when it closes.
struct GroupState {
    RunFormat format;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;
};

class Reader {
public:
    // The outermost state sits below the document's own brace, so closeGroup never pops it and
    // state() always has a group to return.
    Reader(const QByteArray& data, Sink& sink) : data_(data), sink_(sink)
    {
        GroupState outside;
        outside.format.font = defaultFont_;
        groups_.push_back(outside);
    }

    void read()
    {
        // Bytes are handled one at a time: a backslash starts a control, braces open or close
        // groups, CR and LF are ignored, and anything else is a character of the current
        // destination.
        while (pos_ < data_.size()) {
            const char c = data_[pos_++];
            if (c == '\\') {
                control();
                continue;
            }
            if (c == '{' || c == '}') {
                // Bytes collected for decoding must be turned into text before a group changes,
                // because the closing group may change the font and therefore the code page.
                flushBytes();
                skip_ = 0;
                if (c == '{') {
                    groups_.push_back(groups_.back());
                } else {
                    closeGroup();
                    // For example, in "{\rtf1 a}tail", the closing brace pops back to the
                    // outermost state, reading stops, and "tail" is never read.
                    if (groups_.size() == 1)
                        break; // the document's own group is closed
                }
                continue;
            }
            if (c == '\r' || c == '\n')
                continue;
            character(c);
        }
        finish();
    }

private:
    GroupState& state() { return groups_.back(); }

    // --- tokens

    void control()
    {
        // A backslash at the very end of the data is dropped.
        if (pos_ >= data_.size())
            return;
        const char c = data_[pos_];
        // A letter starts a control word; any other character is a control symbol, a single
        // character that is consumed here.
        if (isLetter(c)) {
            controlWord();
            return;
        }
        ++pos_;
        if (c == '\'') {
            hexByte();
            return;
        }
        flushBytes();
        if (skipFallback())
            return;
        switch (c) {
        // \* marks an optional destination; the whole group it starts is skipped, whatever word
        // follows.
        case '*': state().destination = Destination::Skipped; break;
        case '\\': case '{': case '}': literal(QChar::fromLatin1(c)); break;
        case '~': literal(QChar(0x00A0)); break;
        case '_': literal(QChar(0x2011)); break;
        case '\t': literal(QChar(u'\t')); break;
        // A backslash followed by a line end is read as a paragraph break, like \par.
        case '\r': case '\n': lineBreak(); break;
        default: break; // optional hyphen, index entries and others: nothing to show
        }
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    void controlWord()
    {
        const qsizetype start = pos_;
        // A control word is at most 32 letters long; any letters after that start the next token
        // as plain text.
        while (pos_ < data_.size() && isLetter(data_[pos_]) && pos_ - start < 32)
            ++pos_;
        const QByteArrayView word(data_.constData() + start, pos_ - start);
        std::optional<int> parameter;
        // A minus sign counts only when a digit follows it, so "\f-" has no parameter and the
        // minus is read as text.
        const bool negative = pos_ + 1 < data_.size() && data_[pos_] == '-' && isDigit(data_[pos_ + 1]);
        if (negative)
            ++pos_;
        if (pos_ < data_.size() && isDigit(data_[pos_])) {
            qint64 value = 0;
            int digits = 0;
            while (pos_ < data_.size() && isDigit(data_[pos_])) {
                // Only the first 10 digits count toward the value, but all of them are consumed.
                // For example, \fs99999999999 keeps 9999999999, which the clamp below turns into
                // 2147483647.
                if (digits++ < 10)
                    value = value * 10 + (data_[pos_] - '0');
                ++pos_;
            }
            value = std::min<qint64>(value, std::numeric_limits<int>::max());
            parameter = int(negative ? -value : value);
        }
        // One space after a word only ends the word and is not text.
        if (pos_ < data_.size() && data_[pos_] == ' ')
            ++pos_;

        if (word == "bin") {
            flushBytes();
            // \binN is followed by N raw bytes, which are stepped over whatever they hold, braces
            // included. A negative or missing N skips nothing.
            pos_ += std::max(0, parameter.value_or(0)); // binary data, never text
            return;
        }
        flushBytes();
        if (skipFallback())
            return;
        applyWord(word, parameter);
    }

    void hexByte()
    {
        if (pos_ + 2 > data_.size())
            return;
        const std::optional<int> value = hexPair(data_[pos_], data_[pos_ + 1]);
        pos_ += 2;
        if (!value)
            return;
        if (skipFallback())
            return;
        byte(char(*value));
    }

    void character(char c)
    {
        // A byte of 0x80 or above is part of a code-page character, so it is collected for
        // decoding instead of being read as Latin-1.
        if (static_cast<unsigned char>(c) >= 0x80) {
            if (!skipFallback())
                byte(c);
            return;
        }
        // Collected bytes are decoded before an ASCII character is added, so the text keeps its
        // order.
        flushBytes();
        if (skipFallback())
            return;
        switch (state().destination) {
        case Destination::Text:
            // Control characters below a space are dropped, except tab.
            if (c == '\t')
                appendCharacter(u'\t');
            else if (static_cast<unsigned char>(c) >= 0x20)
                appendCharacter(QChar::fromLatin1(c));
            break;
        case Destination::FontTable:
            if (c == ';')
                commitFont();
            else
                fontName_ += c;
            break;
        case Destination::ColourTable:
            if (c == ';')
                commitColour();
            break;
        case Destination::Skipped: break;
        }
    }

    // A character after \uN stands in for it in older readers: dropped here.
    bool skipFallback()
    {
        // skip_ is set by unicode() and counts down with each character, hex byte, control symbol
        // or control word that follows.
        if (skip_ <= 0)
            return false;
        --skip_;
        return true;
    }

    // --- words

    void applyWord(QByteArrayView word, std::optional<int> parameter)
    {
        GroupState& s = state();
        if (word == "fonttbl") {
            s.destination = Destination::FontTable;
            return;
        }
        if (word == "colortbl") {
            s.destination = Destination::ColourTable;
            return;
        }
        if (contains(kSkippedDestinations, word)) {
            s.destination = Destination::Skipped;
            return;
        }
        if (word == "uc") {
            // Without a number, one fallback character is assumed; a negative count means none.
            s.unicodeSkip = std::max(0, parameter.value_or(1));
            return;
        }
        if (word == "u") {
            unicode(parameter.value_or(0));
            return;
        }
        if (word == "ansicpg") {
            codePage_ = parameter.value_or(kDefaultCodePage);
            return;
        }
        // These words set the document's code page, then fall through to the destination switch,
        // where they match no other word.
        if (word == "mac")
            codePage_ = 10000;
        else if (word == "pc")
            codePage_ = 437;
        else if (word == "pca")
            codePage_ = 850;
        switch (s.destination) {
        case Destination::Text: textWord(word, parameter); break;
        case Destination::FontTable: fontTableWord(word, parameter); break;
        case Destination::ColourTable: colourTableWord(word, parameter); break;
        case Destination::Skipped: break;
        }
    }

    void textWord(QByteArrayView word, std::optional<int> parameter)
    {
        RunFormat& f = state().format;
        if (formatWord(f, word, parameter))
            return;
        if (word == "deff") {
            // \deff sets the font used by \plain and by \f without a number, and also the font of
            // the current group.
            defaultFont_ = parameter.value_or(0);
            f.font = defaultFont_;
        } else if (contains(kBreakWords, word)) {
            lineBreak();
        } else {
            for (const auto& [w, character] : kCharacterWords)
                if (w == word)
                    appendText(QString(QChar(character)));
        }
    }

    bool formatWord(RunFormat& f, QByteArrayView word, std::optional<int> parameter)
    {
        for (const auto& toggle : kToggles) {
            if (word == toggle.on) {
                f.*toggle.member = parameter.value_or(1) != 0;
                return true;
            }
            if (word == toggle.off) {
                f.*toggle.member = false;
                return true;
            }
        }
        // Every underline style is treated as plain underlining, and a 0 parameter turns it off.
        if (contains(kUnderlineStyles, word)) {
            f.underline = parameter.value_or(1) != 0;
        } else if (word == kFontWord) {
            f.font = parameter.value_or(defaultFont_);
        } else if (word == kSizeWord) {
            // A missing, zero or negative size becomes 24 half-points (12 pt).
            f.halfPoints = parameter.value_or(24) > 0 ? parameter.value_or(24) : 24;
        } else if (word == kColourWord) {
            // A negative colour index is read as 0, the automatic colour.
            f.colour = std::max(0, parameter.value_or(0));
        } else if (word == "plain") {
            // \plain resets the format to its defaults, but keeps the document's default font
            // instead of -1.
            f = RunFormat{};
            f.font = defaultFont_;
        } else {
            return false;
        }
        return true;
    }

    void fontTableWord(QByteArrayView word, std::optional<int> parameter)
    {
        if (word == kFontWord) {
            // An entry that is ended by a new \f instead of by ';' or '}' is stored before the
            // next one begins.
            if (!fontName_.isEmpty())
                commitFont();
            fontNumber_ = parameter.value_or(0);
            // Each entry starts with the document's code page until its own \fcharset or \cpg
            // names one.
            fontCodePage_ = 0;
        } else if (word == "fcharset") {
            fontCodePage_ = charsetCodePage(parameter.value_or(0));
        } else if (word == "cpg") {
            fontCodePage_ = parameter.value_or(0);
        }
    }

    void colourTableWord(QByteArrayView word, std::optional<int> parameter)
    {
        // Colour parts are clamped to 0..255, so \red300 is stored as 255.
        const int value = std::clamp(parameter.value_or(0), 0, 255);
        if (word == "red")
            red_ = value;
        else if (word == "green")
            green_ = value;
        else if (word == "blue")
            blue_ = value;
        else
            return;
        // Only entries that have a part are given a colour; the empty first entry ";" remains
        // automatic.
        colourGiven_ = true;
    }

    // A table may hold millions of entries: the decoder of each code page
    // is made once and serves every entry in it.
    void commitFont()
    {
        // The code page of the entry, or the document's code page when the entry names none.
        const int page = fontCodePage_ ? fontCodePage_ : codePage_;
        auto decoder = fontDecoders_.find(page);
        if (decoder == fontDecoders_.end())
            decoder = fontDecoders_.emplace(page, decoderFor(page)).first;
        // The same decoder is used for many names, so its state is cleared first; a byte left over
        // from one name must not join the next one.
        decoder->second.resetState();
        // A font number that appears again replaces the earlier entry. Names are trimmed, because
        // they often have spaces before ';'.
        fonts_.insert(fontNumber_, {QString(decoder->second.decode(fontName_)).trimmed(), fontCodePage_});
        fontName_.clear();
    }

    void commitColour()
    {
        // An entry with no parts (usually the leading ";") is stored as an invalid QColor, which
        // charFormat leaves unset.
        colours_.append(colourGiven_ ? QColor(red_, green_, blue_) : QColor());
        red_ = green_ = blue_ = 0;
        colourGiven_ = false;
    }

    void closeGroup()
    {
        if (groups_.size() <= 1)
            return;
        // A font entry that closes with '}' but has no ';' is still stored, before its group's
        // state is lost.
        if (state().destination == Destination::FontTable && !fontName_.isEmpty())
            commitFont();
        groups_.pop_back();
    }

    // --- text

    void unicode(int value)
    {
        const char32_t code = value < 0 ? char32_t(value + 65536) : char32_t(value);
        const int skip = state().unicodeSkip;
        // Characters beyond the first plane come as two \u, one for each half.
        if (state().destination == Destination::Text && code != 0) {
            if (code <= 0xFFFF)
                appendCharacter(QChar(char16_t(code)));
            else
                appendText(QString::fromUcs4(&code, 1));
        }
        // Set after the character is appended, so the fallback characters that follow it are
        // counted from here.
        skip_ = skip;
    }

    void literal(QChar c)
    {
        if (state().destination == Destination::Text)
            appendCharacter(c);
        else if (state().destination == Destination::FontTable)
            fontName_ += c.toLatin1();
    }

    void byte(char b)
    {
        // In the font table, a \'hh byte joins the name, even ';', which is why the writer can
        // escape ';' in a font name without ending the entry.
        if (state().destination == Destination::FontTable) {
            fontName_ += b;
            return;
        }
        if (state().destination != Destination::Text)
            return;
        const int page = currentCodePage();
        // Bytes from different fonts may need different code pages; the collected bytes are
        // decoded before the code page changes.
        if (!bytes_.isEmpty() && page != bytesCodePage_)
            flushBytes();
        bytesCodePage_ = page;
        bytes_ += b;
    }

    int currentCodePage() const
    {
        // The code page comes from the font named by the current group, if that font named one,
        // otherwise from the document.
        const auto font = fonts_.constFind(groups_.back().format.font);
        if (font != fonts_.cend() && font->codePage != 0)
            return font->codePage;
        return codePage_;
    }

    void flushBytes()
    {
        if (bytes_.isEmpty())
            return;
        // One decoder is kept for each code page and reused for every flush.
        auto decoder = decoders_.find(bytesCodePage_);
        if (decoder == decoders_.end())
            decoder = decoders_.emplace(bytesCodePage_, decoderFor(bytesCodePage_)).first;
        const QString text = decoder->second.decode(bytes_);
        bytes_.clear();
        appendText(text);
    }

    void appendCharacter(QChar c) { appendText(QStringView(&c, 1)); }

    void appendText(QStringView text)
    {
        if (text.isEmpty())
            return;
        // Paragraph breaks are held back until text follows them. This way, finish can drop the
        // mark that ends the last paragraph.
        if (pendingBreaks_ > 0) {
            for (; pendingBreaks_ > 0; --pendingBreaks_)
                sink_.paragraphBreak();
        }
        const RunFormat& format = state().format;
        // Text with the same format as the current run joins it; a change of format sends the run
        // to the sink first.
        if (!run_.isEmpty() && !(runFormat_ == format))
            flushRun();
        if (run_.isEmpty())
            runFormat_ = format;
        run_ += text;
    }

    void lineBreak()
    {
        if (state().destination != Destination::Text)
            return;
        // The text so far leaves in its own run before the break is counted, so a run never spans
        // a paragraph.
        flushRun();
        ++pendingBreaks_;
    }

    void flushRun()
    {
        if (run_.isEmpty())
            return;
        sink_.text(run_, style(runFormat_));
        run_.clear();
    }

    Style style(const RunFormat& f) const
    {
        Style s;
        // A font number missing from the table gives an empty family, which charFormat leaves
        // unset.
        s.family = fonts_.value(f.font).name;
        s.pointSize = f.halfPoints / 2.0;
        s.bold = f.bold;
        s.italic = f.italic;
        s.underline = f.underline;
        s.strike = f.strike;
        // An index outside the colour table gives an invalid QColor, the automatic colour.
        s.colour = colours_.value(f.colour);
        return s;
    }

    // The paragraph mark that ends the last paragraph is the document's end,
    // not an empty line after it.
    void finish()
    {
        flushBytes();
        flushRun();
        // All pending breaks but one are sent. For example, "a\par b\par" gives "a", one break and
        // "b", while "a\par\par" gives "a" followed by a single break.
        for (; pendingBreaks_ > 1; --pendingBreaks_)
            sink_.paragraphBreak();
    }

    const QByteArray& data_;
    Sink& sink_;
    qsizetype pos_ = 0;
    std::vector<GroupState> groups_;
    int skip_ = 0;
    int codePage_ = kDefaultCodePage;
    int defaultFont_ = 0;

    QHash<int, FontEntry> fonts_;
    int fontNumber_ = 0;
    int fontCodePage_ = 0;
    QByteArray fontName_;
    std::map<int, QStringDecoder> fontDecoders_;

    QList<QColor> colours_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colourGiven_ = false;

    QByteArray bytes_;
    int bytesCodePage_ = kDefaultCodePage;
    std::map<int, QStringDecoder> decoders_;

    QString run_;
    RunFormat runFormat_;
    int pendingBreaks_ = 0;
};

class TextSink final : public Sink {
public:
    void text(const QString& text, const Style&) override { result += text; }
    void paragraphBreak() override { result += u'\n'; }
    QString result;
};

QTextCharFormat charFormat(const Style& style)
{
    QTextCharFormat format;
    // An empty family keeps the cursor's font family instead of setting an empty name.
    if (!style.family.isEmpty())
        format.setFontFamilies(QStringList{style.family});
    format.setFontPointSize(style.pointSize);
    format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style.italic);
    format.setFontUnderline(style.underline);
    format.setFontStrikeOut(style.strike);
    // The automatic colour sets no foreground, so the text keeps the colour of wherever it is
    // inserted.
    if (style.colour.isValid())
        format.setForeground(style.colour);
    return format;
}

class CursorSink final : public Sink {
public:
    explicit CursorSink(QTextCursor& cursor) : cursor_(cursor) {}
    void text(const QString& text, const Style& style) override { cursor_.insertText(text, charFormat(style)); }
    // Each paragraph break starts a new block at the cursor.
    void paragraphBreak() override { cursor_.insertBlock(); }

private:
    QTextCursor& cursor_;
};

// One pass over the braces before anything is read, so that a damaged file
// is refused whole, without a stack as deep as its nesting. An escaped brace
// is no group (braces inside \bin data count too).
bool groupsNestWithinLimit(QByteArrayView data)
{
    int depth = 0;
    for (qsizetype pos = 0; pos < data.size(); ++pos) {
        switch (data[pos]) {
        // The character after a backslash is skipped, so \{ and \} are not counted as group
        // braces.
        case '\\': ++pos; break;
        case '{':
            if (++depth > kMaxGroupDepth)
                return false;
            break;
        // Extra closing braces never make the depth negative, so a later opening brace is still
        // counted from zero.
        case '}': depth = std::max(0, depth - 1); break;
        default: break;
        }
    }
    return true;
}

// ---------------------------------------------------------------- writing

class Writer {
public:
    Writer(const QTextDocument& document, int from, int to) : document_(document)
    {
        // characterCount includes the final paragraph separator, which is left out; an empty
        // document gives end 0.
        const int end = std::max(0, document.characterCount() - 1);
        from_ = std::clamp(from, 0, end);
        // to is never before from, so a reversed range writes an empty body.
        to_ = std::clamp(to, from_, end);
        // The document's default family is added first so that it gets index 0, matching \deff0 in
        // the header.
        fontIndex(document.defaultFont().family()); // \deff0
    }

    QByteArray write()
    {
        collectPieces();
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1";
        out += fontTable();
        out += colourTable();
        out += "\r\n\\viewkind4\\pard";
        writeBody(out);
        out += "}\r\n";
        return out;
    }

private:
    struct Piece {
        QString text;
        RunFormat format;
        bool paragraphEnd = false;
    };

    void collectPieces()
    {
        // Every block that overlaps [from_, to_) is visited, starting with the block that holds
        // from_.
        for (QTextBlock block = document_.findBlock(from_); block.isValid() && block.position() <= to_;
             block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                // Fragments are clipped to the range. For example, in "ab\ncd" (separator at 2),
                // the range 1 to 4 gives "b", a paragraph end, then "c".
                const int start = std::max(fragment.position(), from_);
                const int stop = std::min(fragment.position() + fragment.length(), to_);
                if (start < stop)
                    pieces_.push_back({fragment.text().mid(start - fragment.position(), stop - start),
                                       runFormat(fragment.charFormat()), false});
            }
            const int separator = block.position() + block.length() - 1;
            // The separator is written only when it lies inside the range; the loop stops at the
            // last block of the range.
            if (separator >= to_)
                break;
            pieces_.push_back({{}, {}, true});
        }
        // This final mark ends the range's last paragraph; the reader's finish drops the same
        // mark, so the text ends the same way.
        pieces_.push_back({{}, {}, true}); // every paragraph ends with its mark
    }

    RunFormat runFormat(const QTextCharFormat& f)
    {
        const QFont defaults = document_.defaultFont();
        RunFormat run;
        QString family = defaults.family();
        // fontFamilies comes before the older single FontFamily property; a format with neither
        // uses the document's default family.
        const QStringList families = f.fontFamilies().toStringList();
        if (!families.isEmpty())
            family = families.front();
        else if (f.hasProperty(QTextFormat::FontFamily))
            family = f.stringProperty(QTextFormat::FontFamily);
        run.font = fontIndex(family);
        double points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : defaults.pointSizeF();
        // Points of zero or less become 12. Sizes are rounded to half-points, so 10.5 pt becomes
        // 21.
        if (points <= 0)
            points = 12;
        run.halfPoints = qRound(points * 2);
        // Only weights heavier than Medium count as bold, since RTF has no weights in between.
        run.bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() > QFont::Medium : defaults.bold();
        run.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : defaults.italic();
        run.underline = f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline)
            ? f.fontUnderline()
            : defaults.underline();
        run.strike = f.hasProperty(QTextFormat::FontStrikeOut) ? f.fontStrikeOut() : defaults.strikeOut();
        // A run without its own coloured brush is written with colour 0, the automatic colour.
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            run.colour = colourIndex(f.foreground().color());
        return run;
    }

    int fontIndex(const QString& family)
    {
        // Families are matched exactly, so each distinct family gets one entry and one index.
        int index = int(fonts_.indexOf(family));
        if (index < 0) {
            index = int(fonts_.size());
            fonts_.append(family);
        }
        return index;
    }

    int colourIndex(const QColor& colour)
    {
        // The alpha channel is masked away, so colours that differ only in alpha share one entry.
        const QRgb rgb = colour.rgb() & 0xFFFFFF;
        int index = int(colours_.indexOf(rgb));
        if (index < 0) {
            index = int(colours_.size());
            colours_.append(rgb);
        }
        // Indices count from 1, because the table written by colourTable starts with an empty
        // entry.
        return index + 1; // entry 0 is the automatic colour
    }

    QByteArray fontTable() const
    {
        QByteArray table = "{\\fonttbl";
        QStringEncoder toCp1251("windows-1251");
        for (int i = 0; i < fonts_.size(); ++i) {
            // Every entry declares \fcharset204. The reader maps this to code page 1251 through
            // kCharsetCodePages, the same page the encoder below uses.
            table += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset204 ";
            for (const QChar c : fonts_[i]) {
                const char16_t u = c.unicode();
                // Printable ASCII is written as it is, except for the four characters that would
                // end the name or start a control, which are hex-escaped.
                if (u >= 0x20 && u < 0x80 && u != ';' && u != '\\' && u != '{' && u != '}') {
                    table += char(u);
                    continue;
                }
                const QByteArray encoded = toCp1251.isValid() ? QByteArray(toCp1251(QString(c))) : QByteArray();
                // A character that windows-1251 cannot encode as a single byte is written as '?'.
                table += encoded.size() == 1 ? hexEscape(encoded[0]) : QByteArray("?");
            }
            table += ";}";
        }
        return table + "}";
    }

    static QByteArray hexEscape(char b)
    {
        // A byte is written as two lowercase hex digits; for example, 0x0A becomes \'0a.
        return "\\'" + QByteArray::number(static_cast<unsigned char>(b), 16).rightJustified(2, '0');
    }

    QByteArray colourTable() const
    {
        // The ";" right after the word is the empty entry 0, the automatic colour.
        QByteArray table = "{\\colortbl ;";
        for (const QRgb rgb : colours_)
            table += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb))
                + "\\blue" + QByteArray::number(qBlue(rgb)) + ";";
        return table + "}";
    }

    void writeBody(QByteArray& out) const
    {
        RunFormat current;
        bool first = true;
        for (const Piece& piece : pieces_) {
            if (piece.paragraphEnd) {
                out += "\\par\r\n";
                continue;
            }
            // Words are written only when the format changes; paragraph ends do not reset the
            // current format.
            if (first || !(piece.format == current)) {
                // The first run has nothing to differ from, so all its words are written.
                out += formatChange(first ? std::optional<RunFormat>{} : current, piece.format);
                // The space ends the last word, so text that starts with a letter or digit is not
                // read as part of it.
                out += ' ';
                current = piece.format;
                first = false;
            }
            out += escaped(piece.text);
        }
    }

    // The words that turn the formatting `from` into `to`; all of them when
    // there is no formatting before.
    static QByteArray formatChange(std::optional<RunFormat> from, const RunFormat& to)
    {
        QByteArray words;
        auto word = [&words](QByteArrayView name, std::optional<int> parameter = {}) {
            words += '\\';
            words += name.toByteArray();
            if (parameter)
                words += QByteArray::number(*parameter);
        };
        // With no earlier format, \f and \fs are always written, toggles only when on, and colour
        // only when it is not automatic.
        if (!from || from->font != to.font)
            word(kFontWord, to.font);
        if (!from || from->halfPoints != to.halfPoints)
            word(kSizeWord, to.halfPoints);
        for (const auto& toggle : kToggles) {
            const bool on = to.*toggle.member;
            // When switching bold off after a bold run, for example, this writes \b0.
            if (from ? (*from).*toggle.member != on : on)
                word(on ? toggle.on : toggle.off);
        }
        if (from ? from->colour != to.colour : to.colour != 0)
            word(kColourWord, to.colour);
        return words;
    }

    static QByteArray escaped(const QString& text)
    {
        QByteArray out;
        out.reserve(text.size());
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u == '\\' || u == '{' || u == '}') {
                out += '\\';
                out += char(u);
            } else if (u == '\t') {
                out += "\\tab ";
            } else if (u == '\f') {
                out += "\\page ";
            } else if (u == 0x2028) {
                out += "\\line ";
            } else if (u == 0x00A0) {
                // A non-breaking space is written as \~, which the reader turns back into U+00A0.
                out += "\\~";
            } else if (u == 0 || u == '\r' || u == '\n') {
                continue; // a NUL ends text in other readers; line ends are the paragraphs' own
            } else if (u >= 0x20 && u < 0x7F) {
                out += char(u);
            } else {
                // Every other character, the controls and U+FFFC too, by its number.
                out += "\\u" + QByteArray::number(int(static_cast<qint16>(u))) + '?';
            }
        }
        return out;
    }

    const QTextDocument& document_;
    int from_ = 0;
    int to_ = 0;
    QStringList fonts_;
    QList<QRgb> colours_;
    std::vector<Piece> pieces_;
};

} // namespace

bool startsLikeRtf(QByteArrayView data)
{
    return data.startsWith("{\\rtf");
}

bool isRtf(const QByteArray& data)
{
    // Data that starts like RTF but nests its groups too deeply is rejected.
    return startsLikeRtf(data) && groupsNestWithinLimit(data);
}

FileText readRtfFile(const QString& path)
{
    const FileRead file = readWholeFile(path);
    if (!file)
        return {FileText::Failure::Unreadable, {}, file.error};
    // Data that starts like RTF but fails the nesting check is reported as Damaged; anything else
    // is reported as NotRichText.
    if (!isRtf(file.bytes))
        return {startsLikeRtf(file.bytes) ? FileText::Failure::Damaged : FileText::Failure::NotRichText, {}, {}};
    return {FileText::Failure::None, plainText(file.bytes), {}};
}

bool insertRtf(QTextCursor& cursor, const QByteArray& data)
{
    if (!isRtf(data))
        return false;
    // The removal and the insertion form one edit block, and so one undo step. Data that is not
    // RTF returns false before the cursor is changed.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    CursorSink sink(cursor);
    Reader(data, sink).read();
    cursor.endEditBlock();
    return true;
}

QString plainText(const QByteArray& data)
{
    // Data that is not RTF gives an empty string, the same as an RTF document with no text.
    if (!isRtf(data))
        return {};
    TextSink sink;
    Reader(data, sink).read();
    return sink.result;
}

QByteArray toRtf(const QTextDocument& document, int from, int to)
{
    // from and to are document positions; Writer clamps them to the text.
    return Writer(document, from, to).write();
}

} // namespace pellidor::rtf
