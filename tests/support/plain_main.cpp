// Test entry for code without windows: numbers shown as on a Russian system,
// the C library's locale taken from the environment as the program's window
// toolkit takes it, and at the end the cases skipped, with why (skiplist.h).
#include "numtext.h"
#include "skiplist.h"

#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    testing::InitGoogleTest(&argc, argv);
    pellidor::setDecimalSeparator(',');
    return pellidor::test::runAllTestsListingSkips(argv[0]);
}
