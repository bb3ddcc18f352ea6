// Control handlers run for changes made from code as for the user's.
#include "controls.h"
#include "runerror.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace pellidor;

TEST(Controls, CodeChangesRunTheBoundHandler)
{
    QLineEdit edit;
    QCheckBox check;
    QComboBox combo;
    combo.addItems({"4", "6", "8"});
    int edits = 0, clicks = 0, selections = 0;
    controls::on(&edit, [&] { ++edits; });
    controls::on(&check, [&] { ++clicks; });
    controls::on(&combo, [&] { ++selections; });

    controls::setText(&edit, "12");
    controls::setText(&edit, "12"); // unchanged: no change event
    controls::setChecked(&check, true);
    controls::setChecked(&check, true);
    controls::select(&combo, 1);
    controls::select(&combo, 1); // re-selecting runs the handler again
    controls::selectText(&combo, "8");

    EXPECT_EQ(edits, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(selections, 3);
    EXPECT_EQ(combo.currentIndex(), 2);
}

TEST(Controls, ShowingAValueRunsNoHandler)
{
    QLineEdit edit;
    QCheckBox check;
    QComboBox combo;
    combo.addItems({"4", "6", "8"});
    int handled = 0;
    controls::on(&edit, [&] { ++handled; });
    controls::on(&check, [&] { ++handled; });
    controls::on(&combo, [&] { ++handled; });

    controls::showText(&edit, "12");
    controls::showChecked(&check, true);
    controls::showSelected(&combo, "6");

    EXPECT_EQ(handled, 0);
    EXPECT_EQ(edit.text(), "12");
    EXPECT_TRUE(check.isChecked());
    EXPECT_EQ(combo.currentIndex(), 1);
}

TEST(Controls, SelectingAMissingTextIsARunTimeError)
{
    QComboBox combo;
    combo.addItems({"a"});
    EXPECT_THROW(controls::selectText(&combo, "b"), RunError);
    EXPECT_THROW(controls::showSelected(&combo, "b"), RunError);
    EXPECT_THROW(controls::select(&combo, 3), RunError);
    EXPECT_EQ(combo.currentIndex(), 0);
}

TEST(Controls, AnExclusiveGroupCanBeLeftWithNothingChecked)
{
    QRadioButton a, b;
    QButtonGroup group;
    group.addButton(&a);
    group.addButton(&b);
    int clicks = 0;
    controls::on(&a, [&] { ++clicks; });
    controls::setChecked(&a, true);
    controls::uncheckAll({&a, &b});
    EXPECT_FALSE(a.isChecked());
    EXPECT_FALSE(b.isChecked());
    EXPECT_EQ(clicks, 1);
    controls::setChecked(&b, true);
    EXPECT_TRUE(b.isChecked());
    EXPECT_TRUE(group.exclusive());
}
