#pragma once

#include "CommandRecord.h"
#include "Connection.h"
#include "Query.h"
#include "StatusLines.h"

#include <QWidget>

#include <memory>

class QPushButton;

// The main window: the create and delete buttons, the warning, and the eleven status lines
// that report the creation. It owns the connection (ZC0) and the statement component (ZQ0).
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // The settings are the program's fixed ones; only the tests give others.
    explicit TForm1(ledger::ConnectionSettings settings = {}, QWidget* parent = nullptr);

    QLabel* statusLine(int number) const { return statusLines_.line(number); }
    const ledger::Connection& connection() const { return ZC0; }

protected:
    // While a command runs the window stays, and closes once the command and its box are done.
    void closeEvent(QCloseEvent* event) override;

private slots:
    void Button1Click();
    void Button3Click();

private:
    void FormCreate();
    // A click runs its handler unless a command already runs: a second click does nothing.
    void onClick(QPushButton* button, void (TForm1::*handler)());
    // Runs a command off the window's thread, under the wait cursor, recorded in the system's
    // log under the name of the button that started it.
    void runCommand(const QString& name, ledger::Command command);

    bool commandRunning_ = false;
    bool closeAsked_ = false;

    ledger::Connection ZC0;
    ledger::Query ZQ0;
    QPushButton* Button1;
    QPushButton* Button3;
    StatusLines statusLines_;
    std::unique_ptr<ledger::SystemLog> log_;
};
