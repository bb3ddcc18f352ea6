// The report editor's common dialogs over the program's file dialog, Qt's
// colour, page setup and print dialogs and our own font dialog, each shown
// through the modal runner.
#include "cmndlg.h"

#include "filedialog.h"
#include "fontdialog.h"
#include "messages.h"
#include "numtext.h"
#include "savefile.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <memory>

namespace pellidor {

FileDialogParams CmnDlgParams;
FontChoice SelectedFont;
CustomColorTable CustomColors = [] {
    CustomColorTable colors;
    colors.fill(kInitialCustomColor);
    return colors;
}();

namespace {

// Where the next file dialog starts when the caller names no folder.
QString g_lastFolder;

QPrinter* g_printer = nullptr;

void releasePrinter()
{
    delete g_printer;
    g_printer = nullptr;
}

QString defaultPdfName()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("report.pdf"));
}

void showFileDialog(QFileDialog::AcceptMode mode)
{
    FileDialogParams& p = CmnDlgParams;
    const QString folder = p.InitDir.isEmpty() ? g_lastFolder : p.InitDir;
    FileDialog dialog(p.hWndOwner, p.DialogTitle, folder);
    dialog.setObjectName(mode == QFileDialog::AcceptOpen ? kOpenDialogName : kSaveDialogName);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, (p.Flags & kOfnOverwritePrompt) == 0);
    const QStringList filters = qtNameFilters(p.Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int shown = p.FilterIndex >= 1 && p.FilterIndex <= filters.size() ? p.FilterIndex : 1;
        dialog.selectNameFilter(filters[shown - 1]);
    }

    const bool confirmed = ModalRunner::instance().run(dialog) == QDialog::Accepted;
    const QStringList chosen = dialog.selectedFiles();
    if (!confirmed || chosen.isEmpty() || chosen.front().isEmpty()) {
        p.FileName.clear();
        return;
    }
    p.FileName = StripNulls(chosen.front());
    p.FileTitle = QFileInfo(p.FileName).fileName();
    if (const auto index = filters.indexOf(dialog.selectedNameFilter()); index >= 0)
        p.FilterIndex = int(index) + 1;
    g_lastFolder = QFileInfo(p.FileName).absolutePath();
}

constexpr char kNotPrinted[] = "The report could not be printed.";

// What the program says of a report it could not print to a PDF file.
QString notPrintedTo(const QString& file, const QString& reason)
{
    return failureText(QStringLiteral("The report could not be printed to %1.").arg(QDir::toNativeSeparators(file)),
                       reason);
}

// Why the printer cannot take a job; empty when it can. A PDF file is
// refused for what its save would refuse at the name, before the report is
// rendered; a folder that takes no file the save itself reports.
QString printerProblem(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const QString file = printer.outputFileName();
        if (file.isEmpty())
            return QStringLiteral("No file name was given for the PDF document.");
        if (const QString refusal = saveRefusal(file); !refusal.isEmpty())
            return notPrintedTo(file, refusal);
        return {};
    }
    if (!printer.isValid() || printer.printerName().isEmpty())
        return QStringLiteral("No printer is available. Choose \"Print to File (PDF)\" to keep the report as a PDF document.");
    return {};
}

// Qt's print dialog, as its Print button accepts a PDF file, opens the file
// named to see that it can be written: a named pipe there would hold the
// program until another program read it, and a device's driver would run.
// So the button first refuses what a save refuses at that name, says why
// and keeps the dialog open for another name; only then do the dialog's own
// checks go on. Where the dialog is not built as this expects, it is left
// as it is.
void refuseUnsavableFileOnPrint(QPrintDialog& dialog)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!buttons || !fileName
        || !QObject::disconnect(buttons, SIGNAL(accepted()), &dialog, SLOT(_q_checkFields())))
        return;
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, fileName] {
        // The file field is enabled only while a PDF file is chosen.
        const QString file = fileName->text();
        if (fileName->isEnabled()) {
            if (const QString refusal = saveRefusal(file); !refusal.isEmpty()) {
                msgBox(&dialog, notPrintedTo(file, refusal), MsgButtons::Ok, MsgIcon::Exclamation);
                return;
            }
        }
        QMetaObject::invokeMethod(&dialog, "_q_checkFields");
    });
}

