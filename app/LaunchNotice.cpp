// The menu's launcher shows, through this small program, why it could not start the tool as
// root: the menu entry has no terminal, and a message on standard error reaches nobody. It runs
// as the user who clicked the menu entry, never as root.
//   tavrik2010-create-notice no-agent|not-authorized|failed [DETAIL]
#include "Application.h"
#include "FormFont.h"
#include "MessageBoxes.h"

#include <QApplication>
#include <QString>

#include <cstdio>
#include <map>

namespace {

// The tool's own boxes' caption: the tool's title, not this program's.
const QString kCaption = Application::titleFromExecutable(QStringLiteral(TAVRIK_TOOL_FILE_NAME));

const std::map<QString, QString> kReasons = {
    // "Starting the program needs an administrator's rights, but this session has no program to
    // ask for the password: the program did not start. Start it from the menu of a desktop
    // session, or as root (Tavrik2010_Create)."
    {QStringLiteral("no-agent"),
     QStringLiteral("A program indításához rendszergazdai jog kell, de ebben a munkamenetben nincs "
                    "hitelesítési ügynök, amely a jelszót bekérné, ezért a program nem indult el.\n"
                    "Indítsa egy asztali munkamenet menüjéből, vagy rootként: Tavrik2010_Create")},
    // "The system did not allow the program to start with an administrator's rights: the
    // program did not start. Only an administrator of this machine may start it."
    {QStringLiteral("not-authorized"),
     QStringLiteral("A rendszer nem engedélyezte, hogy a program rendszergazdai joggal induljon, "
                    "ezért a program nem indult el.\n"
                    "Csak a gép rendszergazdája indíthatja.")},
    // "The program did not start:"
    {QStringLiteral("failed"), QStringLiteral("A program nem indult el:")},
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    installFormFontSubstitute();
    QApplication::setFont(formFont(11)); // the tool's own look
    const QStringList arguments = QApplication::arguments().mid(1);
    const auto reason = kReasons.find(arguments.value(0));
    if (reason == kReasons.end()) {
        std::fputs("usage: tavrik2010-create-notice no-agent|not-authorized|failed [DETAIL]\n", stderr);
        return 2;
    }
    QString text = reason->second;
    if (arguments.size() > 1)
        text += u'\n' + arguments.mid(1).join(u' ');
    // Also on standard error, for whoever reads the session's log.
    std::fprintf(stderr, "%s\n", qUtf8Printable(text));
    showErrorBox(nullptr, kCaption, text); // plain text: the detail is pkexec's own words
    return 0;
}
