// The common dialogs: requests reach the dialogs, answers come back in the
// records, cancelled dialogs change nothing, and printing reaches a PDF file.
#include "cmndlg.h"
#include "dialog_answers.h"
#include "filebytes.h"
#include "fileevents.h"
#include "files.h"
#include "fontdialog.h"
#include "fulldisk.h"
#include "messages.h"
#include "pdf_text.h"
#include "specialfiles.h"
#include "typedopen.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pellidor;
using pellidor::test::chooseColor;
using pellidor::test::chooseFile;
using pellidor::test::FontDialogControls;
using pellidor::test::readFileBytes;
using pellidor::test::touch;
using pellidor::test::writeFileBytes;

namespace {

// Pairs of description and pattern, separated by bars. FilterIndex counts pairs from 1, so index 2
// selects "Rich text (*.rtf)", as the open test below expects.
const QString kEditorFilter =
    "Plain text (*.txt)|*.txt|Rich text (*.rtf)|*.rtf|Word Document (*.doc)|*.doc|All files (*.*)|*.*";

// CmnDlgParams and SelectedFont are shared, not per-test, so SetUp resets them and reinitialises
// the dialogs before each test. Without this, one test's answers and custom colours would reach
// the next.
class CommonDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        CmnDlgParams = FileDialogParams{};
        SelectedFont = FontChoice{};
        InitCommonDialogs(nullptr);
    }

    ScriptedModalRunner runner;
    RecordingMessages messages;
    QTemporaryDir dir;
};