// What a PDF writer leaves at the start and the end of a whole document.
bool isWholePdf(const QByteArray& bytes)
{
    return bytes.startsWith("%PDF-") && bytes.right(16).trimmed().endsWith("%%EOF");
}

// The PDF document the job prints, printed by the printer itself with all
// that was chosen for it, into a file in memory; no bytes where the job
// failed or left no whole document, with the reason where the system gave
// one. The printer keeps the file name chosen.
FileRead printedPdf(QPrinter& printer, const PrintJob& print)
{
    const FileInMemory memory;
    if (!memory)
        return {false, {}, memory.error()};
    const QString chosen = printer.outputFileName();
    printer.setOutputFileName(memory.path());
    const auto keepChosen = qScopeGuard([&] { printer.setOutputFileName(chosen); });
    if (!print(printer))
        return {};
    FileRead pdf = memory.read();
    if (pdf && !isWholePdf(pdf.bytes))
        return {};
    return pdf;
}

// A PDF file is saved as every file is: only a whole document replaces the
// file named, and a full disk or a failure on the way leaves the old file
// whole and says why.
bool printedToFile(QPrinter& printer, const PrintJob& print)
{
    const QString file = printer.outputFileName();
    const FileRead pdf = printedPdf(printer, print);
    if (!pdf) {
        msgBox(pdf.error.isEmpty() ? QString::fromLatin1(kNotPrinted) : notPrintedTo(file, pdf.error),
               MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    if (const SaveOutcome saved = saveFileSafely(file, pdf.bytes); !saved) {
        msgBox(notPrintedTo(file, saved.error), MsgButtons::Ok, MsgIcon::Critical);
        return false;
    }
    return true;
}

} // namespace

void InitCommonDialogs(QWidget* owner)
{
    CustomColors.fill(kInitialCustomColor);
    CmnDlgParams.hWndOwner = owner;
}

void ShowOpenDialog()
{
    showFileDialog(QFileDialog::AcceptOpen);
}

void ShowSaveDialog()
{
    showFileDialog(QFileDialog::AcceptSave);
}

QString StripNulls(const QString& s)
{
    const auto nul = s.indexOf(QChar(u'\0'));
    return nul < 0 ? s : s.left(nul);
}

int ShowColorDialog()
{
    QColorDialog dialog(CmnDlgParams.hWndOwner);
    dialog.setObjectName(kColorDialogName);
    // Qt keeps one set of custom colours for the whole program; the editor's own
    // set goes in before every dialog and comes back from a confirmed one.
    for (int i = 0; i < kCustomColorCount; ++i)
        QColorDialog::setCustomColor(i, colorFromValue(CustomColors[i]));
    if (ModalRunner::instance().run(dialog) != QDialog::Accepted)
        return -1;
    for (int i = 0; i < kCustomColorCount; ++i) {
        const QColor shown = QColorDialog::customColor(i);
        if (shown.rgb() != colorFromValue(CustomColors[i]).rgb())
            CustomColors[i] = std::uint32_t(colorValue(shown));
    }
    return colorValue(dialog.currentColor());
}

bool ShowFontDialog()
{
    FontDialog dialog(CmnDlgParams.hWndOwner);
    dialog.setObjectName(kFontDialogName);
    FontDialog::Choice request;
    request.family = SelectedFont.FontName;
    request.pointSize = SelectedFont.FontSize;
    request.weight = SelectedFont.Bold ? 700 : 400;
    request.italic = SelectedFont.Italic;
    request.underline = SelectedFont.Underline;
    request.strikeOut = SelectedFont.StrikeOut;
    request.color = colorFromValue(std::uint32_t(SelectedFont.FontColor));
    dialog.setChoice(request);

    if (ModalRunner::instance().run(dialog) != QDialog::Accepted)
        return false;
    const std::optional<FontDialog::Choice> answer = dialog.choice();
    if (!answer)
        return false;
    // The size passes in tenths of a point and comes back in whole points.
    const int tenths = qRound(answer->pointSize * 10);
    SelectedFont.FontName = answer->family;
    SelectedFont.FontSize = int(roundHalfEven(tenths / 10.0));
    SelectedFont.Bold = answer->weight == 700;
    SelectedFont.Italic = answer->italic;
    SelectedFont.Underline = answer->underline;
    SelectedFont.StrikeOut = answer->strikeOut;
    SelectedFont.FontColor = colorValue(answer->color);
    return true;
}

int ShowPageSetupDialog()
{
    // The dialog works on a printer of its own: nothing chosen in it reaches
    // the current printer.
    const QPrinter& current = currentPrinter();
    QPrinter scratch(QPrinter::HighResolution);
    if (current.outputFormat() == QPrinter::NativeFormat)
        scratch.setPrinterName(current.printerName());
    else
        scratch.setOutputFormat(QPrinter::PdfFormat);
    scratch.setPageLayout(current.pageLayout());
    QPageSetupDialog dialog(&scratch, CmnDlgParams.hWndOwner);
    dialog.setObjectName(kPageSetupDialogName);
    return ModalRunner::instance().run(dialog) == QDialog::Accepted ? 0 : -1;
}

bool ShowPrintDialog(const PrintJob& print)
{
    QPrinter& printer = currentPrinter();
    QPrintDialog dialog(&printer, CmnDlgParams.hWndOwner);
    dialog.setObjectName(kPrintDialogName);
    // What is printed is the editor's selection, or all of it: no page ranges.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize
                      | QAbstractPrintDialog::PrintCollateCopies);
    refuseUnsavableFileOnPrint(dialog);
    if (ModalRunner::instance().run(dialog) != QDialog::Accepted)
        return false;
    if (const QString problem = printerProblem(printer); !problem.isEmpty()) {
        msgBox(problem, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return printedToFile(printer, print);
    if (!print(printer)) {
        msgBox(QString::fromLatin1(kNotPrinted), MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    return true;
}

QPrinter& currentPrinter()
{
    if (!g_printer) {
        g_printer = new QPrinter(QPrinter::HighResolution);
        if (QPrinterInfo::availablePrinterNames().isEmpty() || g_printer->printerName().isEmpty()) {
            g_printer->setOutputFormat(QPrinter::PdfFormat);
            g_printer->setOutputFileName(defaultPdfName());
        }
        // Gone before the application's print support is.
        qAddPostRoutine(releasePrinter);
    }
    return *g_printer;
}

bool printText(QPrinter& printer, const QTextDocument& document, int from, int to)
{
    const std::unique_ptr<QTextDocument> part(document.clone());
    const int end = part->characterCount() - 1;
    from = std::clamp(from, 0, end);
    to = std::clamp(to, from, end);
    if (from < to) {
        QTextCursor cursor(part.get());
        cursor.setPosition(to);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.setPosition(0);
        cursor.setPosition(from, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    part->print(&printer);
    return printer.printerState() != QPrinter::Error && printer.printerState() != QPrinter::Aborted;
}

QStringList qtNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString windowsPatterns = parts[i + 1].trimmed();
        QStringList patterns;
        for (const QString& pattern : windowsPatterns.split(u';', Qt::SkipEmptyParts))
            patterns << (pattern.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : pattern.trimmed());
        // A description that shows its patterns shows them as they work here.
        const QString shown = u'(' + windowsPatterns + u')';
        if (description.endsWith(shown))
            description = description.chopped(shown.size()).trimmed();
        filters << description + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters;
}

QColor colorFromValue(std::uint32_t value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

std::int32_t colorValue(const QColor& color)
{
    const QRgb rgb = color.rgb();
    return std::int32_t(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

} // namespace pellidor
