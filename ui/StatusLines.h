#pragma once

#include "Progress.h"

#include <QMap>

class QLabel;

// The main window's eleven numbered status lines, as the commands see them.
class StatusLines final : public ledger::Progress {
public:
    void add(int number, QLabel* label) { labels_.insert(number, label); }
    QLabel* line(int number) const { return labels_.value(number); }

    void report(int statusLine, std::string_view text) override;

private:
    QMap<int, QLabel*> labels_;
};
