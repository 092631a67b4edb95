#pragma once
// The counter-cash periods (cx_movimento) without a screen: opening, closing
// and saving with their checks, supplies and withdrawals into the open
// period, and the cash documents on the printer of checkout 1. Every refusal
// is a message with a close button and leaves the data as it was. At most
// one period is open (cx_ativo 'T'); the cash postings keep its totals.
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class TdtmPDV;
class Tger_uteis;

struct PeriodoCaixa {
    qint64 id = 0;
    QString operador;
    bool ativo = false;  // cx_ativo "T"
    QDate dataAbertura;
    QString horaAbertura;    // "HH:MM:SS"
    QDate dataFechamento;    // invalid while open
    QString horaFechamento;
    double valorAbertura = 0;
    double entradas = 0;
    double saidas = 0;
    double troco = 0;
    double parcelado = 0;
    double fechamento = 0;   // opening + in - out - change
};

// The period `cxId`; nullopt when there is none.
std::optional<PeriodoCaixa> Le_Periodo_Caixa(TdtmPDV& pdv, qint64 cxId);
// The cx_id of the open period, 0 when none is open.
qint64 Caixa_Aberto(TdtmPDV& pdv);
// "Operador: " and the operator of the open period (what the till shows and
// the coupon texts print); "Operador:" alone when no period is open.
QString Texto_Operador_Caixa(TdtmPDV& pdv);

enum class EdicaoCaixa { Nenhuma, Abertura, Fechamento };

// The edit of one period, as the screen's form holds it: the screen copies
// its fields into registro() before salvar().
class CaixaBalcao {
public:
    // `uteis` collects and shows the required-field messages.
    CaixaBalcao(TdtmPDV& pdv, Tger_uteis& uteis);

    // Opening: refused while a period is open; otherwise a new period, open,
    // amounts 0, dated now.
    bool incluir();
    // Closing the period selected in the grid (its cx_id, 0 for none): refused
    // when no period is open or the selected one is closed; otherwise the
    // closing date and time are now.
    bool fechar(qint64 selecionado);
    // Checks, posts and commits the edit. False (still editing) when a check
    // failed or the commit did not go through.
    bool salvar();
    void cancelar();

    EdicaoCaixa edicao() const { return edicao_; }
    PeriodoCaixa& registro() { return registro_; }
    const PeriodoCaixa& registro() const { return registro_; }

private:
    bool confere();
    TdtmPDV& pdv_;
    Tger_uteis& uteis_;
    EdicaoCaixa edicao_ = EdicaoCaixa::Nenhuma;
    PeriodoCaixa registro_;
};

enum class LancamentoCaixa { Suprimento, Sangria };

struct DadosLancamento {
    double valor = 0;
    QString observacao;
};

// Asks the amount and remark: the window caption and the two labels. nullopt
// when the operator cancelled.
using ColetaLancamento = std::function<std::optional<DadosLancamento>(
    const QString& titulo, const QString& rotuloValor, const QString& rotuloObservacao)>;

// A supply or withdrawal on the period selected in the grid, which must be
// the open one: asks amount and remark, posts the entry into the open period
// and commits, then has the device register it (a fiscal printer's own
// document, or the receipt of Texto_Comprovante_Caixa; one that did not
// print is said to the operator, the movement stays). Amounts of 0 or less
// are refused; so is every movement while the counter cash is off in the
// settings ("edtCaixaBalcao"), before anything is asked, and one whose period
// was closed meanwhile. Each refusal says which it is. True when posted.
bool Lanca_Suprimento_Sangria(TdtmPDV& pdv, qint64 selecionado, LancamentoCaixa tipo,
                              const ColetaLancamento& coleta);

// The printer of the cash documents: model "ecfModelo1" and port
// "ecfPorta1" of the settings.
struct ImpressoraCaixa {
    QString modelo;
    QString porta;
};
ImpressoraCaixa Impressora_Documentos_Caixa(TdtmPDV& pdv);

// `texto` as a management report on that printer, which is selected as the
// current spooler printer (the one of that name, else the first whose name
// contains the port), activated and released again. False (nothing printed)
// when it could not be activated or did not print the report.
bool Imprime_Documento_Caixa(TdtmPDV& pdv, const QString& texto);

// The cash report of the selected period under the wait window. False when
// there was nothing to print or the printer did not print it, which is then
// said to the operator once the wait window is closed.
bool Imprimir_relatorio_de_caixa(TdtmPDV& pdv, qint64 selecionado, bool detalhado);
