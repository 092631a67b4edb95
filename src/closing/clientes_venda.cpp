/*
 * Finds a sale's customer in the receivables database by code, loyalty card or typed CPF/CNPJ, and
 * decides whether an amount on account may go through. Each look-up runs its query into slot "1"
 * of the data module and reads the row from that slot, so a later query in the same slot replaces
 * what an earlier one left. The credit check reads the customer's limit and balances, then the
 * credit class row from the checkout's database. It shows the class's notices in one dialog, then
 * answers through Decide_Credito or asks for a password.
 */
#include "closing/clientes_venda.h"

#include "base/dialogos.h"
#include "base/documentos.h"
#include "base/numeros.h"
#include "base/textos.h"
#include "data/dtm_pdv.h"
#include "data/dtm_receber.h"
#include "data/senhas.h"
#include "data/sql_texto.h"

namespace {

// Example: pes_cod with -5 gives "pes_cod=00", and with 42 it gives "pes_cod=042".
QString Condicao_Codigo(const QString& campo, qint64 codigo)
{
    // "0" in front, as every customer look-up writes it.
    return campo + QStringLiteral("=0") + QString::number(codigo < 0 ? 0 : codigo);
}

}  // namespace

std::optional<DadosCliente> Le_Cliente(TdtmReceber& receber, qint64 codigo)
{
    // Codes of 0 and below are never queried; nullopt covers both this case and a failed query.
    if (codigo < 1)
        return std::nullopt;
    if (!receber.SelectFileOrdemCampo(QStringLiteral("1"), QStringLiteral("Pessoa"), Condicao_Codigo("pes_cod", codigo),
                                      QString(),
                                      QStringLiteral("pes_tipo,pes_cpf,pes_cnpj,pes_nom,pes_end,pes_end_nro,pes_cid,"
                                                     "pes_uf,pes_atv,pes_crt_fidel")))
        return std::nullopt;
    const fb::Consulta& q = *receber.slot(QStringLiteral("1"));
    auto texto = [&](const char* campo) { return q.campo(QString::fromLatin1(campo)).asString().trimmed(); };
    DadosCliente c;
    c.codigo = codigo;
    // Only PES_TIPO "J" picks the CNPJ column; any other type, an empty one included, picks the
    // CPF.
    c.cpfCnpj = texto("PES_TIPO") == QLatin1String("J") ? texto("PES_CNPJ") : texto("PES_CPF");
    c.nome = texto("PES_NOM");
    c.endereco = texto("PES_END") + QLatin1Char(' ') + texto("PES_END_NRO");
    c.cidade = texto("PES_UF").isEmpty() ? texto("PES_CID") : texto("PES_CID") + QStringLiteral(" / ") + texto("PES_UF");
    // Only an explicit "F" marks the customer inactive; an empty flag counts as active.
    c.ativo = texto("PES_ATV") != QLatin1String("F");
    // The card keeps only its digits, cut to 18 so the number fits in qint64; text with no digits
    // converts to 0.
    c.cartaoFidelidade = Apenas_Digitos(texto("PES_CRT_FIDEL")).left(18).toLongLong();
    return c;
}

qint64 Cliente_Por_Cartao(TdtmReceber& receber, qint64 cartao)
{
    // Card numbers below 1 return 0 without a query; the number is compared as quoted text.
    if (cartao < 1 || !receber.SelectFileOrdemCampo(QStringLiteral("1"), QStringLiteral("pessoa"),
                                                   QStringLiteral("pes_crt_fidel=") + Aspas(QString::number(cartao)),
                                                   QString(), QStringLiteral("pes_crt_fidel,pes_cod")))
        return 0;
    return receber.slot(QStringLiteral("1"))->campo(QStringLiteral("PES_COD")).asInteger();
}

QString Filtro_Documento(const QString& digitado)
{
    const QString d = Apenas_Digitos(digitado);
    // An empty string fails the length test before d.at(0) is reached. A digit repeated through
    // the whole string, such as eleven 1s, is refused like a wrong length, and "1=2" matches no
    // row, so the look-up returns 0.
    if ((d.size() != 11 && d.size() != 14) || d.count(d.at(0)) == d.size())
        return QStringLiteral("1=2");
    if (d.size() == 11)
        return QStringLiteral("pes_cpf=") + Aspas(Mascara(d, QStringLiteral("CPF")));
    return QStringLiteral("pes_cnpj=") + Aspas(Mascara(d, QStringLiteral("CNPJ")));
}

qint64 Cliente_Por_Documento(TdtmReceber& receber, const QString& digitado)
{
    if (!receber.SelectFileOrdemCampo(QStringLiteral("1"), QStringLiteral("Pessoa"), Filtro_Documento(digitado),
                                      QString(), QStringLiteral("pes_cod")))
        return 0;
    return receber.slot(QStringLiteral("1"))->campo(QStringLiteral("PES_COD")).asInteger();
}

