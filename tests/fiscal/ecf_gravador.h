/*
 * Each override hands its name and its arguments, turned into text, to grava. grava appends one
 * line to chamadas and then throws ErroEcf if that name is in recusa, so a refused call is still
 * on record before it fails. Tests set the public fields beforehand to steer what the device
 * reports, and read chamadas afterwards. The report and linked-receipt openers move estado to
 * estRelatorio, and FechaRelatorio moves it back to estLivre, so Estado() follows those calls.
 * Queries such as Estado, PoucoPapel, NumCCF or DataHora give fixed answers and are not recorded.
 */
#pragma once
// A fiscal-printer component that records every call as a line of text and
// can be told to refuse a call by its name.
#include "fiscal/componente_ecf.h"

#include <QSet>
#include <QStringList>

class EcfGravador : public ComponenteEcf {
public:
    // One entry per recorded call. It is the bare name when there were no arguments, otherwise
    // name(arg|arg|...) with amounts in two decimals, e.g. Sangria(20.00|banco|SANGRIA|DINHEIRO).
    QStringList chamadas;
    QSet<QString> recusa;           // names of calls that throw
    // Returned as-is by Estado(). Apart from the tests, only the report openers and FechaRelatorio
    // change it.
    EstadoEcf estado = EstadoEcf::estLivre;
    // Answer of EmLinha whatever wait it is given; false makes the device look switched off.
    bool emLinha = true;
    // Returned by every NumCupom call.
    QString coo = "000123";
    // Handed back by FormasPagamento whatever its flag; code 02 keeps its empty description.
    std::vector<FormaPagamentoEcf> formas{{"01", "DINHEIRO"}, {"02", ""}, {"03", "CARTAO"}};
    // Rates, as two-decimal text, that AchaICMSAliquota recognises.
    QStringList aliquotas{"18.00"};

    // The model is kept for modelo() and recorded by its name.
    void setModelo(ModeloEcf m) override { modelo_ = m; grava("setModelo", Nome_Modelo_Ecf(m)); }
    ModeloEcf modelo() const override { return modelo_; }
    void setPorta(const QString& p) override { porta_ = p; grava("setPorta", p); }
    QString porta() const override { return porta_; }
    // Speed and spacing are recorded but not kept.
    void setVelocidade(int v) override { grava("setVelocidade", QString::number(v)); }
    void setLinhasEntreCupons(int l) override { grava("setLinhasEntreCupons", QString::number(l)); }
    // Only the price decimals of the configuration reach the record.
    void setConfiguracao(const ConfiguracaoEcf& c) override { grava("setConfiguracao", QString::number(c.decimaisPreco)); }
    // grava runs before the flag changes, so a refused Ativar throws and leaves the component
    // inactive.
    void Ativar() override { grava("Ativar"); ativo_ = true; }
    void Desativar() override { grava("Desativar"); ativo_ = false; }
    bool Ativo() const override { return ativo_; }
    // The timeout argument is ignored.
    bool EmLinha(int) override { grava("EmLinha"); return emLinha; }

    EstadoEcf Estado() override { return estado; }
    bool PoucoPapel() override { return false; }
    bool SemPapel() override { return false; }
    bool HorarioVerao() override { return false; }

