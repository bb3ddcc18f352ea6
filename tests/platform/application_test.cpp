// Qt's own texts in the user's language, and the program's end with its main
// window alone.
#include "application.h"
#include "messages.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace pellidor;

namespace {

QString cancelText()
{
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    return buttons.button(QDialogButtonBox::Cancel)->text();
}

} // namespace

TEST(QtTranslations, RussianDesktopGetsRussianButtons)
{
    {
        const QtTranslations russian(QLocale(QLocale::Russian, QLocale::Russia));
        EXPECT_TRUE(russian.loaded().contains("qtbase")) << "qt6-translations-l10n installed?";
        EXPECT_EQ(cancelText(), QStringLiteral("Отмена"));
    }
    EXPECT_EQ(cancelText(), "Cancel");
}

TEST(QtTranslations, WithoutACatalogueTheTextsStayEnglish)
{
    const QtTranslations none(QLocale::c());
    EXPECT_TRUE(none.loaded().isEmpty());
    EXPECT_EQ(cancelText(), "Cancel");
}

// The main window hidden (as while the catalogue manager is open), a window
// without a parent closes: the program goes on. Closing the main window ends it.
TEST(EndProgramWithMainWindow, OnlyTheMainWindowEndsTheProgram)
{
    QWidget main;
    endProgramWithMainWindow(main);
    main.show();
    bool ranAfterTheLastWindowClosed = false;
    QTimer::singleShot(0, qApp, [&] {
        main.hide();
        QDialog lone;
        lone.show();
        lone.close();
        QTimer::singleShot(50, qApp, [&] {
            ranAfterTheLastWindowClosed = true;
            main.show();
            main.close();
        });
    });
    QTimer::singleShot(10000, qApp, [] { QApplication::exit(2); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(ranAfterTheLastWindowClosed);
    EXPECT_EQ(Messages::boxParent(nullptr), &main);

    QApplication::setQuitOnLastWindowClosed(true);
    Messages::setMainWindow(nullptr);
}
