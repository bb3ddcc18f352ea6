// How the program lives among the desktop's windows: Qt's own texts in the
// user's language, and the one window whose closing ends the program.
#pragma once

#include <QStringList>

#include <memory>
#include <vector>

class QLocale;
class QTranslator;
class QWidget;

namespace pellidor {

// Qt's own texts (message-box buttons, the file dialogs) in the language of
// the locale while the object lives; English where no translation is found.
class QtTranslations {
public:
    explicit QtTranslations(const QLocale& locale);
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // The translation catalogues found and installed ("qtbase", "qt").
    const QStringList& loaded() const { return loaded_; }

private:
    std::vector<std::unique_ptr<QTranslator>> translators_;
    QStringList loaded_;
};

// Closing this window ends the program, and nothing else does: closing a
// message box or a secondary window never ends it, even while the main
// window is hidden. The window is also the parent of last resort of message
// boxes.
void endProgramWithMainWindow(QWidget& window);

} // namespace pellidor
