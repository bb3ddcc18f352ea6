// Message boxes, modal windows and file dialogs, and their recording stand-ins.
#include "messages.h"

#include "filedialog.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

#include <array>

namespace pellidor {

namespace {

// The message-box service in use when nothing else is installed; g_messages points either at it or
// at a test's replacement, which install swaps in and instance reads.
Messages g_messageBoxes;
Messages* g_messages = &g_messageBoxes;
// QPointer clears itself when the window is destroyed, so boxParent never hands back a deleted
// main window as a parent.
QPointer<QWidget> g_mainWindow;
// The modal runner works the same way: g_runner falls back to g_execRunner whenever install is
// given nullptr.
ModalRunner g_execRunner;
ModalRunner* g_runner = &g_execRunner;

// The answers a choice of buttons offers, in the order the box shows them. Only the first `count`
// entries of `answers` hold answers, and answers[0] becomes the default button.
struct ButtonSet {
    MsgButtons buttons;
    std::array<MsgAnswer, 3> answers;
    int count;
};

constexpr std::array kButtonSets{
    ButtonSet{MsgButtons::Ok, {MsgAnswer::Ok}, 1},
    ButtonSet{MsgButtons::OkCancel, {MsgAnswer::Ok, MsgAnswer::Cancel}, 2},
    ButtonSet{MsgButtons::AbortRetryIgnore, {MsgAnswer::Abort, MsgAnswer::Retry, MsgAnswer::Ignore}, 3},
    ButtonSet{MsgButtons::YesNoCancel, {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel}, 3},
    ButtonSet{MsgButtons::YesNo, {MsgAnswer::Yes, MsgAnswer::No}, 2},
    ButtonSet{MsgButtons::RetryCancel, {MsgAnswer::Retry, MsgAnswer::Cancel}, 2},
};

// A linear search over the table; a value that is not in it falls back to the first set, a box
// with Ok alone.
const ButtonSet& buttonSet(MsgButtons buttons)
{
    for (const auto& set : kButtonSets)
        if (set.buttons == buttons)
            return set;
    return kButtonSets.front();
}

QMessageBox::StandardButton standardButton(MsgAnswer answer)
{
    switch (answer) {
    case MsgAnswer::Ok: return QMessageBox::Ok;
    case MsgAnswer::Cancel: return QMessageBox::Cancel;
    case MsgAnswer::Abort: return QMessageBox::Abort;
    case MsgAnswer::Retry: return QMessageBox::Retry;
    case MsgAnswer::Ignore: return QMessageBox::Ignore;
    case MsgAnswer::Yes: return QMessageBox::Yes;
    case MsgAnswer::No: return QMessageBox::No;
    }
    // An answer outside the enum maps to Ok.
    return QMessageBox::Ok;
}

QMessageBox::Icon boxIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Message texts break lines with CR, LF or CR LF alike; a Qt label knows LF.
QString displayedText(const std::string& text)
{
    QString shown = QString::fromStdString(text);
    // The order matters: CR LF is replaced first, so "a\r\nb" keeps one break; replacing lone CR
    // first would turn it into "a\n\nb".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

} // namespace

Messages& Messages::instance()
{
    return *g_messages;
}

void Messages::install(Messages* replacement)
{
    g_messages = replacement ? replacement : &g_messageBoxes;
}

void Messages::setMainWindow(QWidget* window)
{
    g_mainWindow = window;
}

QWidget* Messages::boxParent(QWidget* asking)
{
    if (asking)
        return asking;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    if (g_mainWindow)
        return g_mainWindow;
    // The last resort is the first visible top-level window in Qt's list; nullptr comes back only
    // when no window of the program is showing.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            return window;
    return nullptr;
}

MsgAnswer Messages::show(const std::string& text, const std::string& title, MsgIcon icon,
                         MsgButtons buttons)
{
    return showFor(nullptr, text, title, icon, buttons);
}

MsgAnswer Messages::showFor(QWidget* parent, const std::string& text, const std::string& title,
                            MsgIcon icon, MsgButtons buttons)
{
    const ButtonSet& set = buttonSet(buttons);
    // The box starts with no buttons, so the loop below adds exactly the set's buttons.
    QMessageBox box(boxIcon(icon), QString::fromStdString(title), displayedText(text),
                    QMessageBox::NoButton, boxParent(parent));
    for (int i = 0; i < set.count; ++i)
        box.addButton(standardButton(set.answers[i]));
    box.setDefaultButton(standardButton(set.answers[0]));
    // The result is compared with each offered button. A value that matches none falls through to
    // the cancelling answer: for YesNoCancel (count 3) that is answers[2], Cancel; for YesNo it is
    // No; for Ok it is Ok.
    const int clicked = box.exec();
    for (int i = 0; i < set.count; ++i)
        if (clicked == standardButton(set.answers[i]))
            return set.answers[i];
    // Closed with Escape or the close box: the cancelling answer.
    return set.count > 1 ? set.answers[set.count - 1] : set.answers[0];
}

MsgAnswer Messages::box(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title)
{
    return box(nullptr, text, buttons, icon, title);
}

MsgAnswer Messages::box(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon,
                        const QString& title)
{
    // An empty title gives kApplicationTitle. Both texts become std::string, so the Qt shorthand
    // and the engine's show meet in the same showFor.
    const std::string boxTitle = title.isEmpty() ? kApplicationTitle : title.toStdString();
    return showFor(parent, text.toStdString(), boxTitle, icon, buttons);
}

MsgAnswer msgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title)
{
    return Messages::instance().box(text, buttons, icon, title);
}

MsgAnswer msgBox(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon,
                 const QString& title)
{
    return Messages::instance().box(parent, text, buttons, icon, title);
}

QString failureText(const QString& failure, const QString& reason)
{
    // The CR LF here is shown as one line break, because displayedText turns it into a single LF.
    // For example, ("Could not save", "Permission denied") gives two lines.
    return reason.isEmpty() ? failure : failure + QStringLiteral("\r\n") + reason;
}

MsgAnswer RecordingMessages::showFor(QWidget* parent, const std::string& text,
                                     const std::string& title, MsgIcon icon, MsgButtons buttons)
{
    // The box is recorded before it is answered; the parent's objectName is empty when no parent
    // was given.
    shown.push_back({QString::fromStdString(text), QString::fromStdString(title), icon, buttons,
                     parent ? parent->objectName() : QString()});
    // Queued answers are used up in order, one per box, whether or not they are among that box's
    // buttons.
    if (!answers.empty()) {
        const MsgAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // When the queue is empty, the box's default button answers: Ok for OkCancel, Abort for
    // AbortRetryIgnore, Yes for YesNo.
    return buttonSet(buttons).answers[0];
}

QStringList RecordingMessages::texts() const
{
    QStringList list;
    for (const auto& s : shown)
        list << s.text;
    return list;
}

ModalRunner& ModalRunner::instance()
{
    return *g_runner;
}

void ModalRunner::install(ModalRunner* replacement)
{
    g_runner = replacement ? replacement : &g_execRunner;
}

int ModalRunner::run(QDialog& dialog)
{
    return dialog.exec();
}

QString ModalRunner::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                  const QString& filter)
{
    FileDialog dialog(parent, caption, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A cancelled dialog, or one accepted with nothing selected, gives an empty string, which
    // callers take as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

QString ModalRunner::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                  const QString& filter)
{
    // The overwrite question is the caller's own.
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

int ScriptedModalRunner::run(QDialog& dialog)
{
    shownWindows.push_back(dialog.objectName());
    // Without a script the result is 0, QDialog::Rejected. setResult makes dialog.result() agree
    // with the value run returns, as if the window had really been shown.
    const int result = script ? script(dialog) : 0;
    dialog.setResult(result);
    return result;
}

// The caption, folder and filter are ignored; answers come from the queue in order, and an empty
// queue reads as a cancel.
QString ScriptedModalRunner::openFileName(QWidget*, const QString&, const QString&, const QString&)
{
    if (openAnswers.empty())
        return {};
    QString answer = openAnswers.front();
    openAnswers.pop_front();
    return answer;
}

// Works like openFileName, but from its own queue, so the open and save answers never mix.
QString ScriptedModalRunner::saveFileName(QWidget*, const QString&, const QString&, const QString&)
{
    if (saveAnswers.empty())
        return {};
    QString answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

} // namespace pellidor
