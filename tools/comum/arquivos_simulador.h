#pragma once
// File work the simulated peers share: writing a file whole, handing it over
// under a temporary name, and their request log.
#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QThread>

#include <cstdio>
#include <stdexcept>

inline void Dorme(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

inline void Grava(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + caminho.toStdString());
}

// Written under "<path>.tmp", then renamed over the final name (which a
// rename replaces at once, so a reader never sees a partial file).
inline void Publica(const QString& caminho, const QByteArray& bytes)
{
    const QString temporario = caminho + QStringLiteral(".tmp");
    Grava(temporario, bytes);
    if (std::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(caminho).constData()) != 0)
        throw std::runtime_error("cannot rename to " + caminho.toStdString());
}

// One line of the log, after the time it was written.
inline void Registra(const QString& log, const QString& texto)
{
    QFile f(log);
    if (!f.open(QIODevice::Append))
        return;
    f.write(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz ")).toUtf8() +
            texto.toUtf8() + "\n");
}
