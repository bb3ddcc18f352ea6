// The separators of number texts from the desktop's regional settings.
#include "regional.h"

#include "numtext.h"

#include <QLocale>

namespace pellidor {

void useRegionalNumberFormat(const QLocale& locale)
{
    // A separator outside Latin-1 cannot stand in a one-byte slot: the
    // program then writes the point.
    const QString decimal = locale.decimalPoint();
    const char separator = decimal.size() == 1 ? decimal.at(0).toLatin1() : '\0';
    setDecimalSeparator(separator != '\0' ? separator : '.');
    setGroupSeparator(locale.groupSeparator().toStdString());
}

QString numberText(double value)
{
    return QString::fromStdString(formatNumber(value));
}

} // namespace pellidor
