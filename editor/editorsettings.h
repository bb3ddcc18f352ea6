// The report editor's per-user settings store: one store for the window's
// settings and the find histories, values kept as text.
#pragma once

#include <QSettings>
#include <QString>

#include <functional>
#include <optional>

namespace pellidor::editorsettings {

// Organisation and application of the store.
inline constexpr char kOrganisation[] = "Wendrox Software";
inline constexpr char kApplication[] = "Norvex_calculation";
// The section of the window's settings.
inline constexpr char kSection[] = "Settings";

// The stored text of a key; the default when the key is missing.
QString GetSetting(const QString& section, const QString& key, const QString& defaultValue = {});
void SaveSetting(const QString& section, const QString& key, const QString& value);

// The number with which a text begins (blanks, sign, digits, a point and
// decimals, an exponent); none when it does not begin with one.
std::optional<double> leadingNumber(const QString& text);
// "True" and "False" (any letter case), or a number (not 0 is True).
std::optional<bool> booleanValue(const QString& text);

// Values of the "Settings" section; a missing value, or one that is not a
// number or Boolean, gives the default.
double number(const QString& key, double defaultValue);
// The same number, but none where a stored text does not begin with one.
std::optional<double> storedNumber(const QString& key, double defaultValue);
bool boolean(const QString& key, bool defaultValue);
QString text(const QString& key, const QString& defaultValue);
void save(const QString& key, const QString& value);
void save(const QString& key, bool value);
void save(const QString& key, long long value);

// The editor's font: its face and size in points.
struct FontFace {
    QString name;
    double size = 0;
};
inline constexpr char kDefaultFontName[] = "Lucida Console";
inline constexpr double kDefaultFontSize = 9;
// The sizes the editor's font may have, in points, as its font dialog takes them.
inline constexpr double kSmallestFontSize = 1;
inline constexpr double kLargestFontSize = 1638;

// The stored face and size where both are sound: a face that is installed
// (or the default face, which the text box stands in for), and a size the
// font dialog takes. Else the default font, as a damaged window placement opens
// the default window: a huge size draws every letter as a box, an empty face
// gives whatever face the desktop picks.
FontFace soundFontFace(const QString& name, std::optional<double> size,
                       const std::function<bool(const QString&)>& installed);
// The stored "Fontname" and "FontSize" read that way.
FontFace storedFontFace(const std::function<bool(const QString&)>& installed);

} // namespace pellidor::editorsettings
