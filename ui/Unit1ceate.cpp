#include "Unit1ceate.h"

#include "Application.h"
#include "Controls.h"
#include "CustomerLine.h"
#include "FormFont.h"
#include "LedgerCommands.h"
#include "MainWindowLayout.h"
#include "MessageBoxes.h"
#include "OffTheWindowsThread.h"
#include "SystemLog.h"
#include "Unit1about.h"
#include "WaitCursor.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStringList>

namespace {

// Fields left out take LabelLayout's defaults: 11 pixels, not bold, left-aligned, inherited
// colour.
const QList<LabelLayout> kLabels = {
    {"Label55", {8, 16, 254, 24}, QStringLiteral("Tavrik2010 adadbázis létrehozása "), 21},
    {"Label11", {48, 56, 131, 13}, kCustomerLine},
    {"Label77", {264, 136, 115, 13}, QStringLiteral("Törlés után az adatokat ")},
    {"Label9", {264, 152, 113, 13}, QStringLiteral(" nem lehet visszaállitani!")},
};

// The number is the key a command reports under; the name is just the widget's object name, and
// the two need not agree.
struct StatusLineLayout {
    int number;
    const char* name;
    QPoint position;
};

// Status line 9 is Label10: Label9 is the warning's second line.
const QList<StatusLineLayout> kStatusLines = {
    {1, "Label1", {16, 112}},  {2, "Label2", {16, 128}},   {3, "Label3", {16, 144}},
    {4, "Label4", {16, 160}},  {5, "Label5", {16, 176}},   {6, "Label6", {16, 192}},
    {7, "Label7", {16, 208}},  {8, "Label8", {16, 224}},   {9, "Label10", {16, 240}},
    {10, "Label12", {8, 256}}, {11, "Label13", {8, 272}},
};

// Joined with line breaks into the text of one box.
const QStringList kConnectionFailure = {
    QStringLiteral("Hiba. A MySQL adatbáziskezelöt nem találja."),
    QStringLiteral("A program müködéséhez szükséges."),
    QStringLiteral("Telepítés lépései:"),
    QStringLiteral("1.MySQL telepítés"),
    QStringLiteral("2.Ezen program futtatás."),
};

const QString kCreationFinished = QStringLiteral("Adatbázis létrehozás befejeződött. ");
const QString kDeletionFinished = QStringLiteral("Adatbázis törlése befejeződött. ");

QPushButton* makeButton(QWidget* parent, const ButtonLayout& layout)
{
    auto* button = new QPushButton(layout.text, parent);
    button->setObjectName(QString::fromLatin1(layout.name));
    button->setGeometry(layout.geometry);
    return button;
}

} // namespace

TForm1::TForm1(ledger::ConnectionSettings settings, QWidget* parent)
    : QWidget(parent),
      ZC0(std::move(settings)),
      ZQ0(ZC0),
      Button1(makeButton(this, kCreateButton)),
      Button3(makeButton(this, kDeleteButton)),
      log_(openSystemLog())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kMainWindowTitle);
    setFont(formFont(11));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFixedSize(442, 307);
#ifdef Q_OS_WIN
    // Windows gives a fixed-size window a thick frame and a maximise button all the same.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
#endif
    // With no screen (a display that has none attached yet) the window manager places it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    for (const LabelLayout& label : kLabels)
        makeLabel(this, label);
    for (const StatusLineLayout& line : kStatusLines)
        statusLines_.add(line.number,
                         makeAutoSizeLabel(this, line.name, line.position,
                                           QString::number(line.number) + u'.'));

    Button1->setToolTip(QStringLiteral("Az üres adatbázis létrehozása"));
    setTabOrder(Button1, Button3);
    onClick(Button1, &TForm1::Button1Click);
    onClick(Button3, &TForm1::Button3Click);

    FormCreate();
}

// A failure inside a handler ends it and shows in the default error box.
void TForm1::onClick(QPushButton* button, void (TForm1::*handler)())
{
    connect(button, &QPushButton::clicked, this, [this, handler] {
        // Events still arrive during a command, so a click can get here while the first handler is
        // waiting inside runCommand.
        if (commandRunning_)
            return;
        Application::runHandler(this, [this, handler] { (this->*handler)(); });
        // Reached after a failed handler too, since runHandler catches its error and shows the box
        // first.
        if (closeAsked_)
            close();
    });
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (commandRunning_) {
        closeAsked_ = true;
        // Refusing the event keeps the window, and the status lines the worker reports to, alive;
        // onClick closes it later.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TForm1::runCommand(const QString& name, ledger::Command command)
{
    const WaitCursor working;
    commandRunning_ = true;
    const std::string commandName = name.toStdString();
    try {
        runOffTheWindowsThread([this, &commandName, command] {
            ledger::runRecorded(commandName, command, ZQ0, statusLines_, *log_);
        });
    } catch (...) {
        commandRunning_ = false;
        throw;
    }
    commandRunning_ = false;
}

void TForm1::FormCreate()
{
    if (!splashShown) {
        splashShown = true;
        AboutBox = new TAboutBox;
        // The application keeps a guarded pointer, so a splash that has already released itself is
        // not deleted twice.
        if (Application* application = Application::instance())
            application->adopt(AboutBox);
        // Blocks until the splash closes; the connection is tried after that.
        AboutBox->exec();
    }
    try {
        ZC0.open();
    } catch (const std::exception&) {
        // Whatever the cause, the user is told the one thing to do: install the server.
        Application* application = Application::instance();
        // The box comes first in the condition, so it is shown even under a plain QApplication.
        // Yes marks the start-up as cancelled; Escape or the close box leaves the mark unset, and
        // the window is completed without a connection.
        if (confirmWithYes(kConnectionFailure.join(u'\n')) && application)
            application->terminate();
    }
}

void TForm1::Button1Click()
{
    runCommand(kCreateButton.text, ledger::createLedgerDatabase);
    showPlainMessage(this, Application::title(), kCreationFinished);
    close();
}

void TForm1::Button3Click()
{
    runCommand(kDeleteButton.text, ledger::deleteLedgerDatabase);
    showPlainMessage(this, Application::title(), kDeletionFinished);
}
