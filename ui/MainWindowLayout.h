#pragma once

#include <QRect>
#include <QString>

// What the main window shows and where: read by the window, and by the facts program the build
// runs for the scripts that drive the real window (they click the buttons where these put them).
inline const QString kMainWindowTitle = QString(26, u' ') + QStringLiteral("Kvadra Számitástechnika");

struct ButtonLayout {
    const char* name;
    QRect geometry;
    QString text;
};

inline const ButtonLayout kCreateButton = {"Button1", {72, 72, 75, 25}, QStringLiteral("Létrehoz")};
inline const ButtonLayout kDeleteButton = {"Button3", {272, 72, 99, 25},
                                           QStringLiteral("Adatbásis törlése")};
