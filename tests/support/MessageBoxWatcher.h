#pragma once

#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace testing_support {

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QWidget* parent = nullptr;
    bool waitCursor = false; // the wait cursor was still up while the box asked for an answer
    Qt::TextFormat textShownAs = Qt::AutoText; // how the box's label reads its text
};

// Watches for modal message boxes while it lives, writes down what each showed and answers it:
// by clicking its first button, by Escape, or by its close box (a close event). `onShown` runs when a box appears, before the
// answer, so a test can look at the windows as the user sees them then.
class MessageBoxWatcher : public QObject {
public:
    enum class Answer { FirstButton, Escape, CloseBox };

    explicit MessageBoxWatcher(Answer answer = Answer::FirstButton,
                               std::function<void()> onShown = {});

    QList<SeenBox> seen;

private:
    void poll();

    Answer answer_;
    std::function<void()> onShown_;
    QTimer timer_;
};

// Closes the splash window by its close box as soon as it shows, so that a test's start-up does
// not wait three seconds.
class SplashCloser : public QObject {
public:
    SplashCloser();

private:
    QTimer timer_;
};

} // namespace testing_support
