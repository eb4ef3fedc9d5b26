#pragma once

#include <QString>

// The maker's contact details on the splash window. Placeholders until the maker supplies its own.
namespace maker {
inline const QString kProgrammer = QStringLiteral("Minta Programozó");
inline const QString kPostalAddress = QStringLiteral("0000 Példaváros, Minta utca 1.");
inline const QString kTelephone = QStringLiteral("+36 1 000 0000");
inline const QString kMobile = QStringLiteral("+36 30 000 0000");
inline const QString kEmail = QStringLiteral("info@example.com");
inline const QString kWebAddress = QStringLiteral("www.example.com");
} // namespace maker
