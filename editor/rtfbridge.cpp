// A small RTF writer and reader for the editor's own needs: runs of font,
// size, bold, italic, underline, strike-out and colour, paragraphs and tabs.
// Groups it does not know ({\*...}, style sheets, pictures, info) are skipped.
#include "rtfbridge.h"

#include <QColor>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace pellidor::rtfbridge {

namespace {

// ---- Writer -------------------------------------------------------------------

struct RunFormat {
    int font = 0;
    // Sizes are kept in half-points, as RTF's \fs takes them, so 24 is 12 pt.
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false, strike = false;
    int colour = 0; // index into the colour table, 0 the default colour

    // Two runs are equal only when every field matches; toRtf writes new controls only when this
    // changes.
    bool operator==(const RunFormat&) const = default;
};

// Returns the position of the value in the table, appending it first when absent. Equal values
// share one entry, so the first distinct font gets 0, the next 1, and so on.
template <class T>
int indexOf(std::vector<T>& table, const T& value)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] == value)
            return static_cast<int>(i);
    table.push_back(value);
    return static_cast<int>(table.size()) - 1;
}

// Writes text as 7-bit RTF: the three RTF specials are backslash-escaped, tab becomes \tab and
// printable ASCII goes through as is. Other characters below 0x20 write nothing.
void appendEscaped(QByteArray& out, const QString& text)
{
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u >= 0x20 && u < 0x80) {
            out += static_cast<char>(u);
        } else if (u >= 0x80) {
            out += "\\u" + QByteArray::number(static_cast<short>(u)) + '?';
        }
    }
}

QByteArray formatControls(const RunFormat& f)
{
    // \plain resets every attribute first, so each emitted group is complete and needs no
    // off-switches such as \b0.
    QByteArray out = "\\plain\\f" + QByteArray::number(f.font) + "\\fs" + QByteArray::number(f.halfPoints);
    if (f.bold)
        out += "\\b";
    if (f.italic)
        out += "\\i";
    if (f.underline)
        out += "\\ul";
    if (f.strike)
        out += "\\strike";
    if (f.colour)
        out += "\\cf" + QByteArray::number(f.colour);
    // The trailing space ends the last control word so the following text is not read as part of
    // it.
    return out + ' ';
}

// ---- Reader -------------------------------------------------------------------

struct ReaderState {
    int font = 0;
    // Points rather than half-points: \fs24 becomes 12.0.
    double points = 12.0;
    bool bold = false, italic = false, underline = false, strike = false;
    int colour = 0;
    int skipUnicode = 1;
    // Where characters go: running text, a font-table name, a colour-table entry, or nowhere.
    enum Destination { Text, FontTable, ColourTable, Skip } destination = Text;
};

// Walks the bytes once, keeping a stack of states that grows with each '{'. Text of one format is
// gathered in pending_ and emitted as a run when the format changes or at a group edge. With a
// null cursor only the plain text is built. The reader holds a reference to the data, so it must
// not outlive it.
class Reader {
public:
    Reader(const QByteArray& data, QTextCursor* cursor) : data_(data), cursor_(cursor) {}

