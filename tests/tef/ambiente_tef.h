#pragma once
// What the card-exchange tests share: program and drives folders of their
// own, a fake clock that is also the waiter, scripted dialogs, and a small
// manager that answers the requests of "C:\TEF_DIAL\REQ" in "RESP" whenever
// the client waits.
#include "base/dialogos.h"
#include "base/relogio.h"
#include "support/banco_teste.h"
#include "tef/intpos.h"

#include <QDir>
#include <QFile>
#include <deque>

class AmbienteTef {
public:
    AmbienteTef()
        : programaAntes_(qgetenv("MERKAL_PDV_HOME")), drivesAntes_(qgetenv("MERKAL_PDV_DRIVES")),
          relogio_(QDateTime(QDate(2024, 12, 10), QTime(10, 0, 0)))
    {
        QDir().mkpath(pasta_.caminho("programa"));
        qputenv("MERKAL_PDV_HOME", QFile::encodeName(pasta_.caminho("programa")));
        qputenv("MERKAL_PDV_DRIVES", QFile::encodeName(pasta_.caminho("drives")));
        instalaRelogio(&relogio_);
        instalaEsperador(&relogio_);
        Instala_Dialogos(&dialogos);
    }
    ~AmbienteTef()
    {
        Instala_Dialogos(nullptr);
        instalaRelogio(nullptr);
        instalaEsperador(nullptr);
        restaura("MERKAL_PDV_HOME", programaAntes_);
        restaura("MERKAL_PDV_DRIVES", drivesAntes_);
    }
    // "C:\TEF_DIAL\<sub>" on this machine.
    QString tefDial(const QString& sub) const { return pasta_.caminho("drives") + "/c/TEF_DIAL/" + sub; }
    QString drives(const QString& sub) const { return pasta_.caminho("drives") + "/" + sub; }
    RelogioFalso& relogio() { return relogio_; }
    DialogosRoteirizados dialogos;

    static void escreve(const QString& caminho, const QByteArray& dados)
    {
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        QFile f(caminho);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(dados);
    }
    static bool existe(const QString& caminho) { return QFileInfo(caminho).isFile(); }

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

// The manager: takes each request (status file with its identifier) and
// answers a sale or administrative one with the next scripted answer: the
// files of that answer are written one at a time, each when the response
// folder is free, "{id}" replaced by the request's identifier. `trabalho` is
// its work folder under the C: drive.
class GerenciadorFalso {
public:
    explicit GerenciadorFalso(AmbienteTef& amb, QString trabalho = "TEF_DIAL") : amb_(amb), trabalho_(trabalho)
    {
        amb.relogio().aoEsperar = [this] { rodada(); };
    }
    bool ativo = true;
    // Operations taken without a status file (the client lost them).
    QStringList semStatus;
    std::deque<QList<QByteArray>> respostas;  // one answer per CRT/ADM, in order
    QList<RespostaIntpos> recebidas;          // every request taken

    QStringList operacoes() const
    {
        QStringList ops;
        for (const auto& r : recebidas)
            ops << Valor_Intpos(r, "000");
        return ops;
    }
    RespostaIntpos ultima(const QString& operacao) const
    {
        for (auto i = recebidas.size(); i-- > 0;)
            if (Valor_Intpos(recebidas[i], "000") == operacao)
                return recebidas[i];
        return {};
    }

private:
    void rodada()
    {
        const QString req = pasta("REQ/INTPOS.001");
        if (ativo && AmbienteTef::existe(req)) {
            QFile f(req);
            f.open(QIODevice::ReadOnly);
            const RespostaIntpos r = Le_Intpos(f.readAll());
            f.close();
            QFile::remove(req);
            recebidas << r;
            const QByteArray id = Valor_Intpos(r, "001").toLatin1();
            const QString op = Valor_Intpos(r, "000");
            if (!semStatus.contains(op))
                AmbienteTef::escreve(pasta("RESP/INTPOS.STS"),
                                     "000-000 = " + op.toLatin1() + "\r\n001-000 = " + id + "\r\n999-999 = 0\r\n");
            if ((op == "CRT" || op == "ADM" || op == "CARTDIGI") && !respostas.empty()) {
                for (const QByteArray& arquivo : respostas.front())
                    pendentes_.push_back(QByteArray(arquivo).replace("{id}", id));
                respostas.pop_front();
            }
        }
        const QString resp = pasta("RESP/INTPOS.001");
        if (!pendentes_.empty() && !AmbienteTef::existe(resp)) {
            AmbienteTef::escreve(resp, pendentes_.front());
            pendentes_.pop_front();
        }
    }
    QString pasta(const QString& sub) const { return amb_.drives("c/" + trabalho_ + "/" + sub); }
    AmbienteTef& amb_;
    QString trabalho_;
    std::deque<QByteArray> pendentes_;
};
