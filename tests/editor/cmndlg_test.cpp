// The common dialogs: requests reach the dialogs, answers come back in the
// records, cancelled dialogs change nothing, and printing reaches a PDF file.
#include "cmndlg.h"
#include "dialog_answers.h"
#include "filebytes.h"
#include "fontdialog.h"
#include "messages.h"
#include "pdf_text.h"
#include "typedopen.h"

#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <optional>

using namespace pellidor;
using pellidor::test::chooseColor;
using pellidor::test::chooseFile;
using pellidor::test::FontDialogControls;
using pellidor::test::touch;

namespace {

const QString kEditorFilter =
    "Plain text (*.txt)|*.txt|Rich text (*.rtf)|*.rtf|Word Document (*.doc)|*.doc|All files (*.*)|*.*";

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
        runner.shownWindows.clear();
        std::optional<QFileDialog::AcceptMode> mode; // of the dialog shown
        bool asks = false;
        runner.script = [&](QDialog& dialog) {
            const auto& files = dynamic_cast<QFileDialog&>(dialog);
            mode = files.acceptMode();
            asks = mode == QFileDialog::AcceptSave && !files.testOption(QFileDialog::DontConfirmOverwrite);
            return 0;
        };
        c.show();
        EXPECT_EQ(runner.shownWindows, std::vector<QString>{c.dialog});
        ASSERT_TRUE(mode) << "no file dialog was shown";
        EXPECT_EQ(*mode, c.mode);
        EXPECT_EQ(asks, c.asks);
    }
}

TEST_F(CommonDialogs, PathsHaveNoLengthLimitAndTheNextDialogStartsWhereTheLastFileWas)
{
    QString folder = dir.path();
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

    defineAndAnswer(4, Qt::green, QDialog::Rejected); // dropped
    EXPECT_EQ(offered[3], QColor(Qt::red));
    EXPECT_EQ(CustomColors[4], kInitialCustomColor);

    defineAndAnswer(5, Qt::blue, QDialog::Rejected);
    EXPECT_EQ(offered[3], QColor(Qt::red));
    EXPECT_EQ(offered[4], QColor(254, 254, 254));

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
    font.FontColor = 0xFF; // red
    return font;
}

bool sameFont(const FontChoice& a, const FontChoice& b)
{
    return a.FontName == b.FontName && a.FontSize == b.FontSize && a.Bold == b.Bold && a.Italic == b.Italic
        && a.Underline == b.Underline && a.StrikeOut == b.StrikeOut && a.FontColor == b.FontColor;
}

TEST_F(CommonDialogs, FontDialogOpensWithTheRequestAndGivesItBackUnchanged)
{
    SelectedFont = storedFont();
    runner.script = [](QDialog& dialog) {
        const FontDialogControls controls(dialog);
        EXPECT_EQ(controls.face->text(), "Lucida Console");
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
        runner.script = [pdf](QDialog& dialog) {
            auto& print = dynamic_cast<QPrintDialog&>(dialog);
            EXPECT_EQ(print.printer(), &currentPrinter());
            print.printer()->setOutputFormat(QPrinter::PdfFormat);
            print.printer()->setOutputFileName(pdf);
            return QDialog::Accepted;
        };
        return ShowPrintDialog([&](QPrinter& printer) { return printText(printer, report, from, to); });
    }

    QTextDocument report;
};

TEST_F(Printing, ASelectionPrintsOnlyItselfAndNoSelectionEverything)
{
    const int from = int(report.toPlainText().indexOf(QString::fromUtf16(u"Вторая")));
    const QString part = dir.filePath("part.pdf");
    ASSERT_TRUE(printToPdf(part, from, from + 13));
    const QString all = dir.filePath("all.pdf");
    ASSERT_TRUE(printToPdf(all, 5, 5));
    EXPECT_EQ(runner.shownWindows.back(), kPrintDialogName);
    EXPECT_TRUE(messages.shown.empty());

    const auto partText = pdfText(part);
    const auto allText = pdfText(all);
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
    EXPECT_FALSE(ShowPrintDialog([](QPrinter&) { return false; }));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().text, "The report could not be printed.");
}

} // namespace
