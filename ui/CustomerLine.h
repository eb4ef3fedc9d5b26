#pragma once

#include <QString>

// The customer the copy is made for, as both windows show it.
inline const QString kCustomerLine = QStringLiteral("\"DEMO\" Lakásszövetkezet");