// The cases show the rules: "*.*" becomes "*", semicolons between patterns become spaces, a
// description left without a pattern is dropped, and an empty filter gives no filters.
TEST(FileFilters, BecomeQtFiltersPairByPair)
{
    const struct {
        QString filter;
        QStringList expected;
    } cases[] = {
        {kEditorFilter, {"Plain text (*.txt)", "Rich text (*.rtf)", "Word Document (*.doc)", "All files (*)"}},
        {"Texts|*.txt;*.log", {"Texts (*.txt *.log)"}},
        {"norvex save files|*.nsav|dangling", {"norvex save files (*.nsav)"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qtNameFilters(c.filter), c.expected) << c.filter.toStdString();
}

TEST_F(CommonDialogs, OpenShowsTheRequestedFilterAndAnswersWithTheChosenOne)
{
    const QString path = dir.filePath("reports/a.TXT");
    touch(path);
    CmnDlgParams.Filter = kEditorFilter;
    // The dialog opens on the second pair, and the user picks the first, so the answer must come
    // back as FilterIndex 1. FileTitle is the name part of the chosen path alone.
    CmnDlgParams.FilterIndex = 2;
    runner.script = [&](QDialog& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        EXPECT_EQ(files.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(files.selectedNameFilter(), "Rich text (*.rtf)");
        return chooseFile(dialog, path, 1);
    };
    ShowOpenDialog();
    EXPECT_EQ(runner.shownWindows, std::vector<QString>{kOpenDialogName});
    EXPECT_EQ(CmnDlgParams.FileName, path);
    EXPECT_EQ(CmnDlgParams.FileTitle, "a.TXT");
    EXPECT_EQ(CmnDlgParams.FilterIndex, 1);

    // Cancelled: no name; title and filter stay.
    runner.script = nullptr;
    ShowOpenDialog();
    EXPECT_TRUE(CmnDlgParams.FileName.isEmpty());
    EXPECT_EQ(CmnDlgParams.FileTitle, "a.TXT");
    EXPECT_EQ(CmnDlgParams.FilterIndex, 1);
}

// The open dialog the editor shows, run for real through the program's own
// runner with a user typing into it.
TEST(OpenDialog, GivesTheNameTypedAndEntersAFolderTypedThere)
{
    const test::ProgramsOwnRunner programs;
    for (const test::TypedOpen& c : test::typedOpens()) {
        SCOPED_TRACE(c.what);
        const test::TypedOpenFolder folder;
        // Fresh parameters and a fresh folder for each typed case, so a name or folder from one
        // case cannot steer the next.
        CmnDlgParams = FileDialogParams{};
        CmnDlgParams.Filter = kEditorFilter;
        CmnDlgParams.InitDir = folder.path();
        test::FileDialogUser user(c.typed);
        ShowOpenDialog();
        test::expectTypedOpen(c, folder, user, CmnDlgParams.FileName);
    }
}

TEST_F(CommonDialogs, TheFirstPairIsShownForIndexZeroOrOutOfRange)
{
    CmnDlgParams.Filter = kEditorFilter;
    // 0 and 9 (past the four pairs) both fall back to the first pair. The script returns 0, which
    // is QDialog::Rejected, so nothing is chosen.
    for (const int index : {0, 9}) {
        CmnDlgParams.FilterIndex = index;
        QString shown;
        runner.script = [&](QDialog& dialog) {
            shown = dynamic_cast<QFileDialog&>(dialog).selectedNameFilter();
            return 0;
        };
        ShowSaveDialog();
        EXPECT_EQ(shown, "Plain text (*.txt)") << index;
    }
}

TEST_F(CommonDialogs, OnlyTheSaveDialogWithItsFlagAsksBeforeReplacing)
{
    const struct {
        void (*show)();
        int flags;
        const char* dialog;
        QFileDialog::AcceptMode mode;
        bool asks;
    } cases[] = {
        {ShowSaveDialog, kOfnReadOnly | kOfnOverwritePrompt | kOfnHideReadOnly, kSaveDialogName,
         QFileDialog::AcceptSave, true},
        {ShowSaveDialog, kOfnReadOnly | kOfnHideReadOnly, kSaveDialogName, QFileDialog::AcceptSave, false},
        {ShowOpenDialog, kOfnReadOnly | kOfnOverwritePrompt | kOfnHideReadOnly, kOpenDialogName,
         QFileDialog::AcceptOpen, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dialog << " with flags " << c.flags);
        CmnDlgParams.Flags = c.flags;
        // Cleared for each case, so the comparison sees only the dialog this case showed.
        runner.shownWindows.clear();
        std::optional<QFileDialog::AcceptMode> mode; // of the dialog shown
        bool asks = false;
        runner.script = [&](QDialog& dialog) {
            const auto& files = dynamic_cast<QFileDialog&>(dialog);
            mode = files.acceptMode();
            // Only a save dialog can ask before replacing, so an open dialog counts as not asking
            // whatever its flags.
            asks = mode == QFileDialog::AcceptSave && !files.testOption(QFileDialog::DontConfirmOverwrite);
            return 0;
        };
        c.show();
        EXPECT_EQ(runner.shownWindows, std::vector<QString>{c.dialog});
        // ASSERT, so *mode is never read when the script never ran.
        ASSERT_TRUE(mode) << "no file dialog was shown";
        EXPECT_EQ(*mode, c.mode);
        EXPECT_EQ(asks, c.asks);
    }
}

TEST_F(CommonDialogs, PathsHaveNoLengthLimitAndTheNextDialogStartsWhereTheLastFileWas)
{
    QString folder = dir.path();
    // Each level adds "/", 50 letters and ".d", 53 characters, so six levels add 318 before the
    // file name. That puts the whole path above 300, as the ASSERT checks.
    for (int i = 0; i < 6; ++i)
        folder += "/" + QString(50, QChar(u'a' + i)) + ".d";
    const QString path = folder + QString::fromUtf16(u"/отчет с длинным именем.rtf");
    ASSERT_GT(path.size(), 300);
    touch(path);
    CmnDlgParams.Filter = kEditorFilter;
    runner.script = [&](QDialog& dialog) { return chooseFile(dialog, path, 2); };
    ShowSaveDialog();
    EXPECT_EQ(CmnDlgParams.FileName, path);
    EXPECT_EQ(CmnDlgParams.FilterIndex, 2);

    // Shows an Open dialog and reports the folder it starts in. With InitDir empty, as SetUp
    // leaves it, the dialog starts in the folder of the file last chosen; once InitDir is set, it
    // starts there.
    const auto startFolder = [&] {
        QString shown;
        runner.script = [&](QDialog& dialog) {
            shown = dynamic_cast<QFileDialog&>(dialog).directory().absolutePath();
            return 0;
        };
        ShowOpenDialog();
        return shown;
    };
    EXPECT_EQ(startFolder(), folder);
    CmnDlgParams.InitDir = dir.path();
    EXPECT_EQ(startFolder(), dir.path());
}

TEST(ColorValues, HaveRedInTheLowestByte)
{
    const struct {
        QColor color;
        std::int32_t value;
    } cases[] = {{Qt::black, 0}, {Qt::red, 0xFF}, {Qt::green, 0xFF00}, {Qt::blue, 0xFF0000}, {Qt::white, 0xFFFFFF},
                 {QColor(1, 2, 3), 0x030201}};
    for (const auto& c : cases) {
        EXPECT_EQ(colorValue(c.color), c.value) << c.color.name().toStdString();
        EXPECT_EQ(colorFromValue(std::uint32_t(c.value)), c.color) << c.value;
    }
    EXPECT_EQ(colorFromValue(kInitialCustomColor), QColor(254, 254, 254));
}

TEST_F(CommonDialogs, ColorAnswersTheValueOrMinusOne)
{
    // With no script the dialog is cancelled and answers -1. -1 is needed because black is a real
    // answer of 0.
    EXPECT_EQ(ShowColorDialog(), -1);
    runner.script = [](QDialog& dialog) { return chooseColor(dialog, Qt::black); };
    EXPECT_EQ(ShowColorDialog(), 0);
    runner.script = [](QDialog& dialog) { return chooseColor(dialog, Qt::blue); };
    EXPECT_EQ(ShowColorDialog(), 0xFF0000);
    EXPECT_EQ(runner.shownWindows.back(), kColorDialogName);
}

TEST_F(CommonDialogs, CustomColorsLastUntilTheEditorLoadsAgain)
{
    std::vector<QColor> offered;
    // The script records the custom colours the dialog offers on opening, defines one, and then
    // answers. Accepting keeps the definitions in CustomColors; rejecting drops the definition
    // made in that dialog but keeps earlier ones.
    auto defineAndAnswer = [&](int index, QColor color, int result) {
        runner.script = [&offered, index, color, result](QDialog&) {
            offered.clear();
            for (int i = 0; i < kCustomColorCount; ++i)
                offered.push_back(QColorDialog::customColor(i));
            QColorDialog::setCustomColor(index, color);
            return result;
        };
        ShowColorDialog();
    };
    defineAndAnswer(3, Qt::red, QDialog::Accepted);
    EXPECT_EQ(offered, std::vector<QColor>(kCustomColorCount, QColor(254, 254, 254)));
    EXPECT_EQ(CustomColors[3], 0xFFu);
    EXPECT_EQ(CustomColors[2], kInitialCustomColor);

    // The green defined in this rejected dialog is not kept, so the next opening still offers the
    // initial colour at index 4.
    defineAndAnswer(4, Qt::green, QDialog::Rejected); // dropped
    EXPECT_EQ(offered[3], QColor(Qt::red));
    EXPECT_EQ(CustomColors[4], kInitialCustomColor);

    defineAndAnswer(5, Qt::blue, QDialog::Rejected);
    EXPECT_EQ(offered[3], QColor(Qt::red));
    EXPECT_EQ(offered[4], QColor(254, 254, 254));

    // Reinitialising resets every custom colour, as when the editor loads again.
    InitCommonDialogs(nullptr);
    defineAndAnswer(0, Qt::blue, QDialog::Rejected);
    EXPECT_EQ(offered, std::vector<QColor>(kCustomColorCount, QColor(254, 254, 254)));
}

FontChoice storedFont()
{
    FontChoice font;
    font.FontName = "Lucida Console"; // the editor's font, installed or not
    font.FontSize = 9;
    font.Bold = true;
    font.Underline = true;
    // In the red-in-the-lowest-byte order, 0xFF is pure red; the colour list shows it by its name.
    font.FontColor = 0xFF; // red
    return font;
}

bool sameFont(const FontChoice& a, const FontChoice& b)
{
    // Seven fields are compared; this covers everything the font dialog reads or writes.
    return a.FontName == b.FontName && a.FontSize == b.FontSize && a.Bold == b.Bold && a.Italic == b.Italic
        && a.Underline == b.Underline && a.StrikeOut == b.StrikeOut && a.FontColor == b.FontColor;
}

TEST_F(CommonDialogs, FontDialogOpensWithTheRequestAndGivesItBackUnchanged)
{
    SelectedFont = storedFont();
    runner.script = [](QDialog& dialog) {
        const FontDialogControls controls(dialog);
        EXPECT_EQ(controls.face->text(), "Lucida Console");
        // Bold is shown as the style whose weight is 700, and not italic.
        EXPECT_EQ(controls.styles->currentItem()->data(FontDialog::kWeightRole).toInt(), 700);
        EXPECT_FALSE(controls.styles->currentItem()->data(FontDialog::kItalicRole).toBool());
        EXPECT_EQ(controls.size->currentText(), "9");
        EXPECT_TRUE(controls.underline->isChecked());
        EXPECT_FALSE(controls.strikeOut->isChecked());
        EXPECT_EQ(controls.color->currentText(), QString::fromUtf8("Красный"));
        return QDialog::Accepted;
    };
    EXPECT_TRUE(ShowFontDialog());
    EXPECT_EQ(runner.shownWindows.back(), kFontDialogName);
    EXPECT_TRUE(sameFont(SelectedFont, storedFont()));
}

TEST_F(CommonDialogs, FontSizesComeBackInWholePointsHalvesToEven)
{
    const struct {
        const char* typed;
        int size;
    } cases[] = {{"10.5", 10}, {"11.5", 12}, {"10,5", 10}, {"12.25", 12}, {"12.75", 13}, {"72", 72}};
    for (const auto& c : cases) {
        SelectedFont = storedFont();
        runner.script = [&](QDialog& dialog) {
            FontDialogControls(dialog).size->setEditText(c.typed);
            return QDialog::Accepted;
        };
        EXPECT_TRUE(ShowFontDialog()) << c.typed;
        EXPECT_EQ(SelectedFont.FontSize, c.size) << c.typed;
    }
}

TEST_F(CommonDialogs, OnlyAWeightOfExactly700IsBold)
{
    for (const int weight : {400, 600, 700, 800}) {
        SelectedFont = storedFont();
        runner.script = [weight](QDialog& dialog) {
            const FontDialogControls controls(dialog);
            // If the font has no style of that weight, one is added with the weight and italic
            // roles, so every weight can reach the dialog's answer.
            if (!controls.selectStyle(weight, false)) { // a face style this font does not have
                auto* item = new QListWidgetItem("Weight " + QString::number(weight), controls.styles);
                item->setData(FontDialog::kWeightRole, weight);
                item->setData(FontDialog::kItalicRole, false);
                controls.styles->setCurrentItem(item);
            }
            return QDialog::Accepted;
        };
        ASSERT_TRUE(ShowFontDialog());
        EXPECT_EQ(SelectedFont.Bold, weight == 700) << weight;
    }
}

TEST_F(CommonDialogs, FontDialogTakesFaceEffectsAndColour)
{
    SelectedFont = storedFont();
    QString face;
    runner.script = [&face](QDialog& dialog) {
        const FontDialogControls controls(dialog);
        // Takes the last installed face if there is one. face stays empty on a system without
        // faces, and then the name is not checked.
        if (controls.faces->count() > 0) {
            controls.faces->setCurrentRow(controls.faces->count() - 1);
            face = controls.faces->currentItem()->text();
            EXPECT_EQ(controls.face->text(), face);
        }
        controls.selectStyle(700, true);
        controls.strikeOut->setChecked(true);
        controls.underline->setChecked(false);
        controls.color->setCurrentText(QString::fromUtf8("Синий"));
        return QDialog::Accepted;
    };
    ASSERT_TRUE(ShowFontDialog());
    if (!face.isEmpty()) {
        EXPECT_EQ(SelectedFont.FontName, face);
    }
    EXPECT_TRUE(SelectedFont.Bold);
    EXPECT_TRUE(SelectedFont.Italic);
    EXPECT_TRUE(SelectedFont.StrikeOut);
    EXPECT_FALSE(SelectedFont.Underline);
    // Blue, chosen by its name in the list, comes back as 0xFF0000 in the red-lowest order.
    EXPECT_EQ(SelectedFont.FontColor, 0xFF0000);
}

TEST_F(CommonDialogs, CancelledFontDialogLeavesTheRequest)
{
    SelectedFont = storedFont();
    runner.script = [](QDialog& dialog) {
        const FontDialogControls controls(dialog);
        controls.size->setEditText("20");
        controls.color->setCurrentText("Green");
        return QDialog::Rejected;
    };
    EXPECT_FALSE(ShowFontDialog());
    EXPECT_TRUE(sameFont(SelectedFont, storedFont()));
}

TEST_F(CommonDialogs, FontDialogRefusesAnUnknownFaceAndANonsenseSize)
{
    SelectedFont = storedFont();
    runner.script = [this](QDialog& dialog) {
        const FontDialogControls controls(dialog);
        controls.size->setEditText("abc");
        // Accepting is refused while the size is not a number in the message's range of 1 to 1638,
        // so both "abc" and "0" leave the result Rejected.
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(messages.last().text, QString::fromUtf8("Размер должен быть числом от 1 до 1638."));
        controls.size->setEditText("0");
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);

        controls.size->setEditText("14");
        controls.face->setText("No Such Face At All");
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_TRUE(messages.last().text.startsWith(QString::fromUtf8("Шрифта с таким именем нет.")));

        // The face asked for is accepted again, this time with no message, and the final result
        // comes back as Accepted with size 14.
        controls.face->setText("Lucida Console"); // the face asked for is kept though not installed
        messages.clear();
        dialog.accept();
        EXPECT_TRUE(messages.shown.empty());
        return dialog.result();
    };
    EXPECT_TRUE(ShowFontDialog());
    EXPECT_EQ(SelectedFont.FontSize, 14);
}

TEST_F(CommonDialogs, PageSetupAnswersButKeepsNothing)
{
    const auto before = currentPrinter().pageLayout();
    runner.script = [](QDialog& dialog) {
        auto& setup = dynamic_cast<QPageSetupDialog&>(dialog);
        // The dialog works on another printer, so its orientation and margins never reach
        // currentPrinter. ShowPageSetupDialog answers 0 on accept and -1 on cancel.
        EXPECT_NE(setup.printer(), &currentPrinter());
        setup.printer()->setPageOrientation(QPageLayout::Landscape);
        setup.printer()->setPageMargins(QMarginsF(40, 40, 40, 40), QPageLayout::Millimeter);
        return QDialog::Accepted;
    };
    EXPECT_EQ(ShowPageSetupDialog(), 0);
    EXPECT_TRUE(currentPrinter().pageLayout().isEquivalentTo(before));
    runner.script = nullptr;
    EXPECT_EQ(ShowPageSetupDialog(), -1);
    EXPECT_EQ(runner.shownWindows.back(), kPageSetupDialogName);
}

using test::pdfText;

class Printing : public CommonDialogs {
protected:
    void SetUp() override
    {
        CommonDialogs::SetUp();
        report.setPlainText(QString::fromUtf16(u"Первая строка\nВторая строка\nТретья строка"));
    }

    // Prints to a PDF file chosen in the dialog.
    bool printToPdf(const QString& pdf, int from, int to)
    {
        // Unlike page setup, the print dialog works on currentPrinter itself. That is why the file
        // name chosen here is offered again by ThePrinterChosenStaysForTheNextPrint.
        runner.script = [pdf](QDialog& dialog) {
            auto& print = dynamic_cast<QPrintDialog&>(dialog);
            EXPECT_EQ(print.printer(), &currentPrinter());
            print.printer()->setOutputFormat(QPrinter::PdfFormat);
            print.printer()->setOutputFileName(pdf);
            return QDialog::Accepted;
        };
        // from and to give the selection passed to printText. Equal values mean no selection, in
        // which case the whole report is printed.
        return ShowPrintDialog([&](QPrinter& printer) { return printText(printer, report, from, to); });
    }

    QTextDocument report;
};

TEST_F(Printing, ASelectionPrintsOnlyItselfAndNoSelectionEverything)
{
    // The selection starts at the second line and spans 13 characters: a 6-letter word, a space
    // and another 6-letter word. That is exactly that line, without its newline.
    const int from = int(report.toPlainText().indexOf(QString::fromUtf16(u"Вторая")));
    const QString part = dir.filePath("part.pdf");
    ASSERT_TRUE(printToPdf(part, from, from + 13));
    const QString all = dir.filePath("all.pdf");
    // 5 and 5 make an empty selection, which prints all three lines.
    ASSERT_TRUE(printToPdf(all, 5, 5));
    EXPECT_EQ(runner.shownWindows.back(), kPrintDialogName);
    EXPECT_TRUE(messages.shown.empty());

    const auto partText = pdfText(part);
    const auto allText = pdfText(all);
    // Both PDFs are already made and checked; only the text comparison needs pdftotext.
    if (!partText || !allText)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(partText->contains(QString::fromUtf16(u"Вторая строка"))) << partText->toStdString();
    EXPECT_FALSE(partText->contains(QString::fromUtf16(u"Первая")));
    EXPECT_FALSE(partText->contains(QString::fromUtf16(u"Третья")));
    for (const char16_t* line : {u"Первая строка", u"Вторая строка", u"Третья строка"})
        EXPECT_TRUE(allText->contains(QString::fromUtf16(line))) << allText->toStdString();
}

TEST_F(Printing, ThePrinterChosenStaysForTheNextPrint)
{
    const QString pdf = dir.filePath("chosen.pdf");
    ASSERT_TRUE(printToPdf(pdf, 0, 0));
    QString offered;
    runner.script = [&offered](QDialog& dialog) {
        offered = dynamic_cast<QPrintDialog&>(dialog).printer()->outputFileName();
        return QDialog::Rejected;
    };
    bool printed = false;
    // The assignment yields true, so the job would report success if it ran. A rejected dialog
    // must not run it at all.
    EXPECT_FALSE(ShowPrintDialog([&printed](QPrinter&) { return printed = true; }));
    EXPECT_EQ(offered, pdf);
    EXPECT_FALSE(printed);
}

TEST_F(Printing, APrinterThatCannotPrintIsReported)
{
    EXPECT_FALSE(printToPdf("/nonexistent-folder/report.pdf", 0, 0));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.last().text.contains("/nonexistent-folder/report.pdf"));

    messages.clear();
    runner.script = [this](QDialog& dialog) {
        dynamic_cast<QPrintDialog&>(dialog).printer()->setOutputFileName(dir.filePath("x.pdf"));
        return QDialog::Accepted;
    };
    // This time the job itself reports failure, which gives the general message instead of one
    // naming the file.
    EXPECT_FALSE(ShowPrintDialog([](QPrinter&) { return false; }));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().text, "The report could not be printed.");
}

