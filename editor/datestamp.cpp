// The date-stamp window and the eight date and time forms it offers.
#include "datestamp.h"

#include "controls.h"
#include "messages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace pellidor {

namespace {

// Appended after every inserted stamp, so each stamp ends its own line.
const QString kLineBreak = QStringLiteral("\r\n");

// The text between a format's first field and the next field, quotes
// removed: the separator the locale writes between its fields.
QString separatorAfterFirstField(const QString& format, const QString& fieldLetters,
                                 const QString& fallback)
{
    // It skips to the first field letter, passes that letter's run, then gathers characters up to
    // the next unquoted field letter, dropping the quote marks. For "dd.MM.yyyy" and "dMy" it
    // skips "dd" and gathers "." before 'M'. For "yyyyMMdd" nothing lies between the runs, so the
    // fallback is returned.
    const auto isField = [&](QChar c) { return fieldLetters.contains(c); };
    qsizetype i = 0;
    while (i < format.size() && !isField(format[i]))
        ++i;
    // A format with no field letter at all gives the fallback.
    if (i == format.size())
        return fallback;
    const QChar field = format[i];
    while (i < format.size() && format[i] == field)
        ++i;
    QString separator;
    bool quoted = false;
    for (; i < format.size(); ++i) {
        const QChar c = format[i];
        // Quote marks only switch quoting and are never part of the separator. Field letters
        // inside quotes are kept as separator text.
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (!quoted && isField(c))
            break;
        separator += c;
    }
    return separator.isEmpty() ? fallback : separator;
}

// A time format without its time-zone field: the stamp shows the clock alone.
QString withoutTimeZone(const QString& format)
{
    // Each unquoted 't' is dropped together with the blanks written before it, so "h:mm:ss AP t"
    // becomes "h:mm:ss AP". Quote marks are copied through, so the result is still a valid format,
    // and a quoted 't' stays.
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t')) {
            while (result.endsWith(QLatin1Char(' ')))
                result.chop(1);
            continue;
        }
        result += c;
    }
    return result.trimmed();
}

// Zero-pads to two digits: 7 becomes "07".
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Zero-pads to four digits: 999 becomes "0999".
QString fourDigits(int n)
{
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

// The fields a form is built from, read once from the clock.
struct StampParts {
    QDate date;
    QTime time;
    QString dateSep;
    QString timeSep;
    // A reference: the parts must not outlive the locale they were built from, which partsOf's
    // callers keep in scope for the single call.
    const QLocale& locale;

    QString d() const { return QString::number(date.day()); }
    QString dd() const { return twoDigits(date.day()); }
    QString mm() const { return twoDigits(date.month()); }
    // Only the last two digits of the year are used: 2005 gives "05".
    QString yy() const { return twoDigits(date.year() % 100); }
    QString yyyy() const { return fourDigits(date.year()); }
    // The caller passes the hours already formatted, so forms 5 and 6 differ only in padding:
    // 9:05:03 gives "09:05:03" and "9:05:03" with ":".
    QString clock(const QString& hours) const
    {
        return hours + timeSep + twoDigits(time.minute()) + timeSep + twoDigits(time.second());
    }
};

QString longDate(const StampParts& p)
{
    // Day and month names come from the locale, but the order, the comma and the blanks are fixed:
    // weekday, day, month, four-digit year.
    return p.locale.standaloneDayName(p.date.dayOfWeek(), QLocale::LongFormat) +
           QStringLiteral(", ") + p.d() + QLatin1Char(' ') +
           p.locale.monthName(p.date.month(), QLocale::LongFormat) + QLatin1Char(' ') + p.yyyy();
}

// The locale's short date, a blank and its long time.
QString defaultDateTime(const StampParts& p)
{
    // The zone is removed from the long time format but not from the short date.
    return p.locale.toString(p.date, QLocale::ShortFormat) + QLatin1Char(' ') +
           p.locale.toString(p.time, withoutTimeZone(p.locale.timeFormat(QLocale::LongFormat)));
}

using FormText = QString (*)(const StampParts&);

// Inserted texts by form; the list shows the same but for forms 5 and 7.
const std::array<FormText, kDateStampFormCount> kForms{
    [](const StampParts& p) { return p.dd() + p.dateSep + p.mm() + p.dateSep + p.yy(); },
    [](const StampParts& p) { return p.d() + p.dateSep + p.mm() + p.dateSep + p.yy(); },
    [](const StampParts& p) { return p.dd() + p.dateSep + p.mm() + p.dateSep + p.yyyy(); },
    [](const StampParts& p) {
        // This form always uses hyphens, whatever the locale's date separator.
        return p.yyyy() + QLatin1Char('-') + p.mm() + QLatin1Char('-') + p.dd();
    },
    longDate,
    [](const StampParts& p) { return p.clock(twoDigits(p.time.hour())); },
    [](const StampParts& p) { return p.clock(QString::number(p.time.hour())); },
    [](const StampParts& p) { return defaultDateTime(p).trimmed(); },
};

StampParts partsOf(const QDateTime& now, const QLocale& locale)
{
    // The separators are read from the locale on every call, not stored.
    return {now.date(), now.time(), dateSeparator(locale), timeSeparator(locale), locale};
}

} // namespace

