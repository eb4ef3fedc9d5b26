#pragma once

#include "Application.h"

#include <QTest>

// Runs a Qt Test class inside the tool's own application object, whose title captions the
// message boxes and whose default error box the handlers rely on.
#define TAVRIK_QTEST_MAIN(TestClass)                                                               \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        Application application(argc, argv);                                                       \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
