/*
 * Lays out the splash from a table of labels on a silver panel and starts its timer in the
 * constructor. The caller runs it modally; the timer's slot then closes it, which ends that modal
 * loop, and has it deleted. The panel, its labels and the timer are children of the window and go
 * with it.
 */
#include "Unit1about.h"

#include "BevelPanel.h"
#include "Controls.h"
#include "CustomerLine.h"
#include "FormFont.h"
#include "MakerDetails.h"

#include <QTimer>

QPointer<TAboutBox> AboutBox;
bool splashShown = false;

namespace {

constexpr int kShowMilliseconds = 3000;

// Most of the splash's labels: centred, bold, 13 pixels, white on the silver panel.
LabelLayout splashLabel(const char* name, QRect geometry, const QString& text)
{
    // The values follow the order of LabelLayout's fields. TextColour::Window resolves to the
    // palette's Base, which BevelPanel sets to white.
    return {name, geometry, text, 13, true, Qt::AlignHCenter, TextColour::Window, false};
}

// Works on a copy: bold, alignment and geometry stay as given, while opaque falls back to false
// unless it is passed.
LabelLayout withStyle(LabelLayout layout, int pixelSize, TextColour colour, bool opaque = false)
{
    layout.pixelSize = pixelSize;
    layout.colour = colour;
    layout.opaque = opaque;
    return layout;
}

QList<LabelLayout> panelLabels()
{
    // Positions are relative to the panel, and widths are minimums, since makeLabel widens a box
    // its text does not fit. Label11 is written out in full because it is left-aligned and not
    // bold, unlike what splashLabel gives.
    return {
        withStyle(splashLabel("Version", {160, 40, 127, 24}, QStringLiteral("Tavrik")), 19,
                  TextColour::Black),
        splashLabel("Label1", {176, 64, 74, 16}, QStringLiteral("Versió: 1.0")),
        splashLabel("Label2", {192, 80, 37, 16}, QStringLiteral("2010.")),
        withStyle(splashLabel("Label8", {128, 96, 182, 16},
                              QStringLiteral("Tavrik adadbázis létrehozása ")),
                  13, TextColour::WindowText, true),
        {"Label11", {160, 120, 131, 13}, kCustomerLine, 11, false, Qt::AlignLeft,
         TextColour::Inherited, true},
        splashLabel("Label3", {80, 160, 251, 16},
                    QStringLiteral("Készítette: Kvadra Számítástechnika")),
        splashLabel("Label4", {112, 176, 195, 16}, QStringLiteral("Programozó: ") + maker::kProgrammer),
        splashLabel("Label5", {104, 192, 204, 16}, maker::kPostalAddress),
        splashLabel("Label6", {128, 208, 154, 16}, QStringLiteral("Telefon: ") + maker::kTelephone),
        splashLabel("Label9", {136, 224, 151, 16}, QStringLiteral("Mobil: ") + maker::kMobile),
        withStyle(splashLabel("Label7", {128, 240, 161, 16}, QStringLiteral("E-mail: ") + maker::kEmail),
                  13, TextColour::CaptionText),
        withStyle(splashLabel("Label10", {136, 264, 145, 24}, maker::kWebAddress), 19,
                  TextColour::WindowText),
    };
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      Panel1(new BevelPanel(this)),
      Timer1(new QTimer(this))
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Betöltés..."));
    setFont(formFont(11));
    setFixedSize(440, 311);

    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 425, 297);
    for (const LabelLayout& label : panelLabels())
        makeLabel(Panel1, label);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kShowMilliseconds);
    // A coarse timer may fire up to 5 % early; the splash stays its full three seconds.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &TAboutBox::Timer1Timer);
    // The three seconds count from construction, not from the moment the window appears, so exec()
    // should follow at once.
    Timer1->start();
}

void TAboutBox::Timer1Timer()
{
    // If the user closed the splash earlier it was merely hidden, and this slot still releases it.
    // Deletion is deferred because the sender is the window's own child timer and exec() may still
    // be on the stack.
    close();
    deleteLater();
}