// ---- A PDF file, saved as every file is ------------------------------------------------------------

// What the program says of a report it could not print to the file.
QString notPrintedTo(const QString& file, const QString& reason)
{
    // Builds the text the program is expected to show: the file's name, then CRLF, then the
    // system's reason.
    return "The report could not be printed to " + file + ".\r\n" + reason;
}

// What is at the name, links followed.
struct stat statusOf(const QString& path)
{
    // Zero-initialised, so a failed stat gives st_mode 0 and never matches a file type.
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

bool isWholePdf(const QByteArray& bytes)
{
    // A PDF cut short lacks the closing %%EOF. Only the last 16 bytes are searched, after trailing
    // whitespace is trimmed.
    return bytes.startsWith("%PDF-") && bytes.right(16).trimmed().endsWith("%%EOF");
}

// The reading end of a named pipe, open without waiting for a writer and
// with room for a whole report: a print that opens the pipe (the fault the
// tests look for) then gets through at once and the test fails, instead of
// waiting for ever for a reader. It tells whether anyone opened the pipe
// after it, and what was written.
class PipeReader {
public:
    explicit PipeReader(const QString& pipe)
        : fd_(::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)), opens_(pipe, IN_OPEN)
    {
        if (fd_ >= 0)
            ::fcntl(fd_, F_SETPIPE_SZ, 1 << 20);
    }
    ~PipeReader()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;

