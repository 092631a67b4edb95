#pragma once
// TlibAcbrEcf: holds the fiscal-printer component (the simulated fiscal
// printer unless a test puts another in), its port and model lists and the
// status texts the device layer shows (previous and current state, the
// "Processando..." mark, the wait message, the paper warnings).
#include "fiscal/componente_ecf.h"

#include <QString>
#include <QStringList>
#include <memory>

class TlibAcbrEcf {
public:
    TlibAcbrEcf();
    ~TlibAcbrEcf();

    ComponenteEcf& AcbrECF() { return *componente_; }
    // Puts another component in (tests: a recording double).
    void defineComponente(std::unique_ptr<ComponenteEcf> componente);

    // The serial ports found, then "Procurar" first and the fixed names after.
    const QStringList& portas() const { return portas_; }
    const QStringList& modelos() const { return modelos_; }

    // Reads the device state and updates the status panels; returns the text
    // of the current state.
    QString atualizaEstado();
    // Panel 0 ("Processando..." while waiting), 1 ("Anterior: %s - Atual: %s"), 2.
    QString painel(int indice) const { return paineis_[indice < 0 || indice > 2 ? 0 : indice]; }
    void setAguardando(bool aguardando, const QString& mensagem = QString());
    // The answer memo: paper warnings added by the state reading.
    const QStringList& respostas() const { return respostas_; }

    // The memo parameters file of the working folder and its HTML option.
    bool memoHtml() const { return memoHtml_; }
    bool gerarRfd() const { return gerarRfd_; }

private:
    std::unique_ptr<ComponenteEcf> componente_;
    QStringList portas_;
    QStringList modelos_;
    QString paineis_[3];
    QString anterior_;
    QStringList respostas_;
    bool memoHtml_ = false;
    bool gerarRfd_ = false;
};

TlibAcbrEcf& libAcbrEcf();
