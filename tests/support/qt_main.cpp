// Test entry for window tests: headless, Russian locale, and every message box
// and modal window answered by the test instead of shown.
#include "regional.h"

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    pellidor::useRegionalNumberFormat(QLocale());
    return RUN_ALL_TESTS();
}