    // The root state is never popped, so an unmatched '}' leaves the outer formatting in place.
    QString run()
    {
        std::vector<ReaderState> stack{ReaderState{}};
        while (pos_ < data_.size()) {
            const char c = data_[pos_];
            if (c == '{') {
                flush(stack.back());
                stack.push_back(stack.back());
                ++pos_;
                // A group opened with \* is skipped whole; the \* itself is then read as a control
                // symbol that adds nothing.
                if (data_.mid(pos_, 2) == "\\*")
                    stack.back().destination = ReaderState::Skip;
            } else if (c == '}') {
                flush(stack.back());
                // A font entry whose group closes before its ';' still gets its collected name
                // stored.
                if (stack.back().destination == ReaderState::FontTable && !fontName_.isEmpty())
                    endFont();
                if (stack.size() > 1)
                    stack.pop_back();
                ++pos_;
            } else if (c == '\\') {
                control(stack.back());
            } else if (c == '\r' || c == '\n') {
                // Raw line breaks in RTF source carry no meaning; paragraphs come only from \par,
                // \line or a backslash before the break.
                ++pos_;
            } else {
                // Bare bytes are taken as Latin-1, one character each.
                addChar(stack.back(), QChar::fromLatin1(c));
                ++pos_;
            }
        }
        flush(stack.back());
        return plain_;
    }

private:
    // Reads one control after a backslash: a hex byte, a control symbol, or a control word with an
    // optional signed number and one delimiting space.
    void control(ReaderState& state)
    {
        ++pos_;
        if (pos_ >= data_.size())
            return;
        const char c = data_[pos_];
        if (c == '\'') {
            // \'hh carries a byte in the document's code page; pos_ moves past the quote and both
            // hex digits.
            addByte(state, static_cast<char>(data_.mid(pos_ + 1, 2).toInt(nullptr, 16)));
            pos_ += 3;
            return;
        }
        // Control symbols: escaped specials are literal, \~ is a no-break space, a backslash
        // before a line break is a paragraph; any other symbol is dropped.
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++pos_;
            if (c == '\\' || c == '{' || c == '}')
                addChar(state, QChar::fromLatin1(c));
            else if (c == '~')
                addChar(state, QChar(0xA0));
            else if (c == '\n' || c == '\r')
                paragraph(state);
            return;
        }
        QByteArray word;
        while (pos_ < data_.size() && std::isalpha(static_cast<unsigned char>(data_[pos_])))
            word += data_[pos_++];
        bool hasParam = false;
        int param = 0;
        const qsizetype start = pos_;
        if (pos_ < data_.size() && (data_[pos_] == '-' || std::isdigit(static_cast<unsigned char>(data_[pos_])))) {
            ++pos_;
            while (pos_ < data_.size() && std::isdigit(static_cast<unsigned char>(data_[pos_])))
                ++pos_;
            param = data_.mid(start, pos_ - start).toInt();
            hasParam = true;
        }
        // A single space after a control word only delimits it and is not text.
        if (pos_ < data_.size() && data_[pos_] == ' ')
            ++pos_;
        apply(state, word, hasParam, param);
    }

    // Destination words are checked first so they take effect in any state. Inside the colour
    // table, all other words go to colourPart, so font and style words there change nothing.
    void apply(ReaderState& s, const QByteArray& word, bool hasParam, int param)
    {
        // A toggle without a number or with a non-zero one switches on: \b and \b1 set bold, \b0
        // clears it.
        const bool on = !hasParam || param != 0;
        if (word == "fonttbl")
            s.destination = ReaderState::FontTable;
        else if (word == "colortbl")
            s.destination = ReaderState::ColourTable;
        else if (word == "stylesheet" || word == "info" || word == "pict" || word == "object" ||
                 word == "header" || word == "footer" || word == "listtable" || word == "listoverridetable")
            s.destination = ReaderState::Skip;
        else if (word == "ansicpg" && hasParam)
            codePage_ = param;
        else if (s.destination == ReaderState::ColourTable)
            colourPart(word, param);
        else if (word == "f")
            s.font = param;
        else if (word == "fs")
            s.points = param / 2.0;
        else if (word == "b")
            s.bold = on;
        else if (word == "i")
            s.italic = on;
        else if (word == "ul")
            s.underline = on;
        else if (word == "ulnone")
            s.underline = false;
        else if (word == "strike")
            s.strike = on;
        else if (word == "cf")
            s.colour = param;
        else if (word == "plain") {
            const auto keep = s.destination;
            const int skip = s.skipUnicode;
            s = ReaderState{};
            s.destination = keep;
            s.skipUnicode = skip;
        } else if (word == "uc")
            s.skipUnicode = param;
        else if (word == "u") {
            addChar(s, QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param)));
            skipFallback(s.skipUnicode);
        } else if (word == "par" || word == "line")
            paragraph(s);
        else if (word == "tab")
            addChar(s, QChar(u'\t'));
    }

    void colourPart(const QByteArray& word, int value)
    {
        if (word == "red")
            pendingColour_.setRed(value);
        else if (word == "green")
            pendingColour_.setGreen(value);
        else if (word == "blue")
            pendingColour_.setBlue(value);
    }

    void skipFallback(int count)
    {
        for (int i = 0; i < count && pos_ < data_.size(); ++i) {
            if (data_[pos_] == '\\' && pos_ + 1 < data_.size() && data_[pos_ + 1] == '\'')
                pos_ += 4;
            else if (data_[pos_] == '{' || data_[pos_] == '}')
                return;
            else
                ++pos_;
        }
    }

    void addByte(ReaderState& state, char byte)
    {
        const QByteArray bytes(1, byte);
        QString decoded;
        // Bytes decode as windows-1251 unless \ansicpg names another page, in which case they are
        // taken as Latin-1.
        if (codePage_ == 1251) {
            QStringDecoder decoder("windows-1251");
            decoded = decoder(bytes);
        } else {
            decoded = QString::fromLatin1(bytes);
        }
        for (const QChar ch : decoded)
            addChar(state, ch);
    }

    void addChar(ReaderState& state, QChar ch)
    {
        switch (state.destination) {
        case ReaderState::Text:
            // Consecutive characters of equal format build one run; a change flushes the old run
            // first.
            if (!pending_.isEmpty() && !sameFormat(pendingFormat_, state))
                flush(state);
            pendingFormat_ = state;
            pending_ += ch;
            break;
        case ReaderState::FontTable:
            // In the font table ';' ends a name, which is stored under the index set by the latest
            // \f.
            if (ch == u';')
                endFont(state.font);
            else
                fontName_ += ch;
            break;
        case ReaderState::ColourTable:
            // Each ';' closes one colour and restarts at black, so the leading ';' of "\colortbl;"
            // yields entry 0.
            if (ch == u';') {
                colours_.push_back(pendingColour_);
                pendingColour_ = QColor(0, 0, 0);
            }
            break;
        case ReaderState::Skip:
            break;
        }
    }

    // Without an index, the name goes to the slot of the last ended font (0 before any).
    void endFont(int index = -1)
    {
        if (index < 0)
            index = lastFont_;
        // The table grows to fit the index; skipped slots stay empty and flush then sets no family
        // for them.
        if (index >= static_cast<int>(fonts_.size()))
            fonts_.resize(index + 1);
        fonts_[index] = fontName_.trimmed();
        fontName_.clear();
        lastFont_ = index;
    }

    static bool sameFormat(const ReaderState& a, const ReaderState& b)
    {
        return a.font == b.font && a.points == b.points && a.bold == b.bold && a.italic == b.italic &&
               a.underline == b.underline && a.strike == b.strike && a.colour == b.colour;
    }

    // Outside running text a paragraph mark is ignored. \line is treated like \par, so it reads
    // back as a block break.
    void paragraph(ReaderState& state)
    {
        if (state.destination != ReaderState::Text)
            return;
        flush(state);
        plain_ += u'\n';
        if (cursor_)
            cursor_->insertBlock();
    }

    void flush(const ReaderState&)
    {
        if (pending_.isEmpty())
            return;
        plain_ += pending_;
        if (cursor_) {
            QTextCharFormat format;
            const ReaderState& s = pendingFormat_;
            // A font index with no named table entry leaves the family unset.
            if (s.font >= 0 && s.font < static_cast<int>(fonts_.size()) && !fonts_[s.font].isEmpty())
                format.setFontFamilies({fonts_[s.font]});
            // \fs0 or a negative size falls back to 12 pt.
            format.setFontPointSize(s.points > 0 ? s.points : 12.0);
            format.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
            format.setFontItalic(s.italic);
            format.setFontUnderline(s.underline);
            format.setFontStrikeOut(s.strike);
            // Index 0 and indices past the colour table give black.
            const bool known = s.colour > 0 && s.colour < static_cast<int>(colours_.size());
            format.setForeground(known ? colours_[s.colour] : QColor(Qt::black));
            cursor_->insertText(pending_, format);
        }
        pending_.clear();
    }

    const QByteArray& data_;
    QTextCursor* cursor_;
    qsizetype pos_ = 0;
    // Starts at 1251, so \'hh bytes decode as windows-1251 even with no \ansicpg.
    int codePage_ = 1251;
    std::vector<QString> fonts_;
    QString fontName_;
    int lastFont_ = 0;
    std::vector<QColor> colours_;
    QColor pendingColour_{0, 0, 0};
    QString pending_;
    ReaderState pendingFormat_;
    QString plain_;
};

} // namespace

