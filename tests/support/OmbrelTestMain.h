#pragma once

// A test main for tests of whole forms: the real application object with its eleven forms,
// as the program builds them. Include only from tests that link ombrel_application.
#include "Application.h"

#include <QtTest>

#define OMBREL_TEST_MAIN(TestObject)                                                                                                       \
    int main(int argc, char *argv[])                                                                                                       \
    {                                                                                                                                      \
        Ombrel::Application application(argc, argv);                                                                                       \
        application.createForms();                                                                                                         \
        TestObject test;                                                                                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                                         \
        return QTest::qExec(&test, argc, argv);                                                                                            \
    }
