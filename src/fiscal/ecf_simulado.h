#pragma once
// The simulated fiscal printer every fiscal-printer model runs on under Linux.
// It behaves like a fiscal printer (state machine, COO/CCF/CRZ counters, grand
// total, day totals per rate and payment form, the Z reduction that closes the
// day) and prints its documents in ESC/POS on the port set with setPorta,
// each marked as having no fiscal value.
//
// Its memory is AcbrECF001.ini in the program folder (ecf_simulado_memoria.h),
// written after every call that changes it, so a new object on the same file
// carries on where the last one stopped, an interrupted coupon included.
//
// Each call works on a copy of the memory and prints the piece of paper it
// makes (a coupon goes out call by call, as a fiscal printer prints it); the
// copy becomes the memory only when the port took the bytes, so a printer
// that does not answer leaves every counter as it was.
//
// Rate codes of VendeItem: "FF" substitution, "II" exempt, "NN" not taxed;
// a programmed rate index with its leading zero ("01"); otherwise a rate text
// ("18", "18.00", "18,00", optionally after "T" or "S") that must be
// programmed; a whole number that is no programmed rate may still name an
// index ("13"). Tables can be programmed in any state: the checkout programs
// a missing rate while it sells.
#include "fiscal/componente_ecf.h"
#include "fiscal/ecf_simulado_memoria.h"

#include <QString>
#include <functional>
#include <memory>

class ArquivoIni;
class ImpressaoEcfSimulado;
class PortaImpressora;

class EcfSimulado : public ComponenteEcf {
public:
    // The memory file: AcbrECF001.ini of the program folder unless given.
    explicit EcfSimulado(const QString& arquivoIni = QString());
    ~EcfSimulado() override;

    void setModelo(ModeloEcf modelo) override { modelo_ = modelo; }
    ModeloEcf modelo() const override { return modelo_; }
    void setPorta(const QString& porta) override { porta_ = porta; }
    QString porta() const override { return porta_; }
    void setVelocidade(int bps) override { velocidade_ = bps; }
    void setLinhasEntreCupons(int linhas) override { linhasEntreCupons_ = linhas; }
    void setConfiguracao(const ConfiguracaoEcf& configuracao) override { configuracao_ = configuracao; }
    void Ativar() override;
    void Desativar() override;
    bool Ativo() const override { return dispositivo_ != nullptr; }
    bool EmLinha(int milissegundos) override;

    EstadoEcf Estado() override;
    bool PoucoPapel() override;
    bool SemPapel() override;
    bool HorarioVerao() override { return memoria_.horarioVerao; }

    void AbreCupom() override;
    void LegendaInmetroProximoItem() override { legendaInmetro_ = true; }
    void VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota, double quantidade,
                   double valorUnitario, double valorDesconto, const QString& unidade,
                   const QString& tipoDesconto, const QString& descontoAcrescimo, int departamento) override;
    void CancelaItemVendido(int item) override;
    void IdentificaConsumidor(const QString& documento, const QString& nome, const QString& endereco) override;
    void SubtotalizaCupom(double descontoAcrescimo) override;
    void EfetuaPagamento(const QString& indice, double valor, const QString& observacao, bool vinculado) override;
    void setRodapePreVenda(const QString& numero) override { rodapePreVenda_ = numero; }
    void FechaCupom(const QString& observacao) override;
    void CancelaCupom() override;

    void LeituraX() override;
    // The date/time is not used: the simulated printer keeps the clock's.
    void ReducaoZ(std::optional<QDateTime> dataHora) override;
    void CorrigeEstadoErro() override;
    void AbreRelatorioGerencial() override;
    void LinhaRelatorioGerencial(const QString& linhas) override;
    void AbreCupomVinculado(const QString& coo, const QString& indicePagamento, double valor) override;
    void LinhaCupomVinculado(const QString& linhas) override;
    void FechaRelatorio() override;
    void Sangria(double valor, const QString& observacao, const QString& descricao,
                 const QString& formaPagamento) override;
    void Suprimento(double valor, const QString& observacao, const QString& descricao,
                    const QString& formaPagamento) override;
    void AbreGaveta() override;
    void MudaHorarioVerao(bool ligado) override;
    // The day the last Z closed, as kept in the memory file.
    DadosReducaoZEcf DadosUltimaReducaoZ() override;

    // A description already programmed is left as it is. A linked receipt is
    // allowed by each payment (EfetuaPagamento), not by the form.
    void ProgramaFormaPagamento(const QString& descricao, bool permiteVinculado, const QString& posicao) override;
    // A rate already programmed is left as it is.
    void ProgramaAliquota(double aliquota, const QString& tipo) override;
    void LerTotaisAliquota() override;
    QString AchaICMSAliquota(double aliquota) override;
    std::vector<FormaPagamentoEcf> FormasPagamento(bool recarrega) override;

    QString NumCupom() override;
    QString NumCCF() override;
    double Subtotal() override;
    QString NumECF() override { return memoria_.numEcf; }
    QString NumLoja() override { return memoria_.numLoja; }
    QString NumSerie() override { return memoria_.numSerie; }
    QString NumSerieMFD() override { return memoria_.numSerie; }
    QString SubModeloECF() override { return QStringLiteral("SIMULADOR"); }
    QString NumVersao() override { return memoria_.versao; }
    int NumUltItem() override;
    QDateTime DataHora() override;

    // The memory as it stands (counters, day totals, tables, coupon).
    const MemoriaEcfSimulado& memoria() const { return memoria_; }
    QString arquivoIni() const;

private:
    using Operacao = std::function<void(MemoriaEcfSimulado&, ImpressaoEcfSimulado&)>;
    // Runs an operation on a copy of the memory, prints what it laid out and
    // keeps the copy when the port took it.
    void executa(const Operacao& operacao);
    void grava();
    void releMemoria();
    void exigeAtivo() const;
    // The state with the day rules applied to a free printer.
    EstadoEcf estadoDe(const MemoriaEcfSimulado& m) const;
    // Throws unless the printer is free to start a document; a Z reduction and
    // an X reading are still allowed while a Z is required.
    void exigeLivre(const MemoriaEcfSimulado& m, bool reducaoOuLeitura = false) const;
    void exigeCupom(const MemoriaEcfSimulado& m, EstadoEcf estado) const;
    // A new document: COO, and the day opens with it.
    void novoDocumento(MemoriaEcfSimulado& m) const;
    QString codigoAliquota(const MemoriaEcfSimulado& m, const QString& aliquota) const;
    QString formaIndice(const MemoriaEcfSimulado& m, const QString& forma) const;
    void relatorioCaixa(bool sangria, double valor, const QString& observacao, const QString& descricao,
                        const QString& formaPagamento);
    void relatorioDoDia(bool reducao);

    std::unique_ptr<ArquivoIni> ini_;
    MemoriaEcfSimulado memoria_;
    // The memory file as this printer last wrote it: unchanged since, it is not read again.
    QDateTime gravadoEm_;
    qint64 tamanhoGravado_ = -1;
    std::unique_ptr<PortaImpressora> dispositivo_;
    ModeloEcf modelo_ = ModeloEcf::ecfNenhum;
    QString porta_;
    int velocidade_ = 0;
    int linhasEntreCupons_ = 0;
    ConfiguracaoEcf configuracao_;
    bool legendaInmetro_ = false;
    QString rodapePreVenda_;
    // Consumer given before the coupon opens: it goes into the next coupon.
    QString documentoPendente_, nomePendente_, enderecoPendente_;
};
