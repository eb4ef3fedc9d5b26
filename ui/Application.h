#pragma once

#include <QApplication>
#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QString>

#include <exception>
#include <functional>

// The application object: it shows errors that end a handler in the default error box, and it
// owns the windows that have no other owner.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);
    ~Application() override;

    // Null where the running application is not ours (a plain QApplication).
    static Application* instance();

    // The caption of the tool's boxes: the running program's title.
    static QString title();

    // The executable's file name up to its first full stop, every letter after the first in
    // lower case: "Tavrik2010_Create" gives "Tavrik2010_create".
    // (Here, so that the window's facts program needs nothing else of the windows.)
    static QString titleFromExecutable(const QString& executablePath)
    {
        const QString fileName = QFileInfo(executablePath).fileName();
        const QString name = fileName.left(fileName.indexOf(u'.'));
        return name.left(1) + name.mid(1).toLower();
    }
    // The error box's text: a full stop is added when the last character sorts after ".".
    static QString errorBoxText(const QString& message);

    // Runs an event handler of a window; an error it raises ends it and is shown in the error
    // box over that window, and the program goes back to waiting for the user.
    static void runHandler(QWidget* window, const std::function<void()>& handler);
    static void showError(QWidget* window, const std::exception& error);

    // Start-up was cancelled: the main window is not to be shown.
    void terminate() { terminated_ = true; }
    bool isTerminated() const { return terminated_; }

    // The window is destroyed with the application unless it was released before.
    void adopt(QWidget* window);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    bool terminated_ = false;
    QList<QPointer<QWidget>> ownedWindows_;
};
