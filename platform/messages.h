// The one way the windows show a message box, and the one way they show a
// modal window or a common file dialog. Tests install recording stand-ins so
// that nothing ever blocks.
#pragma once

#include "messagesink.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <string>
#include <vector>

class QDialog;
class QWidget;

namespace pellidor {

class Messages : public MessageSink {
public:
    // The service in use; a message-box service unless a test installed another.
    static Messages& instance();
    // Installs a replacement (not owned); nullptr restores the message boxes.
    static void install(Messages* replacement);

    // The program's main window: the parent of last resort of a box.
    static void setMainWindow(QWidget* window);
    // The window a box asked for by `asking` is shown over: the asking window
    // itself; without one the topmost modal window, the active window, the
    // main window, or else any visible window of the program. A box always
    // has a parent while the program has a window, so closing it never looks
    // like closing the program's last window.
    static QWidget* boxParent(QWidget* asking);

    // Messages of the engine and of code without a window of its own.
    using MessageSink::show;
    MsgAnswer show(const std::string& text, const std::string& title, MsgIcon icon,
                   MsgButtons buttons) final;
    // The box over `parent` (nullptr: over the window boxParent finds).
    virtual MsgAnswer showFor(QWidget* parent, const std::string& text, const std::string& title,
                              MsgIcon icon, MsgButtons buttons);

    // Qt-side shorthand: MsgBox(text, buttons, icon, title); an empty title
    // gives the application's title. With a parent: the window that asks.
    MsgAnswer box(const QString& text, MsgButtons buttons = MsgButtons::Ok,
                  MsgIcon icon = MsgIcon::None, const QString& title = {});
    MsgAnswer box(QWidget* parent, const QString& text, MsgButtons buttons = MsgButtons::Ok,
                  MsgIcon icon = MsgIcon::None, const QString& title = {});
};

// Shorthand for Messages::instance().box(...).
MsgAnswer msgBox(const QString& text, MsgButtons buttons = MsgButtons::Ok,
                 MsgIcon icon = MsgIcon::None, const QString& title = {});
MsgAnswer msgBox(QWidget* parent, const QString& text, MsgButtons buttons = MsgButtons::Ok,
                 MsgIcon icon = MsgIcon::None, const QString& title = {});

// A failure as the program's boxes tell it: what could not be done, then the
// reason on a line of its own; the first alone where there is no reason.
QString failureText(const QString& failure, const QString& reason);

// Records every message instead of showing it, and answers from a queue
// (or with the first button of the box when the queue is empty).
class RecordingMessages final : public Messages {
public:
    struct Shown {
        QString text;
        QString title;
        MsgIcon icon;
        MsgButtons buttons;
        QString parent; // objectName of the asking window; empty when none was given
    };

    RecordingMessages() { Messages::install(this); }
    ~RecordingMessages() override { Messages::install(nullptr); }

    MsgAnswer showFor(QWidget* parent, const std::string& text, const std::string& title,
                      MsgIcon icon, MsgButtons buttons) override;

    std::vector<Shown> shown;
    std::deque<MsgAnswer> answers;

    void clear() { shown.clear(); }
    const Shown& last() const { return shown.back(); }
    QStringList texts() const;
};

// Shows modal windows and the common file dialogs.
class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    static ModalRunner& instance();
    static void install(ModalRunner* replacement);

    // Shows the dialog modally; returns its result code.
    virtual int run(QDialog& dialog);
    // Open and save dialogs; an empty text when the user cancels.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter);
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter);
};

// For tests: each modal window is handed to a script that inspects it and
// gives the result code; file dialogs answer from queues.
class ScriptedModalRunner final : public ModalRunner {
public:
    ScriptedModalRunner() { ModalRunner::install(this); }
    ~ScriptedModalRunner() override { ModalRunner::install(nullptr); }

    int run(QDialog& dialog) override;
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override;
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override;

    // Called with each window; returns the window's result code. Without a
    // script the window is rejected (0).
    std::function<int(QDialog&)> script;
    std::vector<QString> shownWindows; // objectNames, in order
    std::deque<QString> openAnswers;
    std::deque<QString> saveAnswers;
};

} // namespace pellidor
