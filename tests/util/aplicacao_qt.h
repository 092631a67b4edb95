#pragma once
// One QApplication for the whole screen-test program, made on first use on
// the offscreen platform (unless the run asked for another).
#include <QApplication>

inline void garanteAplicacao()
{
    if (QApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nome[] = "test_util";
    static char* argv[] = {nome, nullptr};
    new QApplication(argc, argv);  // lives to the end of the process
}
