#pragma once

#include <QDialog>
#include <QPointer>

class BevelPanel;
class QTimer;

// The splash window: shown modally at start-up, it closes and releases itself after three
// seconds.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

private slots:
    void Timer1Timer();

private:
    BevelPanel* Panel1;
    QTimer* Timer1;
};

// The splash window while it exists: empty before, and again once the window has released itself
// (a guarded pointer, never left pointing at a deleted window).
extern QPointer<TAboutBox> AboutBox;
// Whether the splash has been shown in this run: it shows once.
extern bool splashShown;