    void AbreCupom() override { grava("AbreCupom"); }
    void LegendaInmetroProximoItem() override { grava("LegendaInmetroProximoItem"); }
    void VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota, double qtd,
                   double unitario, double desconto, const QString& unidade, const QString& tipo,
                   const QString& da, int depto) override
    {
        // Recorded in the order received; quantity, unit price and discount are in two decimals,
        // and the department is an integer.
        grava("VendeItem", codigo, descricao, aliquota, n(qtd), n(unitario), n(desconto), unidade, tipo, da,
              QString::number(depto));
    }
    void CancelaItemVendido(int i) override { grava("CancelaItemVendido", QString::number(i)); }
    void IdentificaConsumidor(const QString& d, const QString& nome, const QString& e) override
    {
        grava("IdentificaConsumidor", d, nome, e);
    }
    void SubtotalizaCupom(double v) override { grava("SubtotalizaCupom", n(v)); }
    void EfetuaPagamento(const QString& i, double v, const QString& o, bool vinc) override
    {
        grava("EfetuaPagamento", i, n(v), o, vinc ? "vinculado" : "simples");
    }
    void setRodapePreVenda(const QString& num) override { grava("setRodapePreVenda", num); }
    void FechaCupom(const QString& obs) override { grava("FechaCupom", obs); }
    void CancelaCupom() override { grava("CancelaCupom"); }
    void LeituraX() override { grava("LeituraX"); }
    // Only whether a date and time was passed is recorded, not its value.
    void ReducaoZ(std::optional<QDateTime> dh) override { grava("ReducaoZ", dh ? "com hora" : "sem hora"); }
    void CorrigeEstadoErro() override { grava("CorrigeEstadoErro"); }
    // A report or linked receipt open puts the device in its report state, as a printer does.
    void AbreRelatorioGerencial() override
    {
        grava("AbreRelatorioGerencial");
        // Set after grava, so a refused opening leaves estado as it was.
        estado = EstadoEcf::estRelatorio;
    }
    void LinhaRelatorioGerencial(const QString& l) override { grava("LinhaRelatorioGerencial", l); }
    void AbreCupomVinculado(const QString& coo_, const QString& i, double v) override
    {
        grava("AbreCupomVinculado", coo_, i, n(v));
        // Same order as the report opener: a refused linked receipt does not change the state.
        estado = EstadoEcf::estRelatorio;
    }
    void LinhaCupomVinculado(const QString& l) override { grava("LinhaCupomVinculado", l); }
    void FechaRelatorio() override
    {
        grava("FechaRelatorio");
        estado = EstadoEcf::estLivre;
    }
    void Sangria(double v, const QString& o, const QString& d, const QString& f) override
    {
        grava("Sangria", n(v), o, d, f);
    }
    void Suprimento(double v, const QString& o, const QString& d, const QString& f) override
    {
        grava("Suprimento", n(v), o, d, f);
    }
    void AbreGaveta() override { grava("AbreGaveta"); }
    void MudaHorarioVerao(bool l) override { grava("MudaHorarioVerao", l ? "1" : "0"); }
    void ProgramaFormaPagamento(const QString& d, bool v, const QString& p) override
    {
        grava("ProgramaFormaPagamento", d, v ? "1" : "0", p);
    }
    void ProgramaAliquota(double a, const QString& t) override { grava("ProgramaAliquota", n(a), t); }
    void LerTotaisAliquota() override { grava("LerTotaisAliquota"); }
    // 18 is formatted as 18.00, found in aliquotas, and gives 01; any rate not listed gives an
    // empty string.
    QString AchaICMSAliquota(double a) override { return aliquotas.contains(QString::number(a, 'f', 2)) ? "01" : ""; }
    std::vector<FormaPagamentoEcf> FormasPagamento(bool) override { return formas; }
    // Unlike the other number queries, this read is recorded, so a test can see when the receipt
    // number was asked for.
    QString NumCupom() override { grava("NumCupom"); return coo; }
    QString NumCCF() override { return "000045"; }
    // Fixed, whatever items were sold.
    double Subtotal() override { return 12.5; }
    QString NumECF() override { return "001"; }
    QString NumLoja() override { return "001"; }
    QString NumSerie() override { return "SERIE123"; }
    QString NumSerieMFD() override { return "SERIE123"; }
    QString SubModeloECF() override { return "MP-4000 TH FI"; }
    QString NumVersao() override { return "01.00.01"; }
    int NumUltItem() override { return 7; }
    QDateTime DataHora() override { return QDateTime(QDate(2026, 12, 13), QTime(10, 20, 30)); }

private:
    // Dot and two decimals: 50 becomes 50.00, the form the tests compare against.
    static QString n(double v) { return QString::number(v, 'f', 2); }
    template <typename... A>
    void grava(const QString& nome, const A&... args)
    {
        // Each argument must build a QString, so numbers reach here already formatted by n() or
        // QString::number.
        QStringList partes{QString(args)...};
        chamadas << (partes.isEmpty() ? nome : nome + "(" + partes.join("|") + ")");
        // Checked after the line is appended, so a refused call still shows in chamadas.
        if (recusa.contains(nome))
            throw ErroEcf(nome + " recusado");
    }
    ModeloEcf modelo_ = ModeloEcf::ecfNenhum;
    QString porta_;
    bool ativo_ = false;
};
