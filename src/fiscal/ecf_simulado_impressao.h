#pragma once
// The paper of the simulated fiscal printer: the pieces of its documents
// (header, items, totals, counters, trailer) laid out on the columns of the
// generic ESC/POS profile. Every document says it has no fiscal value.
#include "fiscal/ecf_simulado_memoria.h"
#include "fiscal/escpos/encoder_escpos.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The line that tells the paper from a fiscal document.
QString Linha_Sem_Valor_Fiscal();
// Money as the paper shows it: "1.234,50".
QString Formata_Valor_Ecf(double valor);
// The tax column of a rate code: "T18,00%", "S05,00%", "F", "I", "N".
QString Simbolo_Aliquota_Ecf(const MemoriaEcfSimulado& memoria, const QString& codigo);

struct FormatoItemEcf {
    int decimaisQuantidade = 3;
    int decimaisPreco = 2;
    bool descricaoGrande = false;
    bool legendaInmetro = false;
};

class ImpressaoEcfSimulado {
public:
    ImpressaoEcfSimulado();

    int colunas() const;
    QByteArray tira() { return encoder_.tira(); }

    // Printer reset, store header, date/CCF/COO, title and the non-fiscal line.
    // `ccf` 0 leaves the CCF out (documents that are not coupons).
    void cabecalho(const MemoriaEcfSimulado& memoria, const QDateTime& quando, int coo, int ccf,
                   const QString& titulo);
    void cabecalhoItens();
    void separador();
    void centro(const QString& texto, bool negrito = false);
    // Text on the left, value on the right of the same line.
    void valor(const QString& rotulo, const QString& valor, bool negrito = false);
    // Text from data, line by line, on the left.
    void texto(const QString& texto);

    void item(const ItemCupomSimulado& item, const QString& simboloAliquota, const FormatoItemEcf& formato);
    void cancelamentoItem(const ItemCupomSimulado& item);
    // SUBTOTAL, the adjustment and TOTAL (bold).
    void totais(const CupomSimulado& cupom);
    void pagamento(const QString& descricao, double valor, const QString& observacao);
    void consumidor(const CupomSimulado& cupom);
    // Counters and totals of the day (X reading and Z reduction).
    void totaisDoDia(const MemoriaEcfSimulado& memoria);

    // Hash, device and date lines, the non-fiscal line, feed and cut.
    void rodape(const MemoriaEcfSimulado& memoria, const QDateTime& quando, const QString& conteudo,
                int linhasEntreCupons);
    void gaveta() { encoder_.gaveta(); }

private:
    EncoderEscPos encoder_;
};