DecisaoCredito Decide_Credito(const QString& cre_vd_lib, const QString& cre_vd_blo, bool senhaOuLimite)
{
    // A class that does not release sales on account refuses before any password. When a password
    // is called for, the block flag is never read, so a password can release a blocked class.
    if (cre_vd_lib == QLatin1String("F"))
        return DecisaoCredito::Recusado;
    if (senhaOuLimite)
        return DecisaoCredito::PedeSenha;
    return cre_vd_blo == QLatin1String("T") ? DecisaoCredito::Recusado : DecisaoCredito::Aceito;
}

bool Verifica_credito_cliente(TdtmReceber& receber, TdtmPDV& pdv, qint64 codigo, double valor)
{
    if (!receber.SelectFileOrdemCampo(QStringLiteral("1"), QStringLiteral("Pessoa P"), Condicao_Codigo("p.pes_cod", codigo),
                                      QString(),
                                      QStringLiteral("p.pes_lim_cre,p.pes_saldo_total,p.pes_saldo_atraso,p.pes_obs,"
                                                     "p.pes_snh_especial,p.pes_cre_cod")))
        return false;
    const fb::Consulta& p = *receber.slot(QStringLiteral("1"));
    const double limite = p.campo(QStringLiteral("PES_LIM_CRE")).asFloat();
    const double saldo = p.campo(QStringLiteral("PES_SALDO_TOTAL")).asFloat();
    const double atraso = p.campo(QStringLiteral("PES_SALDO_ATRASO")).asFloat();
    const QString obs = p.campo(QStringLiteral("PES_OBS")).asString().trimmed();
    const QString senhaEspecial = p.campo(QStringLiteral("PES_SNH_ESPECIAL")).asString().trimmed();
    const qint64 classe = p.campo(QStringLiteral("PES_CRE_COD")).asInteger();
    if (!pdv.SelectFileOrdemCampo(QStringLiteral("1"), QStringLiteral("pessoaCredito C"), Condicao_Codigo("c.cre_cod", classe),
                                  QString(), QStringLiteral("c.*")))
        return false;
    const fb::Consulta& c = *pdv.slot(QStringLiteral("1"));
    auto marca = [&](const char* campo) {
        const QString nome = QString::fromLatin1(campo);
        // A flag missing from the class table reads as empty, which no test below takes as "T".
        return c.temCampo(nome) ? c.campo(nome).asString().trimmed() : QString();
    };

    QString aviso;
    bool excedido = false;
    if (marca("CRE_VD_AVISO") == QLatin1String("T"))
        aviso += QStringLiteral("Cliente com crédito ") + marca("CRE_NOM") + QStringLiteral("\r\n");
    if (marca("CRE_AVISO_SALDO") == QLatin1String("T"))
        aviso += QStringLiteral("Saldo devedor total= ") + Formata_Numero(QStringLiteral("#0.00"), saldo) + QStringLiteral("\r\n")
                 + QStringLiteral("Saldo em atraso = ") + Formata_Numero(QStringLiteral("#0.00"), atraso) + QStringLiteral("\r\n");
    // A limit of 0 or less skips the limit check. Example: with a limit of 1000, a balance of 900
    // and a sale of 150, the balance is within the limit but 1050 is not, so the second notice
    // shows and excedido is set.
    if (limite > 0) {
        if (limite < saldo) {
            aviso += QStringLiteral("Cliente com limite de crédito superado.\r\n");
            excedido = true;
        } else if (limite < saldo + valor) {
            aviso += QStringLiteral("O limite de crédito do cliente será superado.\r\n");
            excedido = true;
        }
    }
    if (marca("CRE_AVISO_OBS_CAD") == QLatin1String("T") && !obs.isEmpty())
        aviso += QStringLiteral("Observações do cadastro: ") + obs + QStringLiteral("\r\n");
    // All notices go into one dialog shown before the decision; its answer is not used.
    if (!aviso.isEmpty())
        Dialogos().Confirma(aviso, QString(), 3);

    // An exceeded limit asks for the password just as the class's own password flag does.
    const bool senhaOuLimite = marca("CRE_VD_SNH") == QLatin1String("T") || excedido;
    switch (Decide_Credito(marca("CRE_VD_LIB"), marca("CRE_VD_BLO"), senhaOuLimite)) {
    case DecisaoCredito::Recusado:
        return false;
    case DecisaoCredito::Aceito:
        return true;
    case DecisaoCredito::PedeSenha:
        break;
    }
    // A special password on the customer's record replaces the operator's release password.
    if (!senhaEspecial.isEmpty())
        return pede_senha(QStringLiteral("Senha especial"),
                          [senhaEspecial](const QString& d) { return Confere_Senha(d, senhaEspecial); });
    return Pede_Senha_Operador(pdv, QStringLiteral("SENHA_LIBERACAO"), QStringLiteral("Senha de liberação de crédito"));
}