// A prefix test only; the rest of the data is not checked.
bool isRtf(const QByteArray& data)
{
    return data.startsWith("{\\rtf");
}

bool insertRtf(QTextCursor& cursor, const QByteArray& data)
{
    if (!isRtf(data))
        return false;
    // One edit block makes the whole insertion a single undo step. The result is true for any data
    // that passes isRtf, even if nothing was inserted.
    cursor.beginEditBlock();
    Reader(data, &cursor).run();
    cursor.endEditBlock();
    return true;
}

QString plainText(const QByteArray& data)
{
    if (!isRtf(data))
        return {};
    return Reader(data, nullptr).run();
}

// Walks every block overlapping [from, to) and each fragment, clipped to the range. Fonts and
// colours are collected into tables while the body is built, and the tables are written before it.
QByteArray toRtf(const QTextDocument& document, int from, int to)
{
    std::vector<QString> fonts;
    std::vector<QColor> colours{QColor()}; // entry 0: the default colour
    QByteArray body;
    RunFormat current;
    // Forces controls before the first run even when it equals the default RunFormat.
    bool anyRun = false;
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Clipping example: a fragment at 10 of length 5 with from 12 and to 20 gives start 12
            // and end 15, so three characters from offset 2 are written.
            const int start = std::max(from, fragment.position());
            const int end = std::min(to, fragment.position() + fragment.length());
            if (start >= end)
                continue;
            const QTextCharFormat f = fragment.charFormat();
            RunFormat run;
            const QStringList families = f.fontFamilies().toStringList();
            run.font = indexOf(fonts, families.isEmpty() ? document.defaultFont().family() : families.front());
            const double points = f.fontPointSize() > 0 ? f.fontPointSize() : document.defaultFont().pointSizeF();
            // 10.5 pt gives \fs21; sizes round to the nearest half-point.
            run.halfPoints = qRound(points * 2);
            // Weights below QFont::Bold, such as DemiBold, are written as not bold.
            run.bold = f.fontWeight() >= QFont::Bold;
            run.italic = f.fontItalic();
            run.underline = f.fontUnderline();
            run.strike = f.fontStrikeOut();
            // Without an explicit foreground the run keeps colour 0 and gets no \cf, which the
            // reader shows as black.
            if (f.hasProperty(QTextFormat::ForegroundBrush))
                run.colour = indexOf(colours, f.foreground().color());
            if (!anyRun || !(run == current))
                body += formatControls(run);
            current = run;
            anyRun = true;
            appendEscaped(body, fragment.text().mid(start - fragment.position(), end - start));
        }
        // The block's break is the position after its last character.
        const int lineBreak = block.position() + block.length() - 1;
        // A block of "hello" at 0 has length 6, so its break is at 5 and is written only when 5
        // lies in [from, to). The last block has no break character and never gets \par.
        if (block.next().isValid() && lineBreak >= from && lineBreak < to)
            body += "\\par\n";
    }
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1{\\fonttbl";
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(static_cast<int>(i)) + "\\fcharset204 ";
        appendEscaped(out, fonts[i]);
        out += ";}";
    }
    // The empty first entry leaves index 0 as the default colour.
    out += "}{\\colortbl;";
    for (std::size_t i = 1; i < colours.size(); ++i)
        out += "\\red" + QByteArray::number(colours[i].red()) + "\\green" + QByteArray::number(colours[i].green()) +
               "\\blue" + QByteArray::number(colours[i].blue()) + ';';
    out += "}\n" + body + "}";
    return out;
}

} // namespace pellidor::rtfbridge
