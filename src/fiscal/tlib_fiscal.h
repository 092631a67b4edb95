#pragma once
// TLibFiscal: the state of the device layer for the run (mode flags, model,
// port, counters, the non-fiscal receipt's number and header) and the lists
// the fiscal options window shows (the spooler printers, the work memos, the
// payment forms table). The operations are the free routines of
// dispositivo_fiscal.h.
#include <QString>
#include <QStringList>
#include <vector>

struct FormaTmp {
    QString cod_for;
    QString nom_for;
};

class TLibFiscal {
public:
    TLibFiscal();

    // Spooler printers (CBImpressoras) and the current one.
    QStringList CBImpressoras;
    QString impressoraAtual;
    QStringList memoTmp;
    QStringList memo_desativa;
    std::vector<FormaTmp> tblFormasTmp;

    // Mode
    bool nfce = false;
    bool spooler = false;
    bool ecfReal = true;
    int numeroModelo = 0;        // 1 Bematech, 4 Daruma, 23 NFC-e printers
    QString tipoDispositivo;     // "MAT", "MFD", "NFC-E"
    QString porta;
    QString marcaNfce;           // "DARUMA", "BEMATECH", "EPSON", "SPOOLER"
    int velocidade = 0;          // bps; 0 = the component's default
    int linhasEntreCupons = 0;

    // Work
    int contadorItens = 0;
    bool relatorioAberto = false;
    int posicaoLinha = 5;
    QString mensagemStatus;
    int retornoDaruma = 1;
    int numeroNaoFiscal = 0;
    QString cabecalhoNaoFiscal[5];

    // Fills the printer list again and keeps the current printer when still there.
    void carregaImpressoras();
};

TLibFiscal& libFiscal();
