#pragma once
// Text of a PDF read back with poppler's tools (package poppler-utils).
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// Output of a poppler tool on a PDF ("" and a test failure when it cannot run).
inline QString Poppler(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << programa.toStdString() << " failed (package poppler-utils): "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString Texto_Pdf(const QString& pdf) { return Poppler(QStringLiteral("pdftotext"), {"-layout", pdf, "-"}); }

