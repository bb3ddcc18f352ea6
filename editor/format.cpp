// The editor's Format menu (word wrap, font, background colour, statistics)
// and the File menu's Properties, Page Setup and Print. The editor keeps one
// font for its whole text: the Font command stores it and reformats all.
#include "cmndlg.h"
#include "editorsettings.h"
#include "filehandler.h"
#include "frmotchetmain.h"
#include "messages.h"
#include "numtext.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <optional>

namespace pellidor {

namespace {

constexpr char kNotYetSaved[] = "File not yet saved.";
using editorsettings::kDefaultFontName;
using editorsettings::kDefaultFontSize;
constexpr double kWhite = 0xFFFFFF;

// Restores what the Font command suspended, however it ends.
class FontCommandScope {
public:
    FontCommandScope(clsUndo& undo, RichTextBox& text) : undo_(undo), text_(text)
    {
        SavedDocChanged = DocChanged;
        undo_.IgnoreChange(true);
    }
    ~FontCommandScope()
    {
        undo_.IgnoreChange(false);
        DocChanged = SavedDocChanged;
        text_.setFocus();
    }
    FontCommandScope(const FontCommandScope&) = delete;
    FontCommandScope& operator=(const FontCommandScope&) = delete;

private:
    clsUndo& undo_;
    RichTextBox& text_;
};

// Where the view stands before a change that lays the whole text out anew,
// brought back after it: the text of the first visible line at the top again
// (a line number would point elsewhere once the lines wrap differently), and
// the caret in view when it was.
class ViewPlace {
public:
    explicit ViewPlace(const RichTextBox& box)
        : firstVisible_(firstVisiblePosition(box)), caretVisible_(box.viewport()->rect().intersects(box.cursorRect()))
    {
    }

    // The text in the view's top row of pixels (its middle: a line starting
    // at the row's top edge is the one shown there).
    static int firstVisiblePosition(const RichTextBox& box)
    {
        const QPointF topRow(0, box.verticalScrollBar()->value() + 0.5);
        return box.document()->documentLayout()->hitTest(topRow, Qt::FuzzyHit);
    }

    void restore(RichTextBox& box) const
    {
        const QTextDocument& document = *box.document();
        const QAbstractTextDocumentLayout& layout = *document.documentLayout();
        layout.documentSize(); // lays out the whole text
        const int position = std::clamp(firstVisible_, 0, document.characterCount() - 1);
        const QTextBlock block = document.findBlock(position);
        const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
        const qreal top = layout.blockBoundingRect(block).top() + (line.isValid() ? line.y() : 0);
        // Rounded down, the line above would still show its last pixel row.
        box.verticalScrollBar()->setValue(qCeil(top));
        if (caretVisible_)
            box.ensureCursorVisible();
    }

private:
    int firstVisible_;
    bool caretVisible_;
};

// The stored editor font as the font dialog takes it; a damaged face or
// size gives the default font, a colour that is no colour black.
FontChoice storedFont()
{
    namespace settings = editorsettings;
    FontChoice font;
    const settings::FontFace face = settings::storedFontFace(&RichTextBox::drawsFont);
    font.FontName = face.name;
    font.FontSize = int(roundHalfEven(face.size));
    font.Bold = settings::boolean(QStringLiteral("Bold"), false);
    font.Italic = settings::boolean(QStringLiteral("Italic"), false);
    font.StrikeOut = settings::boolean(QStringLiteral("StrikeThru"), false);
    font.Underline = settings::boolean(QStringLiteral("Underline"), false);
    const double colour = roundHalfEven(settings::number(QStringLiteral("Color"), 0));
    font.FontColor = colour >= 0 && colour <= kWhite ? std::int32_t(colour) : 0;
    return font;
}

// Whether the chosen font differs from the stored settings as they stand now
// (the size and colour as stored, not rounded).
bool differsFromStored(const FontChoice& font)
{
    namespace settings = editorsettings;
    return font.FontName != settings::text(QStringLiteral("Fontname"), QString::fromLatin1(kDefaultFontName))
        || font.FontSize != settings::number(QStringLiteral("FontSize"), kDefaultFontSize)
        || font.Bold != settings::boolean(QStringLiteral("Bold"), false)
        || font.Italic != settings::boolean(QStringLiteral("Italic"), false)
        || font.StrikeOut != settings::boolean(QStringLiteral("StrikeThru"), false)
        || font.Underline != settings::boolean(QStringLiteral("Underline"), false)
        || font.FontColor != settings::number(QStringLiteral("Color"), 0);
}

void storeFont(const FontChoice& font)
{
    namespace settings = editorsettings;
    settings::save(QStringLiteral("Fontname"), font.FontName);
    settings::save(QStringLiteral("FontSize"), static_cast<long long>(font.FontSize));
    settings::save(QStringLiteral("Bold"), font.Bold);
    settings::save(QStringLiteral("Italic"), font.Italic);
    settings::save(QStringLiteral("StrikeThru"), font.StrikeOut);
    settings::save(QStringLiteral("Underline"), font.Underline);
    settings::save(QStringLiteral("Color"), static_cast<long long>(font.FontColor));
}

// Pieces of the text between blanks; line breaks and tabs separate nothing,
// and a piece that is only a line break is no word.
int wordCount(const QString& text)
{
    int words = 0;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(u' ', start);
        if (end < 0)
            end = text.size();
        const QStringView piece = QStringView(text).mid(start, end - start);
        if (!piece.isEmpty() && piece != u"\r\n" && piece != u"\r")
            ++words;
        start = end + 1;
    }
    return words;
}

QString grouped(qsizetype count)
{
    return QString::fromStdString(formatFixed(double(count), 0, Grouping::Thousands));
}

void showStatistics(QWidget* owner, const RichTextBox& box, const QString& firstLine)
{
    const QString text = box.Text();
    const QString message = firstLine + QStringLiteral("\r\nWords :") + grouped(wordCount(text))
        + QStringLiteral("\r\nCharacters :") + grouped(text.size()) + QStringLiteral("\r\nLines :")
        + grouped(box.lineCount());
    msgBox(owner, message, MsgButtons::Ok, MsgIcon::Information, QString::fromLatin1(kApplicationTitle));
}

} // namespace

