#pragma once
// The fiscal-printer component the device layer drives: the calls the layer
// makes, one virtual each, so the layer runs on the simulated fiscal printer
// (ecf_simulado.h) or on a recording double in tests. A call that the device
// refuses throws ErroEcf; the layer turns it into its result.
#include "base/erros.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

MERKAL_EXCECAO(ErroEcf, Exception);

// Models in the order of the component's list (positions 0 to 17).
enum class ModeloEcf {
    ecfNenhum, ecfNaoFiscal, ecfBematech, ecfSweda, ecfDaruma, ecfSchalter, ecfMecaf,
    ecfYanco, ecfDataRegis, ecfUrano, ecfICash, ecfQuattro, ecfFiscNET, ecfEpson,
    ecfNCR, ecfSwedaSTX, ecfEscECF, ecfECFVirtual
};
// "ecfNenhum" ... "ecfECFVirtual" in list order.
const QStringList& Nomes_Modelos_Ecf();
QString Nome_Modelo_Ecf(ModeloEcf modelo);

// Device states in the order of the state texts (index = "Estado" digit).
enum class EstadoEcf {
    estNaoInicializada, estDesconhecido, estLivre, estVenda, estPagamento,
    estRelatorio, estBloqueada, estRequerZ, estRequerX, estNaoFiscal
};
// "ECF não incializada", "Erro desconhecido", "Livre", ... "Não fiscal".
QString Texto_Estado_Ecf(EstadoEcf estado);

// What the layer sets after a good activation.
struct ConfiguracaoEcf {
    bool arredondaPorQtd = true;
    bool arredondamentoItemMFD = true;
    bool descricaoGrande = false;
    bool bloqueiaMouseTeclado = false;
    bool exibeMensagem = false;
    int decimaisPreco = 2;
    int decimaisQuantidade = 3;
    int timeOut = 5;
    int pausaComando = 3;
    bool ignorarTagsFormatacao = false;
    bool suprimeSemPapel = false;   // the out-of-paper suppression
};

struct FormaPagamentoEcf {
    QString indice;      // "01", "02", ...
    QString descricao;
};

struct AliquotaEcf {
    QString indice;      // "01", "02", ...
    double aliquota = 0;
    QString tipo;        // "T" (ICMS) or "S" (ISS)
};

// One totaliser of a Z reduction: a rate (ICMS "T" or ISSQN "S"), a payment
// form, a non-fiscal total or a management report.
struct TotalizadorEcf {
    QString indice;
    QString descricao;
    double aliquota = 0;
    double total = 0;
};

// What the device answers about its last Z reduction.
struct DadosReducaoZEcf {
    QDate dataMovimento;          // the day the reduction closed
    QDateTime dataHora;           // when it was printed
    QString numSerie;
    QString numEcf;
    int coo = 0;                  // the reduction's own document number
    int crz = 0, cro = 0, ccf = 0, cfc = 0, gnf = 0, grg = 0, cdc = 0;
    double grandeTotal = 0;
    double vendaBruta = 0;
    double vendaLiquida = 0;
    double cancelamentoIcms = 0, descontoIcms = 0, acrescimoIcms = 0;
    double totalIssqn = 0, cancelamentoIssqn = 0, descontoIssqn = 0, acrescimoIssqn = 0;
    std::vector<TotalizadorEcf> icms;      // one per ICMS rate of the device
    double substituicaoIcms = 0, isencaoIcms = 0, naoTributadoIcms = 0;
    std::vector<TotalizadorEcf> issqn;     // one per ISSQN rate
    double substituicaoIssqn = 0, isencaoIssqn = 0, naoTributadoIssqn = 0;
    std::vector<TotalizadorEcf> naoFiscais;
    std::vector<TotalizadorEcf> relatoriosGerenciais;
    std::vector<TotalizadorEcf> pagamentos;
    double totalTroco = 0;
    QString retorno;              // the device's answer as it came
};

class ComponenteEcf {
public:
    virtual ~ComponenteEcf() = default;

