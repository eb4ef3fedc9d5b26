#pragma once

#include "Connection.h"
#include "Query.h"
#include "StatusLines.h"

#include <QWidget>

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

private slots:
    void Button1Click();
    void Button3Click();

private:
    void FormCreate();

    ledger::Connection ZC0;
    ledger::Query ZQ0;
    QPushButton* Button1;
    QPushButton* Button3;
    StatusLines statusLines_;
};
