// Test entry for window tests: headless, Russian locale, every message box
// and modal window answered by the test instead of shown, and at the end the
// cases skipped, with why (skiplist.h).
#include "regional.h"
#include "skiplist.h"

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
    return pellidor::test::runAllTestsListingSkips(argv[0]);
}