    // Set-up
    virtual void setModelo(ModeloEcf modelo) = 0;
    virtual ModeloEcf modelo() const = 0;
    virtual void setPorta(const QString& porta) = 0;
    virtual QString porta() const = 0;
    virtual void setVelocidade(int bps) = 0;
    virtual void setLinhasEntreCupons(int linhas) = 0;
    virtual void setConfiguracao(const ConfiguracaoEcf& configuracao) = 0;
    virtual void Ativar() = 0;
    virtual void Desativar() = 0;
    virtual bool Ativo() const = 0;
    virtual bool EmLinha(int milissegundos) = 0;
    virtual void MostraDadosEcf() {}

    // State
    virtual EstadoEcf Estado() = 0;
    virtual bool PoucoPapel() = 0;
    virtual bool SemPapel() = 0;
    virtual bool HorarioVerao() = 0;

    // Coupon
    virtual void AbreCupom() = 0;
    virtual void LegendaInmetroProximoItem() = 0;
    virtual void VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota,
                           double quantidade, double valorUnitario, double valorDesconto,
                           const QString& unidade, const QString& tipoDesconto,
                           const QString& descontoAcrescimo, int departamento) = 0;
    virtual void CancelaItemVendido(int item) = 0;
    virtual void IdentificaConsumidor(const QString& documento, const QString& nome,
                                      const QString& endereco) = 0;
    virtual void SubtotalizaCupom(double descontoAcrescimo) = 0;
    virtual void EfetuaPagamento(const QString& indice, double valor, const QString& observacao,
                                 bool vinculado) = 0;
    virtual void setRodapePreVenda(const QString& numero) = 0;
    virtual void FechaCupom(const QString& observacao) = 0;
    virtual void CancelaCupom() = 0;

    // Reports and cash
    virtual void LeituraX() = 0;
    virtual void ReducaoZ(std::optional<QDateTime> dataHora) = 0;
    virtual void CorrigeEstadoErro() = 0;
    virtual void AbreRelatorioGerencial() = 0;
    virtual void LinhaRelatorioGerencial(const QString& linhas) = 0;
    virtual void AbreCupomVinculado(const QString& coo, const QString& indicePagamento,
                                    double valor) = 0;
    virtual void LinhaCupomVinculado(const QString& linhas) = 0;
    virtual void FechaRelatorio() = 0;
    virtual void Sangria(double valor, const QString& observacao, const QString& descricao,
                         const QString& formaPagamento) = 0;
    virtual void Suprimento(double valor, const QString& observacao, const QString& descricao,
                            const QString& formaPagamento) = 0;
    virtual void AbreGaveta() = 0;
    virtual void MudaHorarioVerao(bool ligado) = 0;
    // The data of the last Z reduction; a component that cannot read them throws.
    virtual DadosReducaoZEcf DadosUltimaReducaoZ()
    {
        throw ErroEcf(QStringLiteral("Dados da última Redução Z não disponíveis"));
    }

    // Tables
    virtual void ProgramaFormaPagamento(const QString& descricao, bool permiteVinculado,
                                        const QString& posicao) = 0;
    virtual void ProgramaAliquota(double aliquota, const QString& tipo) = 0;
    virtual void LerTotaisAliquota() = 0;
    // The index of a rate ("01"...), or empty when the device has none.
    virtual QString AchaICMSAliquota(double aliquota) = 0;
    virtual std::vector<FormaPagamentoEcf> FormasPagamento(bool recarrega) = 0;

    // Information
    virtual QString NumCupom() = 0;
    virtual QString NumCCF() = 0;
    virtual double Subtotal() = 0;
    virtual QString NumECF() = 0;
    virtual QString NumLoja() = 0;
    virtual QString NumSerie() = 0;
    virtual QString NumSerieMFD() = 0;
    virtual QString SubModeloECF() = 0;
    virtual QString NumVersao() = 0;
    virtual int NumUltItem() = 0;
    virtual QDateTime DataHora() = 0;
};
