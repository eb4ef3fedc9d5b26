#include "MessageBoxes.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The texts come from the server too (its messages name objects that others may have made), so a
// box never takes them for rich text: no markup, no images loaded, no links.
class PlainTextBox : public QMessageBox {
public:
    PlainTextBox(Icon icon, const QString& title, const QString& text,
                 StandardButtons buttons = NoButton, QWidget* parent = nullptr)
        : QMessageBox(icon, title, text, buttons, parent)
    {
        setTextFormat(Qt::PlainText);
    }
};

// A message box with a single button would take Escape and its close box as a press of that
// button; here they dismiss the box without an answer.
class ConfirmationBox : public PlainTextBox {
public:
    using PlainTextBox::PlainTextBox;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Cancel))
            reject();
        else
            PlainTextBox::keyPressEvent(event);
    }
    // QMessageBox's own handler would press the single button; the dialog's only rejects.
    void closeEvent(QCloseEvent* event) override
    {
        QDialog::closeEvent(event); // NOLINT(bugprone-parent-virtual-call)
    }
};

} // namespace

void showPlainMessage(QWidget* parent, const QString& caption, const QString& text)
{
    PlainTextBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

void showErrorBox(QWidget* parent, const QString& caption, const QString& text)
{
    PlainTextBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

// At start-up: the main window is not on the screen yet, so the box has no parent.
bool confirmWithYes(const QString& text)
{
    ConfirmationBox box(QMessageBox::Question, kConfirmationCaption, text);
    QAbstractButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    box.exec();
    return box.clickedButton() == yes;
}