    bool open() const { return fd_ >= 0 && opens_.watching(); }
    bool openedByAnother() const { return !opens_.take().isEmpty(); }
    // Drains the pipe until read returns 0 (no writer) or -1 (empty, since the descriptor does not
    // block), and sums what it got.
    qint64 bytesWritten() const
    {
        char buffer[4096];
        qint64 total = 0;
        for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;)
            total += got;
        return total;
    }

private:
    int fd_;
    test::FileEvents opens_;
};

// Answers "No" to each box of Qt's own that a dialog shows while the object
// lives, so that a box the program should never have come to fails the test
// instead of waiting for a user.
class QtBoxesAnsweredNo {
public:
    QtBoxesAnsweredNo()
    {
        // With an interval of 0 the timer fires on each pass of whatever event loop runs,
        // including a message box's own modal loop. The box is then answered No, or rejected when
        // it has no No button.
        QObject::connect(&timer_, &QTimer::timeout, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (QAbstractButton* no = box->button(QMessageBox::No))
                no->click();
            else
                box->reject();
        });
        timer_.start(0);
    }

private:
    QTimer timer_;
};

class PrintingToAFile : public Printing {
protected:
    // The report of many pages, which needs far more room than a short one.
    void makeLong()
    {
        QStringList lines;
        for (int i = 0; i < 400; ++i)
            lines << QString::fromUtf16(u"Строка отчёта номер %1: проверка фермы, узлы и стержни").arg(i);
        report.setPlainText(lines.join(u'\n'));
    }

