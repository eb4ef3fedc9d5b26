#include "Application.h"

#include "FormFont.h"
#include "MessageBoxes.h"


Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    installFormFontSubstitute();
#ifdef Q_OS_WIN
    // Windows gives boxes, buttons and hints its dialog font, which Wine and some systems lack
    // (a thin serif face comes instead): the tool's own face everywhere, as on Linux.
    setFont(formFont(11));
#endif
}

Application::~Application()
{
    for (const QPointer<QWidget>& window : ownedWindows_)
        delete window.data();
}

Application* Application::instance()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

QString Application::title()
{
    return titleFromExecutable(QCoreApplication::applicationFilePath());
}

QString Application::errorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void Application::runHandler(QWidget* window, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        showError(window, error);
    }
}

void Application::showError(QWidget* window, const std::exception& error)
{
    showErrorBox(window, title(), errorBoxText(QString::fromUtf8(error.what())));
}

void Application::adopt(QWidget* window)
{
    ownedWindows_.append(window);
}

// Handlers run through runHandler(); this only keeps an error raised anywhere else from
// unwinding through the event loop.
bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showError(activeWindow(), error);
        return false;
    }
}
