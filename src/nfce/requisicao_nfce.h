#pragma once
// The text of the NFC-e note request handed to the emitter: written section
// by section from the note in memory and the issuing company, in the order
// the emitter reads it ([ide] ... [ICMStot], an empty line, then the item
// blocks). The same lines can be collected as name/value rows for the
// emitter's tables.
#include "nfce/gtin.h"
#include "nfce/linhas_requisicao.h"
#include "nfce/nota_nfce.h"
#include "nfce/tributos_aproximados.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class RequisicaoNfce {
public:
    // The note is read, and its numeric code is set when it is 0.
    RequisicaoNfce(NotaNfce& nota, const ConfigNfe& empresa);

    // Rates of `NcmImposto` for the emitter's state and an NCM; unset or
    // nullopt gives the fixed rates.
    BuscaAliquotasNcm buscaAliquotasNcm;
    // True when the NCM digits are in the list of valid NCM codes; unset
    // means none is (the item then carries "00000000").
    std::function<bool(const QString& ncm)> ncmValido;
    // The IBGE city code for the customer's city, state and postal code.
    std::function<QString(const QString& cidade, const QString& uf, const QString& cep)> buscaCidadeIbge;
    // GS1 prefix ranges of a valid GTIN ("ini;fim").
    QStringList faixasGtin = Faixas_Gtin_Padrao();
    // NCM codes that stopped being valid, "NCM=DD/MM/AAAA" (from that day on).
    QStringList ncmComFimVigencia;
    // Also keep the lines as (section, name, value) rows for the emitter's tables.
    bool coletaLinhasTabela = false;

    // Every writer in order, then the item blocks after an empty line.
    void Gera();

    void GeraEmitente_4g();
    void GeraDestinatario_4g();
    void GeraTransportadorVolumes();
    void GeraProdutos_Memo_4g();
    void GeraInfoADC();
    void GeraFatura_4g_com_IndPag(int modelo);
    void GeraICMSTotal_com_VtotTrib_4g();

    // The request text (CRLF line ends) and its CP1252 bytes.
    QString texto() const;
    QByteArray bytes() const;
    // The rows collected when `coletaLinhasTabela` is set, in the text's order.
    std::vector<LinhaTabelaNfce> linhasTabela() const;
    // "Vlr.aprox.trib.: Fed.:... Est.:... ( IBPT )" of the whole note.
    QString textoTributos() const;

private:
    struct ValoresItem;
    void GeraICMS_ISS_RN_Memo_4g(const RegistroItens& item, const ValoresItem& v);
    void GeraICMS_ISS_Simples_Memo_4g(const RegistroItens& item, const ValoresItem& v);
    void Gera_rotulo_vbcFcp_pFcp_vFcp(const QString& rotuloBase, const QString& rotuloAliquota,
                                      const QString& rotuloValor, double base, double aliquota,
                                      double valor);
    void GeraISSQN(const RegistroItens& item);
    void GeraPIS_Memo(const RegistroItens& item, bool servico);
    void GeraCofins_Memo(const RegistroItens& item, bool servico);
    void GeraFcpDoItem(const RegistroItens& item, bool proprio, bool st, bool retido);
    void GeraSubstituicao(const RegistroItens& item, const QString& rotuloModalidade,
                          const QString& modalidade);
    QString ncmDoItem(const RegistroItens& item) const;
    bool homologacao() const { return empresa_.NRO_COPIAS2 == 100; }
    bool regimeNormal() const { return empresa_.COD_REG_TRIB.trimmed() == QStringLiteral("3"); }
    int situacaoTributaria(const RegistroItens& item) const;

    NotaNfce& nota_;
    const ConfigNfe& empresa_;
    LinhasRequisicao texto_;
    LinhasRequisicao itens_;

    // Sums of the items for the totals and the tax sentence.
    double federal_ = 0, estadual_ = 0, tributos_ = 0;
    double vpis_ = 0, vcofins_ = 0;
    double servicos_ = 0, baseIss_ = 0, valorIss_ = 0, pisServicos_ = 0, cofinsServicos_ = 0;
    double vFcp_ = 0, vFcpSt_ = 0, vFcpStRet_ = 0;
    double vIcmsMono_ = 0, qBCMono_ = 0, vIcmsMonoRet_ = 0, qBCMonoRet_ = 0;
    bool temMono_ = false, temMonoRet_ = false;
};