    // A print job that counts its runs before it prints the whole report.
    PrintJob countedJob()
    {
        return [this](QPrinter& printer) {
            ++jobsRun;
            return printText(printer, report, 0, 0);
        };
    }

    // Prints through the dialog's own Print button, with `file` typed in the
    // dialog's file field, as a user does.
    bool printWithThePrintButton(const QString& file)
    {
        runner.script = [this, file](QDialog& dialog) {
            // Shown, as the program shows it, the dialog offers the PDF file.
            dialog.show();
            // The guard hides the dialog on every way out of the script, including the early
            // return on a missing control.
            const auto hide = qScopeGuard([&dialog] { dialog.hide(); });
            // The controls are found by the object names Qt gives inside its print dialog. If any
            // is missing the test fails rather than clicking blindly.
            auto* printers = dialog.findChild<QComboBox*>("printers");
            auto* field = dialog.findChild<QLineEdit*>("filename");
            auto* buttons = dialog.findChild<QDialogButtonBox*>();
            if (!printers || !field || !buttons) {
                ADD_FAILURE() << "the print dialog has no printer list, file field or buttons";
                return int(QDialog::Rejected);
            }
            printers->setCurrentIndex(printers->count() - 1); // "Print to File (PDF)"
            field->setText(file);
            // Created just before the click, so only boxes raised by the Print button itself are
            // answered.
            const QtBoxesAnsweredNo qtsOwnBoxes;
            buttons->button(QDialogButtonBox::Ok)->click();
            // A refused Print leaves the dialog visible. That is recorded here, while the guard
            // has not yet hidden it.
            dialogStayedOpen = dialog.isVisible();
            return dialog.result();
        };
        return ShowPrintDialog(countedJob());
    }

