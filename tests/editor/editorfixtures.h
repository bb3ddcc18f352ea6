// Shared pieces of the editor tests: a settings store of the test's own,
// keys sent to a widget, and the text of a box as the editor counts it.
#pragma once

#include "richtextbox.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace pellidor::testsupport {

// Points the per-user settings at a fresh folder for the life of the object.
class TemporarySettings {
public:
    TemporarySettings()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder_.path());
    }
    const QTemporaryDir& folder() const { return folder_; }

private:
    QTemporaryDir folder_;
};

// A key press and release with the text it types.
inline void key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                const QString& text = {})
{
    QTest::sendKeyEvent(QTest::Press, widget, key, text, modifiers);
    QTest::sendKeyEvent(QTest::Release, widget, key, text, modifiers);
}

// Types Latin text key by key.
inline void type(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        const bool upper = ch.isUpper();
        const Qt::Key k = ch == u' ' ? Qt::Key_Space : Qt::Key(ch.toUpper().unicode());
        key(widget, k, upper ? Qt::ShiftModifier : Qt::NoModifier, QString(ch));
    }
}

} // namespace pellidor::testsupport