void frmOtchetMain::mnuFormatWordwrap_Click()
{
    const ViewPlace view(*RTF);
    mnuFormatWordwrap->setChecked(!mnuFormatWordwrap->isChecked());
    applyWordWrap();
    view.restore(*RTF);
}

void frmOtchetMain::mnuFormatFont_Click()
{
    // Declared first, released last: the window draws again after the rest is restored.
    std::optional<WindowUpdateLock> lock;
    const FontCommandScope scope(*Undo, *RTF);
    const ViewPlace view(*RTF);
    const int caret = RTF->SelStart();

    SelectedFont = storedFont();
    // A cancelled dialog changes nothing, also where the dialog opened with
    // the default font for damaged settings (storing it would reformat every
    // run of an opened rich text).
    if (!ShowFontDialog() || !differsFromStored(SelectedFont))
        return;
    storeFont(SelectedFont);

    lock.emplace(this);
    RTF->setSelStart(0);
    RTF->setSelLength(RTF->textLength());
    RTF->setSelColor(SelectedFont.FontColor);
    RTF->setSelFontName(SelectedFont.FontName);
    RTF->setSelFontSize(SelectedFont.FontSize);
    RTF->setSelBold(SelectedFont.Bold);
    RTF->setSelItalic(SelectedFont.Italic);
    RTF->setSelStrikeThru(SelectedFont.StrikeOut);
    RTF->setSelUnderline(SelectedFont.Underline);
    RTF->setSelStart(caret);
    view.restore(*RTF);
}

void frmOtchetMain::mnuFormatBackcolor_Click()
{
    const int colour = ShowColorDialog();
    if (colour == -1)
        return;
    const ViewPlace view(*RTF);
    RTF->setBackColor(colour);
    view.restore(*RTF);
    editorsettings::save(QStringLiteral("Backcolor"), static_cast<long long>(colour));
}

void frmOtchetMain::mnuFormatStats_Click()
{
    showStatistics(this, *RTF, RTF->Tag.isEmpty() ? QString::fromLatin1(kNotYetSaved) : RTF->Tag);
}

void frmOtchetMain::mnuFileProperties_Click()
{
    if (!RTF->Tag.isEmpty() && FileOrDriveExists(RTF->Tag))
        ShowFileProperties(this, RTF->Tag);
    else
        showStatistics(this, *RTF, QString::fromLatin1(kNotYetSaved));
}

void frmOtchetMain::mnuFilePageSetup_Click()
{
    ShowPageSetupDialog();
}

void frmOtchetMain::mnuFilePrint_Click()
{
    // The selection, or everything when nothing is selected.
    ShowPrintDialog([this](QPrinter& printer) {
        const QTextCursor cursor = RTF->textCursor();
        return printText(printer, *RTF->document(), cursor.selectionStart(), cursor.selectionEnd());
    });
}

} // namespace pellidor
