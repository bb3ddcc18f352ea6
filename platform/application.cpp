// Qt's translations and the program's end with its main window.
#include "application.h"

#include "messages.h"

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QWidget>

namespace pellidor {

namespace {

// Qt's own catalogues: the base modules', and the older catalogue of all modules.
constexpr const char* kQtCatalogues[] = {"qtbase", "qt"};

// Ends the program once the watched window has really closed (a window may
// refuse to close).
class EndWithWindow final : public QObject {
public:
    explicit EndWithWindow(QWidget& window) : QObject(&window), window_(&window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Close)
            QMetaObject::invokeMethod(
                qApp,
                [window = window_] {
                    if (!window || !window->isVisible())
                        QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    QPointer<QWidget> window_;
};

} // namespace

QtTranslations::QtTranslations(const QLocale& locale)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* catalogue : kQtCatalogues) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(locale, QString::fromLatin1(catalogue), QStringLiteral("_"), folder))
            continue;
        QCoreApplication::installTranslator(translator.get());
        translators_.push_back(std::move(translator));
        loaded_ << QString::fromLatin1(catalogue);
    }
}

QtTranslations::~QtTranslations()
{
    for (const auto& translator : translators_)
        QCoreApplication::removeTranslator(translator.get());
}

void endProgramWithMainWindow(QWidget& window)
{
    QApplication::setQuitOnLastWindowClosed(false);
    Messages::setMainWindow(&window);
    new EndWithWindow(window);
}

} // namespace pellidor
