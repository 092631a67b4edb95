#pragma once
// What the simulated fiscal printer remembers between runs, and how it sits
// in AcbrECF001.ini: "Variaveis" (Estado, numCupom) and "Cabecalho" (LIN000..
// LIN004, CNPJ, IE, IM) as the original component kept them, the counters,
// day totals and tables under "Simulador", and the open (or last) coupon
// under "SimuladorCupom" so that a coupon cut by a restart can be cancelled.
// Every other section and key of the file stays as it was.
#include "fiscal/componente_ecf.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

class ArquivoIni;

struct ItemCupomSimulado {
    int numero = 0;
    QString codigo;
    QString descricao;
    QString unidade;
    QString aliquota;            // rate index "01".. or "F", "I", "N"
    double quantidade = 0;
    double valorUnitario = 0;
    double bruto = 0;            // quantity x price, rounded
    double ajuste = 0;           // item surcharge (> 0) or discount (< 0)
    bool cancelado = false;

    double liquido() const;
    // What the item added to the grand total (a discount does not lower it).
    double valorGt() const;
};

struct PagamentoCupomSimulado {
    QString indice;
    double valor = 0;
    QString observacao;
    bool vinculado = false;      // a linked receipt may follow
    bool vinculadoEmitido = false;
};

enum class SituacaoCupom { Nenhum, Aberto, Fechado, Cancelado };

struct CupomSimulado {
    SituacaoCupom situacao = SituacaoCupom::Nenhum;
    int coo = 0;
    int ccf = 0;
    QDateTime abertura;
    std::vector<ItemCupomSimulado> itens;
    bool subtotalizado = false;
    double ajusteSubtotal = 0;   // surcharge (> 0) or discount (< 0)
    std::vector<PagamentoCupomSimulado> pagamentos;
    QString documentoConsumidor;
    QString nomeConsumidor;
    QString enderecoConsumidor;

    double totalItens() const;   // items still sold, net of their own adjustments
    double total() const;        // with the subtotal adjustment
    double pago() const;
    double troco() const;
    // What the coupon added to the grand total so far.
    double valorGt() const;
    // Discounts given (item and subtotal), as a positive value.
    double descontos() const;
    double acrescimos() const;
    // What each payment form took, the change out of the last payment.
    std::map<QString, double> porPagamento() const;
    // The net value per rate code with the subtotal adjustment shared in
    // proportion (the last code takes the rounding rest).
    std::map<QString, double> porAliquota() const;
};

// Totals since the last Z reduction.
struct TotaisDiaSimulado {
    QDate movimento;             // day of the first document after the last Z
    double gtInicial = 0;
    double cancelamentos = 0;
    double descontos = 0;
    double acrescimos = 0;
    double sangrias = 0;
    double suprimentos = 0;
    int cuponsCancelados = 0;
    std::map<QString, double> porAliquota;   // "01".. "F" "I" "N"
    std::map<QString, double> porPagamento;  // "01"..
};

// The document that holds a printer in Relatorio.
inline const QString Relatorio_Gerencial = QStringLiteral("GERENCIAL");
inline const QString Relatorio_Vinculado = QStringLiteral("VINCULADO");

struct MemoriaEcfSimulado {
    // Operating state: Livre, Venda, Pagamento or Relatorio. Blocked and
    // Z-required are worked out from the dates (EcfSimulado::Estado).
    EstadoEcf estado = EstadoEcf::estLivre;
    QString relatorioAberto;     // "GERENCIAL" or "VINCULADO" while in Relatorio

    int coo = 0;                 // last document number (Variaveis/numCupom)
    int ccf = 0;                 // fiscal coupons
    int crz = 0;                 // Z reductions
    int cro = 1;                 // restarts
    int gnf = 0;                 // non-fiscal documents
    int grg = 0;                 // management reports
    int cdc = 0;                 // linked receipts
    double gt = 0;               // grand total, never lowered

    TotaisDiaSimulado dia;
    QDate ultimaZData;
    int ultimaZCoo = 0;
    double ultimaZGt = 0;
    // The day as the last Z reduction closed it, and the counters it printed.
    TotaisDiaSimulado ultimaZDia;
    QDateTime ultimaZHora;       // invalid before the first Z
    int ultimaZCrz = 0, ultimaZCro = 0, ultimaZCcf = 0, ultimaZGnf = 0, ultimaZGrg = 0, ultimaZCdc = 0;
    QDate diaBloqueado;          // a Z was printed for this day

    QString numSerie = QStringLiteral("SIM0000000000001");
    QString numEcf = QStringLiteral("001");
    QString numLoja = QStringLiteral("001");
    QString versao = QStringLiteral("01.00.00");
    bool horarioVerao = false;

    std::vector<FormaPagamentoEcf> formasPagamento;
    std::vector<AliquotaEcf> aliquotas;

    QStringList cabecalho;       // LIN000..LIN004 that are not blank
    QString cnpj;
    QString ie;
    QString im;

    CupomSimulado cupom;         // the open coupon, or the last one

    const FormaPagamentoEcf* formaPagamento(const QString& indice) const;
    const AliquotaEcf* aliquota(const QString& indice) const;
};

// Reads the memory from the file (defaults for what is missing).
MemoriaEcfSimulado Le_Memoria_Ecf(const ArquivoIni& ini);
// Writes the memory into the file's sections; `estadoVisivel` goes to
// Variaveis/Estado. The caller saves the file.
void Grava_Memoria_Ecf(ArquivoIni& ini, const MemoriaEcfSimulado& memoria, EstadoEcf estadoVisivel);

// Two-digit index text: 1 -> "01".
QString Indice_Ecf(int numero);
// Money rounding of the device (2 places, decimal rounding).
double Valor_Ecf(double valor);
