#pragma once
// What the emitter-exchange tests share: a program folder and a drives folder
// of their own, a fake clock that is also the waiter, and the emitter's
// communication folder "C:\NFE\NFCE" with its "-fil" and "-resp".
#include "base/relogio.h"
#include "support/banco_teste.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

class AmbienteTroca {
public:
    AmbienteTroca()
        : programaAntes_(qgetenv("MERKAL_PDV_HOME")), drivesAntes_(qgetenv("MERKAL_PDV_DRIVES")),
          relogio_(QDateTime(QDate(2024, 12, 10), QTime(10, 0, 0)))
    {
        QDir().mkpath(programa());
        QDir().mkpath(emissor() + "/-fil");
        QDir().mkpath(emissor() + "/-resp");
        qputenv("MERKAL_PDV_HOME", QFile::encodeName(programa()));
        qputenv("MERKAL_PDV_DRIVES", QFile::encodeName(pasta_.caminho("drives")));
        instalaRelogio(&relogio_);
        instalaEsperador(&relogio_);
    }
    ~AmbienteTroca()
    {
        instalaRelogio(nullptr);
        instalaEsperador(nullptr);
        restaura("MERKAL_PDV_HOME", programaAntes_);
        restaura("MERKAL_PDV_DRIVES", drivesAntes_);
    }
    QString programa() const { return pasta_.caminho("programa"); }
    // Where "C:\NFE\NFCE" lands on this machine.
    QString emissor() const { return pasta_.caminho("drives") + "/c/NFE/NFCE"; }
    RelogioFalso& relogio() { return relogio_; }
    const PastaTeste& pasta() const { return pasta_; }

    static void escreve(const QString& caminho, const QByteArray& dados)
    {
        QFile f(caminho);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(dados);
    }
    static QByteArray le(const QString& caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    static void restaura(const char* nome, const QByteArray& antes)
    {
        if (antes.isNull())
            qunsetenv(nome);
        else
            qputenv(nome, antes);
    }
    PastaTeste pasta_;
    QByteArray programaAntes_, drivesAntes_;
    RelogioFalso relogio_;
};
