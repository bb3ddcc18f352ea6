// Test entry for code without windows: numbers shown as on a Russian system.
#include "numtext.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    pellidor::setDecimalSeparator(',');
    return RUN_ALL_TESTS();
}