    int jobsRun = 0;
    bool dialogStayedOpen = false;
};

// On a small file system filled to the brim (or, where none can be mounted,
// the save's injected "no space left"), the long report does not fit: the
// old PDF stays byte for byte, nothing is left beside it, and the message
// gives the system's reason.
TEST_F(PrintingToAFile, AFullDiskKeepsTheOldPdfAndSaysWhy)
{
    FullDisk disk(128);
    const QString pdf = disk.file("report.pdf");
    // The short report still fits before the disk is filled, which gives an old, whole PDF to
    // protect.
    ASSERT_TRUE(printToPdf(pdf, 0, 0)) << messages.texts().join(u' ').toStdString();
    const QByteArray old = readFileBytes(pdf);
    ASSERT_TRUE(isWholePdf(old));
    makeLong();
    disk.fill();

    EXPECT_FALSE(printToPdf(pdf, 0, 0));

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().text, notPrintedTo(pdf, qt_error_string(ENOSPC)));
    EXPECT_EQ(readFileBytes(pdf), old);
    // Hidden files are listed too, so a leftover temporary file would show. .filler is removed
    // because it is the full disk's own file.
    QStringList left = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    left.removeAll(".filler");
    EXPECT_EQ(left, QStringList{"report.pdf"});
}

// Whatever stands at the name that is no regular file is refused at once,
// with the reason, before the report is rendered, and stays what it was; a
// named pipe gets not a byte.
TEST_F(PrintingToAFile, WhatIsNoRegularFileIsRefusedBeforeTheReportIsRendered)
{
    for (const test::SpecialFile& special : test::kSpecialFiles) {
        SCOPED_TRACE(special.name);
        messages.clear();
        jobsRun = 0;
        // Spaces in a kind's name become dashes, so that each kind gets its own path.
        const QString path = dir.filePath(QString::fromLatin1(special.name).replace(u' ', u'-') + ".pdf");
        ASSERT_TRUE(special.make(QFile::encodeName(path)));
        std::optional<PipeReader> reader;
        if (special.type == S_IFIFO) {
            reader.emplace(path);
            // For a named pipe the reader is opened first, so a print that opens the pipe gets
            // through instead of blocking the test.
            ASSERT_TRUE(reader->open());
        }
        runner.script = [path](QDialog& dialog) {
            dynamic_cast<QPrintDialog&>(dialog).printer()->setOutputFileName(path);
            return QDialog::Accepted;
        };

        EXPECT_FALSE(ShowPrintDialog(countedJob()));

        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.last().text, notPrintedTo(path, notARegularFile(special.type)));
        EXPECT_EQ(jobsRun, 0) << "the report was rendered";
        // The file type bits must be unchanged, so the special file was not replaced by a regular
        // one.
        EXPECT_EQ(statusOf(path).st_mode & S_IFMT, special.type);
        if (reader) {
            EXPECT_FALSE(reader->openedByAnother());
            EXPECT_EQ(reader->bytesWritten(), 0);
        }
    }
}

