// The regional number format of the user's desktop: the decimal and the
// digit-group separators that every number text of the program uses.
#pragma once

#include <QString>

class QLocale;

namespace pellidor {

// Takes the separators of the locale for all number texts (a Russian
// desktop: "," and a no-break space; an English one: "." and ",").
void useRegionalNumberFormat(const QLocale& locale);

// A number in the default text form (formatNumber) for a text box or label.
QString numberText(double value);

} // namespace pellidor
