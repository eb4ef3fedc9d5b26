/*
 * Answers modal windows from timers that tick every 10 ms, since the code that opened such a
 * window is held in a nested event loop until it closes. Both classes look up the active modal
 * widget at each tick and act only on their own kind of window, so they can run side by side.
 */
#include "MessageBoxWatcher.h"

#include "Unit1about.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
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
    // Null when no override cursor is set, hence the check before its shape is read.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    SeenBox shown{box->windowTitle(), box->text(), box->icon(), {}, box->parentWidget(),
                  cursor && cursor->shape() == Qt::WaitCursor};
    for (QAbstractButton* button : box->buttons())
        shown.buttons << button->text();
    if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        shown.textShownAs = label->textFormat();
    // Stored before the callback and the answer, so onShown already finds this box in the list.
    seen << shown;
    if (onShown_)
        onShown_();
    switch (answer_) {
    case Answer::FirstButton:
        box->buttons().first()->click();
        break;
    case Answer::Escape:
        QTest::keyClick(box, Qt::Key_Escape);
        break;
    case Answer::CloseBox:
        box->close(); // what the window's close box sends
        break;
    }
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