// The dialog's own check opens the file named to see that it can be
// written; with a named pipe there the Print button says why at once,
// keeps the dialog open for another name, and the pipe is never opened.
TEST_F(PrintingToAFile, ThePrintButtonRefusesANamedPipeAndTheDialogStays)
{
    const QString pipe = dir.filePath("pipe.pdf");
    ASSERT_TRUE(test::makeFifo(QFile::encodeName(pipe)));
    const PipeReader reader(pipe);
    ASSERT_TRUE(reader.open());

    // The typed name is refused by the Print button, so the print dialog answers false and the job
    // never runs.
    EXPECT_FALSE(printWithThePrintButton(pipe));

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().text, notPrintedTo(pipe, notARegularFile(S_IFIFO)));
    // The message is shown over the print dialog, which stays open behind it.
    EXPECT_EQ(messages.last().parent, kPrintDialogName);
    EXPECT_EQ(jobsRun, 0);
    EXPECT_TRUE(dialogStayedOpen);
    EXPECT_EQ(statusOf(pipe).st_mode & S_IFMT, S_IFIFO);
    EXPECT_FALSE(reader.openedByAnother());
    EXPECT_EQ(reader.bytesWritten(), 0);
}

// A regular file goes on to the dialog's own checks, and is printed.
TEST_F(PrintingToAFile, ThePrintButtonPrintsANewFile)
{
    const QString pdf = dir.filePath("new.pdf");

    EXPECT_TRUE(printWithThePrintButton(pdf)) << messages.texts().join(u' ').toStdString();

    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(jobsRun, 1);
    EXPECT_TRUE(isWholePdf(readFileBytes(pdf)));
}

