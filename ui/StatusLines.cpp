#include "StatusLines.h"

#include "Controls.h"

#include <QLabel>

#include <stdexcept>
#include <string>

void StatusLines::report(int statusLine, std::string_view text)
{
    QLabel* label = labels_.value(statusLine);
    if (!label)
        throw std::out_of_range("no status line " + std::to_string(statusLine));
    // A command reports from a thread of its own: the label changes on the window's thread, in
    // the order of the reports.
    QMetaObject::invokeMethod(
        label,
        [label, shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))] {
            setAutoSizeText(label, shown);
        },
        Qt::AutoConnection);
}
