/*
 * Writes the NFC-e request text for the emitter, section by section, from the note and the company
 * settings. Gera runs the header writers in a fixed order into texto_, then appends the separately
 * built item buffer itens_ after an empty line. GeraProdutos_Memo_4g must run before GeraInfoADC
 * and GeraICMSTotal_com_VtotTrib_4g, because it fills the running sums (federal_, estadual_,
 * tributos_, vpis_, vcofins_, servicos_, the FCP and monophasic totals) that those two read. The
 * note is held by reference, and GeraEmitente_4g writes a numeric code back into it when it has
 * none.
 */
#include "nfce/requisicao_nfce.h"

#include "base/arredondamento.h"
#include "base/relogio.h"
#include "base/textos.h"
#include "nfce/formatos_nfce.h"
#include "nfce/rateio_nfce.h"

#include <QDate>
#include <QRegularExpression>

namespace {

// Level passed with every field written in this file, except the card lines of a [dup] section,
// which use 8.
constexpr int kCampo = 4;  // fields of a section and of an item

QString Dinheiro(double v) { return Numero_Nfe(v, 2); }

// Strips non-digits first; with no digits left it returns a null QChar, which matches none of the
// callers' comparisons, so an empty CFOP gives idDest "1" and tpnf "1".
QChar Primeiro_Digito(const QString& cfop)
{
    const QString d = Apenas_Digitos(cfop);
    return d.isEmpty() ? QChar() : d[0];
}

// An empty string also counts as all zeros; the caller tests emptiness separately anyway.
bool Todos_Zeros(const QString& digitos)
{
    for (const QChar c : digitos)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

// Written in place of the customer's name when homologacao() is true.
const QString kHomologacaoDestinatario =
    QStringLiteral("NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");

}  // namespace

// Only references are kept, so the note and the company settings must outlive the request object.
RequisicaoNfce::RequisicaoNfce(NotaNfce& nota, const ConfigNfe& empresa) : nota_(nota), empresa_(empresa) {}

void RequisicaoNfce::Gera()
{
    GeraEmitente_4g();
    GeraDestinatario_4g();
    GeraTransportadorVolumes();
    GeraProdutos_Memo_4g();
    GeraInfoADC();
    // A note with Modelo 0 is passed as model 65.
    GeraFatura_4g_com_IndPag(nota_.tblNotas.Modelo == 0 ? 65 : nota_.tblNotas.Modelo);
    GeraICMSTotal_com_VtotTrib_4g();
    // The empty line separates the header sections from the item blocks in itens_.
    texto_.linhaVazia();
    texto_.acrescenta(itens_);
}

QString RequisicaoNfce::texto() const { return texto_.texto(); }
QByteArray RequisicaoNfce::bytes() const { return texto_.bytes(); }

std::vector<LinhaTabelaNfce> RequisicaoNfce::linhasTabela() const
{
    // Rows are returned only when coletaLinhasTabela was set; otherwise the result is empty.
    return coletaLinhasTabela ? texto_.linhasTabela() : std::vector<LinhaTabelaNfce>{};
}

// Uses the federal and state sums filled by GeraProdutos_Memo_4g; before that runs, both are 0.
QString RequisicaoNfce::textoTributos() const { return Texto_Tributos_Aproximados(federal_, estadual_); }

void RequisicaoNfce::GeraEmitente_4g()
{
    const RegistroNotas& n = nota_.tblNotas;
    const ConfigNfe& e = empresa_;
    // The code is made only once, so repeated Gera calls on the same note keep the same cnf. For
    // example, March 15 at 14:05:30 (50730 s) gives "0315" + "0730", stored as 3150730 and written
    // as "003150730".
    if (nota_.Nro_Aleat_Envio == 0) {
        // MMDD and the last four digits of the seconds since midnight.
        const QString codigo = relogio().hoje().toString(QStringLiteral("MMdd"))
                             + Zeros_A_Esquerda(relogio().segundosDoDia(), 4);
        nota_.Nro_Aleat_Envio = codigo.toLongLong();
    }
    const QChar cfop = Primeiro_Digito(n.cfop_not);
    // idDest follows the CFOP's first digit: 2 or 6 give "2", 3 or 7 give "3", and anything else,
    // including 5 or no CFOP, gives "1"; e.g. "5.102" gives "1".
    QString idDest = QStringLiteral("1");
    if (cfop == QLatin1Char('2') || cfop == QLatin1Char('6'))
        idDest = QStringLiteral("2");
    else if (cfop == QLatin1Char('3') || cfop == QLatin1Char('7'))
        idDest = QStringLiteral("3");
    // A finalidade of 0 is read as 1; indPres below is "1" only for finalidade 1.
    const int finalidade = n.finalidade_nfe == 0 ? 1 : n.finalidade_nfe;

    texto_.secao(QStringLiteral("ide"));
    texto_.valor(kCampo, QStringLiteral("cUF"), QString::number(e.COD_UF_EMI));
    texto_.valor(kCampo, QStringLiteral("cnf"), Zeros_A_Esquerda(nota_.Nro_Aleat_Envio, 9));
    texto_.valor(kCampo, QStringLiteral("natop"), Texto_Nfe(n.nat_not));
    texto_.valor(kCampo, QStringLiteral("mod"), QStringLiteral("65"));
    texto_.valor(kCampo, QStringLiteral("serie"), QString::number(n.nro_serie_not));
    texto_.valor(kCampo, QStringLiteral("nnf"), n.nro_not);
    // An NFC-e has no exit date: the emission date with the current time.
    texto_.valor(kCampo, QStringLiteral("dhemi"),
                 Data_Nfe(n.Dat_emi_not) + QLatin1Char('T')
                     + relogio().agora().time().toString(QStringLiteral("HH:mm:ss")));
    // tpnf is "0" for a CFOP starting with 1 to 3 and "1" for every other first digit.
    texto_.valor(kCampo, QStringLiteral("tpnf"),
                 cfop >= QLatin1Char('1') && cfop <= QLatin1Char('3') ? QStringLiteral("0") : QStringLiteral("1"));
    texto_.valor(kCampo, QStringLiteral("iddest"), idDest);
    texto_.valor(kCampo, QStringLiteral("tpimp"), e.TIPO_IMP_DANF);
    texto_.valor(kCampo, QStringLiteral("cmunfg"), QString::number(e.COD_MUN_EMI));
    texto_.valor(kCampo, QStringLiteral("finnfe"), QString::number(finalidade));
    texto_.valor(kCampo, QStringLiteral("indFinal"), QStringLiteral("1"));
    texto_.valor(kCampo, QStringLiteral("indPres"), finalidade == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    texto_.valor(kCampo, QStringLiteral("indIntermed"), QStringLiteral("0"));
    texto_.valor(kCampo, QStringLiteral("procemi"), QStringLiteral("0"));
    texto_.valor(kCampo, QStringLiteral("verproc"), QStringLiteral("nfe4g"));

    texto_.secao(QStringLiteral("emit"));
    // The CNPJ digits are cut to 14.
    texto_.valor(kCampo, QStringLiteral("cnpj"), Apenas_Digitos(e.CNPJ_EMI).left(14));
    texto_.valor(kCampo, QStringLiteral("xnome"), Texto_Nfe(e.NOM_EMI));
    texto_.valor(kCampo, QStringLiteral("xfant"), Texto_Nfe(e.FAN_EMI));
    texto_.valor(kCampo, QStringLiteral("ie"), Apenas_Digitos(e.IE_EMI));
    // The optional registrations are written only when they contain digits.
    if (!Apenas_Digitos(e.IE_SUBST_EMI).isEmpty())
        texto_.valor(kCampo, QStringLiteral("iest"), Apenas_Digitos(e.IE_SUBST_EMI));
    if (!Apenas_Digitos(e.IM_EMI).isEmpty())
        texto_.valor(kCampo, QStringLiteral("im"), Apenas_Digitos(e.IM_EMI));
    if (!Apenas_Digitos(e.CNAE_EMI).isEmpty())
        texto_.valor(kCampo, QStringLiteral("cnae"), Apenas_Digitos(e.CNAE_EMI));
    texto_.valor(kCampo, QStringLiteral("crt"), e.COD_REG_TRIB);

    texto_.secao(QStringLiteral("enderEmit"));
    texto_.valor(kCampo, QStringLiteral("xlgr"), Texto_Nfe(e.END_EMI));
    texto_.valor(kCampo, QStringLiteral("nro"), Texto_Nfe(e.NRO_END_EMI));
    texto_.valor(kCampo, QStringLiteral("xcpl"), Texto_Nfe(e.COMPL_EMI));
    texto_.valor(kCampo, QStringLiteral("xbairro"), Texto_Nfe(e.BAI_EMI));
    texto_.valor(kCampo, QStringLiteral("cmun"), QString::number(e.COD_MUN_EMI));
    texto_.valor(kCampo, QStringLiteral("xmun"), Texto_Nfe(e.MUN_EMI));
    texto_.valor(kCampo, QStringLiteral("uf"), e.UF_EMI);
    texto_.valor(kCampo, QStringLiteral("cep"), Apenas_Digitos(e.CEP_EMI));
    texto_.valor(kCampo, QStringLiteral("cpais"), QString::number(e.COD_PAIS_EMI));
    texto_.valor(kCampo, QStringLiteral("xpais"), Texto_Nfe(e.PAIS_EMI));
    texto_.valor(kCampo, QStringLiteral("fone"), Apenas_Digitos(e.FONE_EMI));
}

void RequisicaoNfce::GeraDestinatario_4g()
{
    const RegistroNotas& n = nota_.tblNotas;
    const QString documento = Apenas_Digitos(n.cnpj_not);
    // No [dest] section is written at all when the document is empty or all zeros, e.g.
    // "000.000.000-00".
    if (documento.isEmpty() || Todos_Zeros(documento))
        return;
    // Fewer than 12 digits is taken as a CPF; a longer document is written as a CNPJ cut to 14
    // digits.
    const bool cpf = documento.size() < 12;
    const QString ie = Apenas_Digitos(n.IE_not);
    const QChar cfop = Primeiro_Digito(n.cfop_not);
    const QString uf = n.uf_not.trimmed().toUpper();
    QString indIeDest;
    // For a CPF, indIeDest is "1" with an IE and "9" without one. For a CNPJ with an IE, it is "9"
    // only for a CFOP starting with 5 when the customer's state differs from the emitter's. For a
    // CNPJ without an IE, it is "9" for a CFOP starting with 2 or 6, or for a state in the dotted
    // list (the dots force whole-code matches), and "2" otherwise; e.g. SP gives "9", RJ gives
    // "2".
    if (cpf)
        indIeDest = ie.isEmpty() ? QStringLiteral("9") : QStringLiteral("1");
    else if (!ie.isEmpty())
        // Every NFC-e is a consumer note (indFinal 1).
        indIeDest = cfop == QLatin1Char('5') && uf != empresa_.UF_EMI.trimmed().toUpper()
                        ? QStringLiteral("9") : QStringLiteral("1");
    else
        indIeDest = cfop == QLatin1Char('2') || cfop == QLatin1Char('6')
                            || (!uf.isEmpty() && QStringLiteral(".AM.BA.CE.GO.MG.MS.MT.PA.PE.RN.SE.SP.PR.")
                                                     .contains(QLatin1Char('.') + uf + QLatin1Char('.')))
                        ? QStringLiteral("9") : QStringLiteral("2");

    texto_.secao(QStringLiteral("dest"));
    // idEstrangeiro is always written, always empty.
    texto_.valor(kCampo, QStringLiteral("idEstrangeiro"), QString());
    texto_.valor(kCampo, QStringLiteral("xnome"), homologacao() ? kHomologacaoDestinatario : Texto_Nfe(n.nom_not));
    if (cpf)
        texto_.valor(kCampo, QStringLiteral("cpf"), documento);
    else
        texto_.valor(kCampo, QStringLiteral("cnpj"), documento.left(14));
    texto_.valor(kCampo, QStringLiteral("indIeDest"), indIeDest);
    if (!ie.isEmpty())
        texto_.valor(kCampo, QStringLiteral("ie"), ie);
    if (!n.email_NFE.trimmed().isEmpty())
        texto_.valor(kCampo, QStringLiteral("email"), n.email_NFE.trimmed());

    // The [enderDest] header is written even when city, state or postal code is blank; in that
    // case the function returns and the section stays empty.
    texto_.secao(QStringLiteral("enderDest"));
    if (n.mun_not.trimmed().isEmpty() || n.uf_not.trimmed().isEmpty() || n.cep_not.trimmed().isEmpty())
        return;
    // UF "EX" gets the fixed code 9999999; otherwise the code comes from buscaCidadeIbge when it
    // is set, and stays empty when it is not.
    QString cmun;
    if (uf == QStringLiteral("EX"))
        cmun = QStringLiteral("9999999");
    else if (buscaCidadeIbge)
        cmun = buscaCidadeIbge(n.mun_not, n.uf_not, n.cep_not);
    texto_.valor(kCampo, QStringLiteral("xlgr"), Texto_Nfe(n.end_not));
    // The address number is always written as ".".
    texto_.valor(kCampo, QStringLiteral("nro"), QStringLiteral("."));
    texto_.valor(kCampo, QStringLiteral("xbairro"), Texto_Nfe(n.bai_not));
    texto_.valor(kCampo, QStringLiteral("xmun"), Texto_Nfe(n.mun_not));
    texto_.valor(kCampo, QStringLiteral("cmun"), cmun);
    texto_.valor(kCampo, QStringLiteral("uf"), n.uf_not.trimmed());
    texto_.valor(kCampo, QStringLiteral("cep"), Apenas_Digitos(n.cep_not));
    texto_.valor(kCampo, QStringLiteral("cpais"), QString::number(n.cod_pais));
    texto_.valor(kCampo, QStringLiteral("xpais"), Texto_Nfe(n.nome_pais));
    texto_.valor(kCampo, QStringLiteral("fone"), Apenas_Digitos(n.fon_not));
}

void RequisicaoNfce::GeraTransportadorVolumes()
{
    const RegistroNotas& n = nota_.tblNotas;
    // Model 0 and model 65 both count as NFC-e.
    const bool nfce = n.Modelo == 0 || n.Modelo == 65;
    static const QStringList fretes = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                       QStringLiteral("4"), QStringLiteral("5")};
    // The freight mode is the index of the trimmed value in the list: "1" gives 0 and "5" gives 4.
    // Any other value, including empty, is written as "9".
    const int frete = fretes.indexOf(n.t_fre_ct_not.trimmed());
    texto_.secao(QStringLiteral("transp"));
    texto_.valor(kCampo, QStringLiteral("modfrete"), frete < 0 ? QStringLiteral("9") : QString::number(frete));

    texto_.secao(QStringLiteral("transporta"));
    if (nfce) {
        // An NFC-e has no carrier: the section goes with empty values.
        for (const char* chave : {"cpf", "xnome", "xEnder", "xmun", "uf"})
            texto_.valor(kCampo, QString::fromLatin1(chave), QString());
        return;
    }
    const QString documento = Apenas_Digitos(n.t_cnpj_not);
    // A document under 12 digits goes out as a CPF with no IE; otherwise it goes out as a CNPJ
    // with its IE, or "ISENTO" when the IE has no digits.
    if (documento.size() < 12) {
        texto_.valor(kCampo, QStringLiteral("cpf"), documento);
    } else {
        texto_.valor(kCampo, QStringLiteral("cnpj"), documento.left(14));
        const QString ie = Apenas_Digitos(n.t_ie_not);
        texto_.valor(kCampo, QStringLiteral("ie"), ie.isEmpty() ? QStringLiteral("ISENTO") : ie);
    }
    texto_.valor(kCampo, QStringLiteral("xnome"), Texto_Nfe(n.t_nom_not));
    texto_.valor(kCampo, QStringLiteral("xEnder"), Texto_Nfe(n.t_end_not));
    texto_.valor(kCampo, QStringLiteral("xmun"), Texto_Nfe(n.t_mun_not));
    texto_.valor(kCampo, QStringLiteral("uf"), n.t_uf_mun_not.trimmed());
    // The vehicle section is written only when there is a plate.
    if (!n.t_pla_vei_not.trimmed().isEmpty()) {
        texto_.secao(QStringLiteral("Veictransp"));
        texto_.valor(kCampo, QStringLiteral("placa"), Texto_Nfe(n.t_pla_vei_not));
        texto_.valor(kCampo, QStringLiteral("uf"), n.t_uf_mun_not.trimmed());
        texto_.valor(kCampo, QStringLiteral("rntc"), QString());
    }
    // The six volume fields are concatenated and trimmed, so [Vol] is written when any of them has
    // non-blank text.
    if (!(n.t_qtd_not + n.t_esp_not + n.t_marca_not + n.t_num_not + n.t_pes_liq_not + n.t_pes_bru_not)
             .trimmed().isEmpty()) {
        texto_.secao(QStringLiteral("Vol"));
        texto_.valor(kCampo, QStringLiteral("qvol"), n.t_qtd_not.trimmed());
        texto_.valor(kCampo, QStringLiteral("esp"), Texto_Nfe(n.t_esp_not));
        texto_.valor(kCampo, QStringLiteral("marca"), Texto_Nfe(n.t_marca_not));
        texto_.valor(kCampo, QStringLiteral("nvol"), Texto_Nfe(n.t_num_not));
        texto_.valor(kCampo, QStringLiteral("pesol"), n.t_pes_liq_not.trimmed());
        texto_.valor(kCampo, QStringLiteral("pesob"), n.t_pes_bru_not.trimmed());
    }
}

void RequisicaoNfce::GeraInfoADC()
{
    const QString tributos = textoTributos();
    const QString obs = nota_.tblNotas.obs_Geral;
    QString infcpl;
    // With no observations, infcpl is the tax sentence plus "||". Otherwise each non-blank line is
    // followed by "|": e.g. "A\r\n\r\nB" gives "A|B|", and infcpl becomes the tax sentence + "|" +
    // Texto_Nfe("A|B|") + "|". When every line is blank, only the tax sentence is written.
    if (obs.trimmed().isEmpty()) {
        infcpl = tributos + QStringLiteral("||");
    } else {
        QString observacoes;
        for (const QString& linha : obs.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
            if (!linha.trimmed().isEmpty())
                observacoes += linha + QLatin1Char('|');
        infcpl = observacoes.isEmpty() ? tributos
                                       : tributos + QLatin1Char('|') + Texto_Nfe(observacoes) + QLatin1Char('|');
    }
    texto_.secao(QStringLiteral("infadic"));
    texto_.valor(kCampo, QStringLiteral("infcpl"), infcpl);
}

void RequisicaoNfce::GeraFatura_4g_com_IndPag(int modelo)
{
    Q_UNUSED(modelo);  // only the NFC-e payments (model 65) are written here
    const RegistroNotas& n = nota_.tblNotas;
    // The [Fat] and [dup] sections are written only when the note has instalments.
    const bool temDuplicatas = !nota_.tblFatura.empty();
    if (temDuplicatas) {
        // vOrig and vLiq are the instalment sum rounded once, e.g. 33.333 + 33.333 + 33.334 gives
        // 100.00; vDesc is always 0.00.
        double soma = 0;
        for (const RegistroFatura& f : nota_.tblFatura)
            soma += f.valor_fat;
        soma = Arredonda_Decimal(soma, 2);
        texto_.secao(QStringLiteral("Fat"));
        texto_.valor(kCampo, QStringLiteral("nFat"), n.nro_not);
        texto_.valor(kCampo, QStringLiteral("vOrig"), Dinheiro(soma));
        texto_.valor(kCampo, QStringLiteral("vDesc"), QStringLiteral("0.00"));
        texto_.valor(kCampo, QStringLiteral("vLiq"), Dinheiro(soma));
        for (const RegistroFatura& f : nota_.tblFatura) {
            texto_.secao(QStringLiteral("dup"));
            texto_.valor(kCampo, QStringLiteral("ndup"), f.nro_fat);
            texto_.valor(kCampo, QStringLiteral("dvenc"), Data_Nfe(f.data));
            texto_.valor(kCampo, QStringLiteral("vdup"), Dinheiro(f.valor_fat));
            // When crt_vinc is "T" (after trimming, case ignored), three extra lines are written
            // at level 8 under the instalment, carrying crt_cnpj, the first two characters of
            // crt_tBand and crt_cAut.
            if (f.crt_vinc.trimmed().toUpper() == QStringLiteral("T")) {
                texto_.valor(8, QStringLiteral("nfat"), f.crt_cnpj);
                texto_.valor(8, QStringLiteral("n_par"), f.crt_tBand.left(2));
                texto_.valor(8, QStringLiteral("vfat"), f.crt_cAut);
            }
        }
    }
    const int finalidade = n.finalidade_nfe == 0 ? 1 : n.finalidade_nfe;
    texto_.secao(QStringLiteral("pag"));
    // Any finalidade other than 1 or 2 gets a single [detPag] with tPag "90" and a zero value, and
    // no vTroco line.
    if (finalidade != 1 && finalidade != 2) {
        texto_.secao(QStringLiteral("detPag"));
        texto_.valor(kCampo, QStringLiteral("indPag"), QStringLiteral("0"));
        texto_.valor(kCampo, QStringLiteral("tPag"), QStringLiteral("90"));
        texto_.valor(kCampo, QStringLiteral("vPag"), QStringLiteral("0.00"));
        return;
    }
    // vTroco is always written as 0.00.
    texto_.valor(kCampo, QStringLiteral("vTroco"), QStringLiteral("0.00"));
    texto_.secao(QStringLiteral("detPag"));
    if (temDuplicatas) {
        // The emitter builds the detailed payments from the [dup] lines.
        texto_.valor(kCampo, QStringLiteral("indPag"), QStringLiteral("1"));
        texto_.valor(kCampo, QStringLiteral("tPag"), QStringLiteral("99"));
        texto_.valor(kCampo, QStringLiteral("xPag"), QStringLiteral("Outros pagamentos"));
    } else {
        // Without instalments, a single payment line with the fixed tPag "01" is written.
        texto_.valor(kCampo, QStringLiteral("indPag"), QStringLiteral("0"));
        texto_.valor(kCampo, QStringLiteral("tPag"), QStringLiteral("01"));
    }
    // vPag is the note total in both branches.
    texto_.valor(kCampo, QStringLiteral("vPag"), Dinheiro(n.vlr_total_not));
}

void RequisicaoNfce::GeraICMSTotal_com_VtotTrib_4g()
{
    const RegistroNotas& n = nota_.tblNotas;
    texto_.secao(QStringLiteral("ICMStot"));
    // Most totals come from the note record; PIS, COFINS, the approximate taxes, FCP and the
    // monophasic values come from the sums built over the items.
    texto_.valor(kCampo, QStringLiteral("vbc"), Dinheiro(n.base_icm_not));
    texto_.valor(kCampo, QStringLiteral("vicms"), Dinheiro(n.vlr_icm_not));
    texto_.valor(kCampo, QStringLiteral("vicmsDeson"), Dinheiro(0));
    texto_.valor(kCampo, QStringLiteral("vbcst"), Dinheiro(n.base_icm_s_not));
    texto_.valor(kCampo, QStringLiteral("vst"), Dinheiro(n.vlr_imc_s_not));
    // Service values are taken out of the products total, e.g. 150.00 of items with 50.00 of
    // services gives 100.00.
    texto_.valor(kCampo, QStringLiteral("vprod"), Dinheiro(Arredonda_Decimal(n.vlr_tot_pro_not - servicos_, 2)));
    texto_.valor(kCampo, QStringLiteral("vfrete"), Dinheiro(n.vlr_fre_not));
    texto_.valor(kCampo, QStringLiteral("vseg"), Dinheiro(n.vlr_seg_not));
    texto_.valor(kCampo, QStringLiteral("vdesc"), Dinheiro(n.vlr_desc_not));
    texto_.valor(kCampo, QStringLiteral("vii"), Dinheiro(0));
    texto_.valor(kCampo, QStringLiteral("vipi"), Dinheiro(n.vlr_ipi_not));
    texto_.valor(kCampo, QStringLiteral("vpis"), Dinheiro(vpis_));
    texto_.valor(kCampo, QStringLiteral("vcofins"), Dinheiro(vcofins_));
    texto_.valor(kCampo, QStringLiteral("voutro"), Dinheiro(n.vlr_out_not));
    texto_.valor(kCampo, QStringLiteral("vnf"), Dinheiro(n.vlr_total_not));
    texto_.valor(kCampo, QStringLiteral("vtottrib"), Dinheiro(tributos_));
    // The monophasic totals appear only when some item wrote a CST 02 or 15 group (own) or a CST
    // 61 group (retained).
    if (temMono_) {
        texto_.valor(kCampo, QStringLiteral("vIcmsMono"), Dinheiro(vIcmsMono_));
        texto_.valor(kCampo, QStringLiteral("qBCMono"), Numero_Nfe(qBCMono_, 4));
    }
    if (temMonoRet_) {
        texto_.valor(kCampo, QStringLiteral("vIcmsMonoRet"), Dinheiro(vIcmsMonoRet_));
        texto_.valor(kCampo, QStringLiteral("qBCMonoRet"), Numero_Nfe(qBCMonoRet_, 4));
    }
    // Each FCP total is written only when it is positive.
    if (vFcp_ > 0)
        texto_.valor(kCampo, QStringLiteral("vFcp"), Dinheiro(vFcp_));
    if (vFcpSt_ > 0)
        texto_.valor(kCampo, QStringLiteral("vFcpst"), Dinheiro(vFcpSt_));
    if (vFcpStRet_ > 0)
        texto_.valor(kCampo, QStringLiteral("vFcpStRet"), Dinheiro(vFcpStRet_));

    // The ISSQN totals section exists only when some item was a service; its competence date is
    // the emission date.
    if (servicos_ > 0) {
        texto_.secao(QStringLiteral("ISSQNTOT"));
        texto_.valor(kCampo, QStringLiteral("vServ"), Dinheiro(servicos_));
        texto_.valor(kCampo, QStringLiteral("vbc"), Dinheiro(baseIss_));
        texto_.valor(kCampo, QStringLiteral("viss"), Dinheiro(valorIss_));
        texto_.valor(kCampo, QStringLiteral("vpis"), Dinheiro(pisServicos_));
        texto_.valor(kCampo, QStringLiteral("vcofins"), Dinheiro(cofinsServicos_));
        texto_.valor(kCampo, QStringLiteral("dCompet"), Data_Nfe(n.Dat_emi_not));
    }
}
