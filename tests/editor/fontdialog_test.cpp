// The editor's font dialog in the program's language: its labels, buttons,
// colours and styles, a sample with Cyrillic letters, and a size box that
// shows a half-point size whole with the regional decimal separator.
#include "dialog_answers.h"
#include "fontdialog.h"
#include "numtext.h"
#include "regional.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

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
