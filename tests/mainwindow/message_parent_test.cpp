// Real message boxes over real modal windows, run inside the application's
// event loop: closing a box never ends the program, also when no window of
// the program is active.
#include "frmdatamanager.h"
#include "mainwindow.h"
#include "messages.h"
#include "testfolders.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace pellidor;

namespace {

// Runs modal windows for real but answers the file dialogs with "cancelled".
class CancellingFileDialogs final : public ModalRunner {
public:
    CancellingFileDialogs() { ModalRunner::install(this); }
    ~CancellingFileDialogs() override { ModalRunner::install(nullptr); }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
};

// Runs `step` once the event loop of the window shown next is running.
void later(std::function<void()> step)
{
    QTimer::singleShot(50, qApp, std::move(step));
}

// What the scripted user met.
struct Seen {
    QString boxText;
    QString boxParent; // objectName of the box's parent
    bool managerStillOpenAfterTheBox = false;
    int lastWindowClosed = 0;
};

// Main window shown; "Профильный прокат..." hides it and opens the manager;
// `command` is pressed there with no active window; OK on the box it shows;
// then the manager is closed and the application's loop ended.
Seen closeTheBoxOf(const char* command)
{
    CancellingFileDialogs runner;
    frmMain window(testCatalogueFolder());
    window.show();
    Seen seen;
    const auto counter = QObject::connect(qApp, &QGuiApplication::lastWindowClosed,
                                          [&] { ++seen.lastWindowClosed; });
    later([&] {
        later([&] {
            const QPointer<frmDataManager> manager =
                qobject_cast<frmDataManager*>(QApplication::activeModalWidget());
            if (!manager)
                return QApplication::exit(1); // ends every loop: the test goes on
            later([&, manager] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return QApplication::exit(1);
                seen.boxText = box->text();
                seen.boxParent = box->parentWidget() ? box->parentWidget()->objectName() : QString();
                later([&, manager] {
                    seen.managerStillOpenAfterTheBox = manager && QApplication::activeModalWidget() == manager;
                    if (manager)
                        manager->reject();
                });
                box->button(QMessageBox::Ok)->click();
            });
            QApplication::setActiveWindow(nullptr);
            manager->findChild<QPushButton*>(command)->click();
        });
        window.findChild<QAction*>("mnuProfile")->trigger();
        QApplication::exit(0);
    });
    // A script that went wrong ends every loop instead of hanging the test.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QApplication::exit(2); });
    watchdog.start(10000);
    QApplication::exec();
    QObject::disconnect(counter);
    return seen;
}

} // namespace

TEST(MessageParent, ClosingTheManagersBoxKeepsTheProgramRunning)
{
    for (const char* command : {"cmdForv", "cmdLoadDB"}) {
        const Seen seen = closeTheBoxOf(command);
        SCOPED_TRACE(command);
        EXPECT_FALSE(seen.boxText.isEmpty());
        EXPECT_EQ(seen.boxParent, "frmDataManager");
        EXPECT_TRUE(seen.managerStillOpenAfterTheBox);
        EXPECT_EQ(seen.lastWindowClosed, 0);
    }
}
