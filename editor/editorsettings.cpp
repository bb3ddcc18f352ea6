// The report editor's settings store and the readers of its stored texts.
#include "editorsettings.h"

#include <cmath>

namespace pellidor::editorsettings {

namespace {

// Each call opens the store afresh under the organisation and application names; nothing is held
// open between reads and writes.
QSettings store()
{
    return QSettings(QString::fromLatin1(kOrganisation), QString::fromLatin1(kApplication));
}

// Keys are grouped as "section/key", so the font size lives at "Settings/FontSize".
QString sectionKey(const QString& section, const QString& key)
{
    return section + u'/' + key;
}

} // namespace

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue)
{
    const QVariant value = store().value(sectionKey(section, key));
    // A missing key gives an invalid variant, and only then the default; any stored text is
    // returned as it is.
    return value.isValid() ? value.toString() : defaultValue;
}

void SaveSetting(const QString& section, const QString& key, const QString& value)
{
    store().setValue(sectionKey(section, key), value);
}

// Example: for " -3.5e2kg" the blanks are skipped, the scan starts at the sign, takes "-3.5e2" and
// stops at "k", giving -350.
std::optional<double> leadingNumber(const QString& text)
{
    int i = 0;
    const int n = static_cast<int>(text.size());
    auto isDigit = [&](int at) { return at < n && text[at] >= u'0' && text[at] <= u'9'; };
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const int start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    int digits = 0;
    for (; isDigit(i); ++i)
        ++digits;
    if (i < n && text[i] == u'.')
        for (++i; isDigit(i); ++i)
            ++digits;
    // A sign or point with no digit, as in "-.", is no number.
    if (digits == 0)
        return std::nullopt;
    int end = i;
    // An exponent counts only when a digit follows its sign, so "12e+" reads as 12.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        int j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        if (isDigit(j)) {
            while (isDigit(j))
                ++j;
            end = j;
        }
    }
    bool ok = false;
    const double value = text.mid(start, end - start).toDouble(&ok);
    // An overflowing text such as "1e999" gives infinity and is refused.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<bool> booleanValue(const QString& text)
{
    const QString trimmed = text.trimmed();
    // The words are tried before numbers, so " TRUE " is true, "0.0" is false and "2" is true; any
    // other text gives none.
    if (trimmed.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (ok)
        return value != 0;
    return std::nullopt;
}

double number(const QString& key, double defaultValue)
{
    return storedNumber(key, defaultValue).value_or(defaultValue);
}

std::optional<double> storedNumber(const QString& key, double defaultValue)
{
    const QVariant stored = store().value(sectionKey(QString::fromLatin1(kSection), key));
    // A missing key gives the default, but a stored text without a leading number gives none:
    // number() turns that into the default, while storedFontFace takes it as an unsound size.
    return stored.isValid() ? leadingNumber(stored.toString()) : defaultValue;
}

bool boolean(const QString& key, bool defaultValue)
{
    // A missing key reads as empty text, which booleanValue rejects, so the default holds.
    const QString stored = GetSetting(QString::fromLatin1(kSection), key);
    return booleanValue(stored).value_or(defaultValue);
}

QString text(const QString& key, const QString& defaultValue)
{
    return GetSetting(QString::fromLatin1(kSection), key, defaultValue);
}

void save(const QString& key, const QString& value)
{
    SaveSetting(QString::fromLatin1(kSection), key, value);
}

void save(const QString& key, bool value)
{
    // Stored as "True" or "False", which booleanValue reads back.
    save(key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

void save(const QString& key, long long value)
{
    save(key, QString::number(value));
}

FontFace soundFontFace(const QString& name, std::optional<double> size,
                       const std::function<bool(const QString&)>& installed)
{
    // The default face passes without asking installed; any other face must be non-blank and
    // installed.
    const bool soundName = name == QLatin1String(kDefaultFontName) || (!name.trimmed().isEmpty() && installed(name));
    const bool soundSize = size && *size >= kSmallestFontSize && *size <= kLargestFontSize;
    // One unsound part gives both the default face and the default size; a stored face is never
    // paired with a default size.
    if (!soundName || !soundSize)
        return {QString::fromLatin1(kDefaultFontName), kDefaultFontSize};
    return {name, *size};
}

FontFace storedFontFace(const std::function<bool(const QString&)>& installed)
{
    // Missing keys give the default face and 9, which pass.
    return soundFontFace(text(QStringLiteral("Fontname"), QString::fromLatin1(kDefaultFontName)),
                         storedNumber(QStringLiteral("FontSize"), kDefaultFontSize), installed);
}

} // namespace pellidor::editorsettings
