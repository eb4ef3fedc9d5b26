#include "MessageBoxWatcher.h"

#include "Unit1about.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

namespace testing_support {

MessageBoxWatcher::MessageBoxWatcher(Answer answer, std::function<void()> onShown)
    : answer_(answer),
      onShown_(std::move(onShown))
{
    connect(&timer_, &QTimer::timeout, this, &MessageBoxWatcher::poll);
    timer_.start(10);
}

void MessageBoxWatcher::poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    SeenBox shown{box->windowTitle(), box->text(), box->icon(), {}};
    for (QAbstractButton* button : box->buttons())
        shown.buttons << button->text();
    seen << shown;
    if (onShown_)
        onShown_();
    if (answer_ == Answer::Escape)
        QTest::keyClick(box, Qt::Key_Escape);
    else
        box->buttons().first()->click();
}

SplashCloser::SplashCloser()
{
    connect(&timer_, &QTimer::timeout, this, [] {
        if (auto* splash = qobject_cast<TAboutBox*>(QApplication::activeModalWidget()))
            splash->close();
    });
    timer_.start(10);
}

} // namespace testing_support