DateStampClock systemClock()
{
    // Each call of the returned clock reads the current local time.
    return [] { return QDateTime::currentDateTime(); };
}

QString dateSeparator(const QLocale& locale)
{
    return separatorAfterFirstField(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("dMy"),
                                    QStringLiteral("/"));
}

QString timeSeparator(const QLocale& locale)
{
    return separatorAfterFirstField(locale.timeFormat(QLocale::ShortFormat), QStringLiteral("hHms"),
                                    QStringLiteral(":"));
}

QString dateStampText(int form, const QDateTime& now, const QLocale& locale)
{
    // A form outside 0..7 gives an empty text, which dateStampSample passes on unchanged.
    if (form < 0 || form >= kDateStampFormCount)
        return {};
    return kForms[form](partsOf(now, locale));
}

QString dateStampSample(int form, const QDateTime& now, const QLocale& locale)
{
    switch (form) {
    case 5:
        // Only the list shows the 24-hour label; the inserted text has none.
        return dateStampText(form, now, locale) + QStringLiteral("-(24 hr)");
    case 7:
        // The list shows form 7 untrimmed, while the inserted text is trimmed.
        return defaultDateTime(partsOf(now, locale));
    default:
        return dateStampText(form, now, locale);
    }
}

void frmDate::showDate(const DateStampTarget& target, DateStampClock clock)
{
    // The window lives on the stack only while the modal run lasts.
    frmDate window(target, std::move(clock));
    ModalRunner::instance().run(window);
}

frmDate::frmDate(DateStampTarget target, DateStampClock clock)
    : QDialog(target.owner), target_(std::move(target)), clock_(std::move(clock))
{
    setObjectName("frmDate");
    setWindowTitle(QStringLiteral("Date Options"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName("cmdOK");
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName("cmdCancel");
    for (QPushButton* button : {cmdOK, cmdCancel}) {
        // With auto-default off, focus landing on a button does not make Enter press it.
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(List1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Tab moves from the list to Cancel and then to OK.
    setTabOrder(List1, cmdCancel);
    setTabOrder(cmdCancel, cmdOK);

    controls::on(cmdOK, [this] { cmdOK_Click(); });
    controls::on(cmdCancel, [this] { cmdCancel_Click(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });

    // Called last, once the list and the buttons exist.
    Form_Load();
}

void frmDate::keyPressEvent(QKeyEvent* event)
{
    if (!controls::takeDialogKeys(event))
        QDialog::keyPressEvent(event);
}

void frmDate::Form_Load()
{
    QPalette palette = List1->palette();
    palette.setColor(QPalette::Base, target_.backColor);
    List1->setPalette(palette);

    // The clock is read once, so all eight samples show the same instant.
    const QDateTime now = clock_();
    const QLocale locale;
    for (int form = 0; form < kDateStampFormCount; ++form)
        List1->addItem(dateStampSample(form, now, locale));
    // In single-selection mode, making the row current also selects it, so OK works without a
    // click.
    List1->setCurrentRow(0);
    List1->setFocus();
}

// The stamp is read from the clock again now, so a window left open over
// midnight stamps the new date.
void frmDate::cmdOK_Click()
{
    const QListWidgetItem* chosen = List1->currentItem();
    // A deselected row or an empty insertText inserts nothing, yet the window still closes as
    // accepted.
    if (chosen && chosen->isSelected() && target_.insertText) {
        const int form = List1->row(chosen);
        target_.insertText(dateStampText(form, clock_(), QLocale()) + kLineBreak);
    }
    accept();
}

void frmDate::cmdCancel_Click()
{
    reject();
}

void frmDate::List1_DblClick()
{
    // A double-click makes the clicked item current first, so that item is the one OK inserts.
    cmdOK_Click();
}

} // namespace pellidor
