// Prints what the scripts that drive the real window need to know of it, one "name=value" a line
// (UTF-8), from the windows' own headers: they read the file the build writes with it, never
// the sources, which may then be laid out as anyone likes.
//   window_facts PROGRAM_FILE_NAME OUTPUT_FILE
#include "Application.h"
#include "MainWindowLayout.h"
#include "MessageBoxes.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

QString geometry(const ButtonLayout& button)
{
    const QRect& at = button.geometry;
    return QStringLiteral("%1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_facts PROGRAM_FILE_NAME OUTPUT_FILE\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "window_facts: cannot write %s\n", argv[2]);
        return 1;
    }
    QTextStream out(&file);
    out << "main_window_title=" << kMainWindowTitle << '\n'
        << "tool_box_title=" << Application::titleFromExecutable(QString::fromLocal8Bit(argv[1])) << '\n'
        << "confirm_box_title=" << kConfirmationCaption << '\n'
        << kCreateButton.name << '=' << geometry(kCreateButton) << '\n'
        << kDeleteButton.name << '=' << geometry(kDeleteButton) << '\n';
    out.flush();
    return file.error() == QFile::NoError ? 0 : 1;
}