// A print that works gives a whole PDF: new, over an old file (whose
// permissions it keeps) and through a link (which stays, its file printed).
TEST_F(PrintingToAFile, APrintGivesAWholePdfKeepingTheOldFilesPermissionsAndLinks)
{
    const QString fresh = dir.filePath("fresh.pdf");
    const QString old = dir.filePath("old.pdf");
    writeFileBytes(old, "an older report");
    ASSERT_EQ(::chmod(QFile::encodeName(old).constData(), 0640), 0);
    const QString link = dir.filePath("link.pdf");
    const QString linked = dir.filePath("linked.pdf");
    // The link points at linked.pdf, which does not exist yet; printing through the link must
    // create that file and leave the link in place.
    ASSERT_TRUE(QFile::link(linked, link));
    const struct {
        QString name;
        QString printed;
        // Only the old file has a mode to keep. For the new file and the linked target, 0 skips
        // the permission check.
        mode_t keptMode; // 0: a new file's
    } cases[] = {
        {fresh, fresh, 0},
        {old, old, 0640},
        {link, linked, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        messages.clear();

        ASSERT_TRUE(printToPdf(c.name, 0, 0)) << messages.texts().join(u' ').toStdString();

        const QByteArray bytes = readFileBytes(c.printed);
        EXPECT_TRUE(isWholePdf(bytes)) << bytes.left(16).toStdString();
        // Only the permission bits, 07777, are compared; the type bits are masked off.
        if (c.keptMode) {
            EXPECT_EQ(statusOf(c.printed).st_mode & 07777, c.keptMode);
        }
        if (const auto text = pdfText(c.printed)) {
            EXPECT_TRUE(text->contains(QString::fromUtf16(u"Вторая строка"))) << text->toStdString();
        }
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{"fresh.pdf", "link.pdf", "linked.pdf", "old.pdf"}))
        << "no temporary file is left";
}

// A job that says it printed but left no whole document leaves the old
// file whole: the report was not printed.
TEST_F(PrintingToAFile, APrintThatLeftNoDocumentKeepsTheOldFile)
{
    const QString pdf = dir.filePath("report.pdf");
    writeFileBytes(pdf, "an older report");
    runner.script = [pdf](QDialog& dialog) {
        dynamic_cast<QPrintDialog&>(dialog).printer()->setOutputFileName(pdf);
        return QDialog::Accepted;
    };

    // The job claims success without drawing anything, so no whole PDF results. The old file must
    // stay untouched, and the general message is shown.
    EXPECT_FALSE(ShowPrintDialog([](QPrinter&) { return true; }));

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().text, "The report could not be printed.");
    EXPECT_EQ(readFileBytes(pdf), "an older report");
}

} // namespace
