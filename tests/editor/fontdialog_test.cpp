// The editor's font dialog in the program's language: its labels, buttons,
// colours and styles, a sample with Cyrillic letters, and a size box that
// shows a half-point size whole with the regional decimal separator.
#include "dialog_answers.h"
#include "fontdialog.h"
#include "numtext.h"
#include "regional.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace pellidor;

namespace {

bool hasLatinLetter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.toLatin1() != 0 && c.isLetter(); });
}

bool hasCyrillicLetter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
}

// The number separators of a locale while it lives; the Russian ones after.
class RegionalSeparators {
public:
    explicit RegionalSeparators(const QLocale& locale) { useRegionalNumberFormat(locale); }
    ~RegionalSeparators() { useRegionalNumberFormat(QLocale(QLocale::Russian, QLocale::Russia)); }
};

// Every text of the dialog a user reads but the sample and the face names.
QStringList dialogTexts(const FontDialog& dialog)
{
    QStringList texts{dialog.windowTitle()};
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->objectName() != "lblSample")
            texts << label->text();
    for (const QGroupBox* box : dialog.findChildren<QGroupBox*>())
        texts << box->title();
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        texts << button->text();
    const QComboBox* colours = dialog.findChild<QComboBox*>("cboColor");
    for (int i = 0; i < colours->count(); ++i)
        texts << colours->itemText(i);
    const QListWidget* styles = dialog.findChild<QListWidget*>("lstFontStyle");
    for (int i = 0; i < styles->count(); ++i)
        texts << styles->item(i)->text();
    return texts;
}

} // namespace

TEST(FontDialogTexts, AreRussianAndTheSampleHasCyrillicLetters)
{
    FontDialog dialog;
    const QListWidget* faces = dialog.findChild<QListWidget*>("lstFont");
    FontDialog::Choice choice;
    choice.family = faces->count() > 0 ? faces->item(0)->text() : "No Such Face";
    choice.color = QColor(1, 2, 3); // not in the list: "another colour"
    dialog.setChoice(choice);
    const QStringList texts = dialogTexts(dialog);
    ASSERT_GE(texts.size(), 30);
    for (const QString& text : texts) {
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(hasLatinLetter(text)) << text.toStdString();
    }
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Отмена")));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Полужирный курсив")));
    EXPECT_TRUE(hasCyrillicLetter(dialog.findChild<QLabel*>("lblSample")->text()));
}

TEST(FontDialogSize, AHalfPointSizeIsShownWholeWithTheRegionalSeparator)
{
    const struct {
        QLocale locale;
        const char* shown;
    } cases[] = {
        {QLocale(QLocale::Russian, QLocale::Russia), "11,5"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "11.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const RegionalSeparators separators(c.locale);
        FontDialog dialog;
        FontDialog::Choice choice;
        choice.family = "DejaVu Sans";
        choice.pointSize = 11.5;
        dialog.setChoice(choice);
        const QComboBox* size = test::FontDialogControls(dialog).size;
        EXPECT_EQ(size->currentText(), c.shown);
        EXPECT_EQ(dialog.choice()->pointSize, 11.5);

        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QLineEdit* edit = size->lineEdit();
        edit->setCursorPosition(int(edit->text().size()));
        // With the caret at the end, the text's start is still in view.
        const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        EXPECT_GE(caret.center().x(), edit->fontMetrics().horizontalAdvance(edit->text()));
        EXPECT_LE(caret.center().x(), edit->width());
    }
}


namespace {

// Where the named controls are, and the dialog's size.
std::map<QString, QRect> controlPlaces(const QDialog& dialog)
{
    std::map<QString, QRect> places{{"dialog", dialog.rect()}};
    for (const char* name : {"txtFont", "lstFont", "lstFontStyle", "cboFontSize", "lblSample", "cboColor"}) {
        const QWidget* control = dialog.findChild<QWidget*>(name);
        places[name] = QRect(control->mapTo(&dialog, QPoint(0, 0)), control->size());
    }
    return places;
}

// The rectangle of the dark pixels of a picture; empty when it has none.
QRect inkOf(const QImage& image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

} // namespace

// A large size changes the sample, never the dialog: the lists, the boxes and
// the sample area keep their places and sizes, and the sample shows its whole
// text inside its area.
TEST(FontDialogLayout, StaysTheSameWhateverTheSize)
{
    FontDialog dialog;
    FontDialog::Choice choice;
    choice.family = "DejaVu Serif";
    choice.pointSize = 10;
    choice.weight = 700;
    choice.italic = true;
    choice.underline = true;
    choice.strikeOut = true;
    dialog.setChoice(choice);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const std::map<QString, QRect> places = controlPlaces(dialog);
    QLabel* sample = dialog.findChild<QLabel*>("lblSample");
    for (const char* size : {"10", "72", "1638", "1", "28"}) {
        SCOPED_TRACE(size);
        test::FontDialogControls(dialog).size->setEditText(size);
        QApplication::processEvents(); // the layout takes its requests
        EXPECT_EQ(controlPlaces(dialog), places);
        const QRect ink = inkOf(sample->grab().toImage());
        ASSERT_FALSE(ink.isEmpty()) << "the sample shows its text";
        EXPECT_TRUE(sample->rect().adjusted(1, 1, -1, -1).contains(ink))
            << "text cut at the sample's edge: " << ink.x() << "," << ink.y() << " " << ink.width() << "x"
            << ink.height() << " in " << sample->width() << "x" << sample->height();
    }
    // A large size fills the area's width, a small one stays small.
    test::FontDialogControls(dialog).size->setEditText("72");
    EXPECT_GT(inkOf(sample->grab().toImage()).width(), sample->width() / 2);
    test::FontDialogControls(dialog).size->setEditText("10");
    EXPECT_LT(inkOf(sample->grab().toImage()).width(), sample->width() / 2);
}
