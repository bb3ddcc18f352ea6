// The texts of a list's items, in order, for comparing a whole list at once.
#pragma once

#include <QComboBox>
#include <QStringList>

namespace pellidor::testsupport {

inline QStringList items(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

} // namespace pellidor::testsupport
