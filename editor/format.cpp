// The editor's Format menu (word wrap, font, background colour, statistics)
// and the File menu's Properties, Page Setup and Print. The editor keeps one
// font for its whole text: the Font command stores it and reformats all.
#include "cmndlg.h"
#include "editorsettings.h"
#include "filehandler.h"
#include "frmotchetmain.h"
#include "messages.h"
#include "numtext.h"

#include <QAction>
#include <QTextCursor>

#include <optional>

namespace pellidor {

namespace {

constexpr char kNotYetSaved[] = "File not yet saved.";
constexpr char kDefaultFontName[] = "Lucida Console";
constexpr double kDefaultFontSize = 9;

// Restores what the Font command suspended, however it ends.
class FontCommandScope {
public:
    explicit FontCommandScope(frmOtchetMain& window) : window_(window)
    {
        SavedDocChanged = DocChanged;
        window_.Undo->IgnoreChange(true);
    }
    ~FontCommandScope()
    {
        window_.Undo->IgnoreChange(false);
        DocChanged = SavedDocChanged;
        window_.RTF->setFocus();
    }
    FontCommandScope(const FontCommandScope&) = delete;
    FontCommandScope& operator=(const FontCommandScope&) = delete;

private:
    frmOtchetMain& window_;
};

// The stored editor font as the font dialog takes it.
FontChoice storedFont()
{
    namespace settings = editorsettings;
    FontChoice font;
    font.FontName = settings::text(QStringLiteral("Fontname"), QString::fromLatin1(kDefaultFontName));
    font.FontSize = int(roundHalfEven(settings::number(QStringLiteral("FontSize"), kDefaultFontSize)));
    font.Bold = settings::boolean(QStringLiteral("Bold"), false);
    font.Italic = settings::boolean(QStringLiteral("Italic"), false);
    font.StrikeOut = settings::boolean(QStringLiteral("StrikeThru"), false);
    font.Underline = settings::boolean(QStringLiteral("Underline"), false);
    font.FontColor = std::int32_t(roundHalfEven(settings::number(QStringLiteral("Color"), 0)));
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

void showStatistics(frmOtchetMain& window, const QString& firstLine)
{
    const QString text = window.RTF->Text();
    const QString message = firstLine + QStringLiteral("\r\nWords :") + grouped(wordCount(text))
        + QStringLiteral("\r\nCharacters :") + grouped(text.size()) + QStringLiteral("\r\nLines :")
        + grouped(window.RTF->lineCount());
    msgBox(&window, message, MsgButtons::Ok, MsgIcon::Information, QString::fromLatin1(kApplicationTitle));
}

} // namespace

void frmOtchetMain::mnuFormatWordwrap_Click()
{
    mnuFormatWordwrap->setChecked(!mnuFormatWordwrap->isChecked());
    applyWordWrap();
}

void frmOtchetMain::mnuFormatFont_Click()
{
    // Declared first, released last: the window draws again after the rest is restored.
    std::optional<WindowUpdateLock> lock;
    const FontCommandScope scope(*this);
    const int firstLine = RTF->firstVisibleLine();
    const int caret = RTF->SelStart();

    SelectedFont = storedFont();
    // A cancelled dialog leaves the stored font, which then counts as no change.
    ShowFontDialog();
    if (!differsFromStored(SelectedFont))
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
    ScrollToLine(firstLine, *RTF);
}

void frmOtchetMain::mnuFormatBackcolor_Click()
{
    const int colour = ShowColorDialog();
    if (colour == -1)
        return;
    RTF->setBackColor(colour);
    editorsettings::save(QStringLiteral("Backcolor"), static_cast<long long>(colour));
}

void frmOtchetMain::mnuFormatStats_Click()
{
    showStatistics(*this, RTF->Tag.isEmpty() ? QString::fromLatin1(kNotYetSaved) : RTF->Tag);
}

void frmOtchetMain::mnuFileProperties_Click()
{
    if (!RTF->Tag.isEmpty() && FileOrDriveExists(RTF->Tag))
        ShowFileProperties(this, RTF->Tag);
    else
        showStatistics(*this, QString::fromLatin1(kNotYetSaved));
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
