// Edit > Datestamp: the date-stamp window over the editor; the stamp goes
// into the text through the undo recorder.
#include "datestamp.h"
#include "frmotchetmain.h"

namespace pellidor {

namespace {
DateStampClock g_clock;
} // namespace

DateStampClock dateStampClock()
{
    return g_clock ? g_clock : systemClock();
}

void setDateStampClock(DateStampClock clock)
{
    g_clock = std::move(clock);
}

void frmOtchetMain::showDateStampWindow()
{
    DateStampTarget target;
    target.owner = this;
    target.backColor = colourFromNumber(textBackColor());
    target.insertText = [this](const QString& text) { Undo->InsertText(text, true); };
    frmDate::showDate(target, dateStampClock());
}

} // namespace pellidor
