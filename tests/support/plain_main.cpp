// Test entry for code without windows: numbers shown as on a Russian system,
// and the C library's locale taken from the environment as the program's
// window toolkit takes it.
#include "numtext.h"

#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    testing::InitGoogleTest(&argc, argv);
    pellidor::setDecimalSeparator(',');
    return RUN_ALL_TESTS();
}
