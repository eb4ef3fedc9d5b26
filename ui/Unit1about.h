#pragma once

#include <QDialog>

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

// The splash window once it has been created. It keeps its value after the window is released
// and is never dereferenced then: it only tells that the splash has been shown.
extern TAboutBox* AboutBox;
