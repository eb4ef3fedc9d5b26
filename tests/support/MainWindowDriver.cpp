/*
 * Builds the main window for tests and presses its buttons with simulated mouse clicks, either
 * directly or from inside a running event loop whose exit code tells whether the program quit.
 */
#include "MainWindowDriver.h"

#include "MessageBoxWatcher.h"
#include "Unit1ceate.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace testing_support {

std::unique_ptr<TForm1> startMainWindow(const ledger::ConnectionSettings& settings)
{
    SplashCloser closer;
    auto form = std::make_unique<TForm1>(settings);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        qFatal("the main window did not show");
    return form;
}

void click(TForm1& form, const char* button)
{
    QTest::mouseClick(form.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
}

bool clickEndsTheProgram(TForm1& form, const char* button)
{
    // The click waits for exec() to start, since a quit sent before the loop runs would be lost.
    // An ordinary quit returns 0, the timeout 99.
    QTimer::singleShot(0, &form, [&form, button] { click(form, button); });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    giveUp.start(10000);
    return QApplication::exec() == 0;
}

} // namespace testing_support
