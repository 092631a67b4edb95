/*
 * Writes the till's issuing company into CONFIGNFE from the general settings and reads it back as
 * a ConfigNfe. A static table maps each setting to a column with its type and width. Valores turns
 * that table, plus the tax regime and the copies, into aligned lists of column names and SQL
 * literals. Criar_tabela_empresa_nfce uses those lists either as an update or as an insert. Both
 * the writer and Le_Config_Nfe match rows by comparing CNPJ digits as integers.
 */
#include "nfce/empresa_nfce.h"

#include "base/textos.h"
#include "data/config_geral.h"
#include "data/dtm_nfe.h"
#include "data/sql_texto.h"

#include <QStringList>
#include <vector>

namespace {

// One column of the company row: where its value comes from and how it is written.
struct ColunaEmpresa {
    const char* chave;   // the setting; nullptr: a fixed value
    const char* coluna;
    char tipo;           // 'S' text, 'I' integer
    int largura;         // text columns are cut to it
    // Read only when chave is null; for 'I' columns it is parsed as an integer.
    const char* fixo = nullptr;
};

const std::vector<ColunaEmpresa>& Colunas()
{
    // This order is the column order of both the insert and the update. The one path setting feeds
    // both communication-folder columns.
    static const std::vector<ColunaEmpresa> c = {
        {"nfce_edtRazao", "NOM_EMI", 'S', 60},
        {"nfce_edtFant", "FAN_EMI", 'S', 60},
        {"nfce_edtEnd", "END_EMI", 'S', 60},
        {"nfce_edtCompl", "COMPL_EMI", 'S', 60},
        {"nfce_edtNro", "NRO_END_EMI", 'S', 10},
        {"nfce_edtBairro", "BAI_EMI", 'S', 60},
        {"nfce_edtcidade_cod", "COD_MUN_EMI", 'I', 0},
        {"nfce_edtCidade", "MUN_EMI", 'S', 60},
        {"nfce_edtUf_cod", "COD_UF_EMI", 'I', 0},
        {"nfce_edtUf", "UF_EMI", 'S', 2},
        {"nfce_edtCep", "CEP_EMI", 'S', 10},
        {"nfce_edtPais_cod", "COD_PAIS_EMI", 'I', 0},
        {"nfce_edtPais", "PAIS_EMI", 'S', 30},
        {"nfce_edtFone", "FONE_EMI", 'S', 20},
        {"nfce_edtCnpj", "CNPJ_EMI", 'S', 18},
        {"nfce_edtIe", "IE_EMI", 'S', 20},
        {nullptr, "TIPO_EMI", 'S', 1, "J"},
        {"nfce_edtIm", "IM_EMI", 'S', 20},
        {"nfce_Cnae_emi", "CNAE_EMI", 'S', 7},
        {"nfce_edtPathNFCE", "PATH_COMUNICACAO", 'S', 80},
        {"nfce_edtPathNFCE", "PATH_COMUNICACAO_NFC_E", 'S', 80},
        {"nfce_PATH_BD_EMISSOR_NFE", "PATH_BD_EMISSOR_NFE", 'S', 150},
        {nullptr, "VERSAO_APL_NFE", 'S', 20, "nfe3G"},
        {nullptr, "FUSO_HORARIO", 'I', 0, "0"},
    };
    return c;
}

// The assignments of the row from the settings.
QStringList Valores(TdtmPDV& pdv, QStringList& colunas)
{
    QStringList valores;
    for (const ColunaEmpresa& c : Colunas()) {
        colunas << QLatin1String(c.coluna);
        if (c.tipo == 'I') {
            // Integer values go through toLongLong, so text that is not a number becomes 0.
            const qint64 v = c.chave ? Busca_Valor_Referencia(pdv, QLatin1String(c.chave), QStringLiteral("I")).toLongLong()
                                     : QString::fromLatin1(c.fixo).toLongLong();
            valores << Inteiro_Sql(v);
        } else {
            const QString v = c.chave ? Busca_Valor_Referencia(pdv, QLatin1String(c.chave), QStringLiteral("S")).toString()
                                      : QString::fromLatin1(c.fixo);
            // Text is trimmed before it is cut to the width; for example, " ABC " in a width-2
            // column becomes "AB".
            valores << Aspas(v.trimmed().left(c.largura));
        }
    }
    // The tax regime is its setting's first character; the test environment
    // of the tax authority is marked by 100 copies.
    const QString regime = Busca_Valor_Referencia(pdv, QStringLiteral("nfce_edtRegime"), QStringLiteral("S")).toString().trimmed();
    colunas << QStringLiteral("COD_REG_TRIB");
    // An empty setting, or one starting with a non-digit, gives 0.
    valores << Inteiro_Sql(regime.left(1).toLongLong());
    colunas << QStringLiteral("NRO_COPIAS2");
    valores << Inteiro_Sql(Busca_Valor_Referencia(pdv, QStringLiteral("nfce_edtHomolagacao"), QStringLiteral("B")).toBool() ? 100 : 0);
    return valores;
}

// Punctuation and leading zeros do not matter because both sides are compared as integers. A side
// a without digits never matches.
bool Mesmo_Cnpj(const QString& a, const QString& b)
{
    const QString da = Apenas_Digitos(a), db = Apenas_Digitos(b);
    return !da.isEmpty() && da.toLongLong() == db.toLongLong();
}

}  // namespace

bool Criar_tabela_empresa_nfce(TdtmPDV& pdv, TdtmNFE& nfe, bool sempre)
{
    // Once per run and database (tests open several).
    static QString feito;
    if (feito == nfe.dtbNFE.nome() && !sempre)
        return true;
    const QString cnpj = Busca_Valor_Referencia(pdv, QStringLiteral("nfce_edtCnpj"), QStringLiteral("S")).toString();
    QStringList colunas;
    const QStringList valores = Valores(pdv, colunas);

    nfe.dtmConectBanco(true);
    QStringList outros;
    bool existe = false;
    // Each row's CNPJ is sorted here: a match sets existe, and anything else, a null CNPJ
    // included, is queued for deletion.
    if (nfe.SelectFileOrdemCampo(QStringLiteral("1"), QStringLiteral("CONFIGNFE"), QStringLiteral("CNPJ_EMI"), {},
                                 QStringLiteral("1=1"))) {
        for (; !nfe.qrySelect1.eof(); nfe.qrySelect1.proximo()) {
            const QString c = nfe.qrySelect1.campo(0).asString();
            if (Mesmo_Cnpj(c, cnpj))
                existe = true;
            else
                outros << c;
        }
    }
    nfe.qrySelect1.fecha();
    for (const QString& c : outros)
        nfe.DeleteRegistro(QStringLiteral("CONFIGNFE"),
                           c.isNull() ? QStringLiteral("CNPJ_EMI is null") : QStringLiteral("CNPJ_EMI=") + Aspas(c));
    if (existe) {
        QStringList atribuicoes;
        for (int i = 0; i < colunas.size(); ++i)
            atribuicoes << colunas[i] + QLatin1Char('=') + valores[i];
        // Only the matching row is left: it is the one updated.
        nfe.UPDATEFILE(QStringLiteral("CONFIGNFE"), atribuicoes.join(QLatin1Char(',')), QStringLiteral("1=1"));
    } else {
        fb::Consulta& q = nfe.qryprocesso;
        q.fecha();
        // The insert reuses the same aligned column and value lists.
        q.SQL = {QStringLiteral("insert into CONFIGNFE (") + colunas.join(QLatin1Char(',')) + QStringLiteral(") values (") +
                 valores.join(QLatin1Char(',')) + QLatin1Char(')')};
        q.executa();
    }
    // The refresh follows only a successful commit.
    if (!nfe.dtmNFECommit())
        return false;
    nfe.dtmNFERefresh();
    feito = nfe.dtbNFE.nome();
    return true;
}

ConfigNfe Le_Config_Nfe(TdtmNFE& nfe, const QString& cnpj)
{
    // Returned empty when the select fails or the table has no rows.
    ConfigNfe e;
    nfe.dtmConectBanco(true);
    if (!nfe.SelectFileOrdemCampo(QStringLiteral("1"), QStringLiteral("CONFIGNFE"), {}, {}, QStringLiteral("1=1")))
        return e;
    fb::Consulta& q = nfe.qrySelect1;
    bool achou = false;
    for (; !q.eof(); q.proximo()) {
        const bool mesmo = Mesmo_Cnpj(q.campo(QStringLiteral("CNPJ_EMI")).asString(), cnpj);
        // The first row is copied whatever its CNPJ, as the fallback. After it, only a matching
        // row is copied, overwriting the fallback, and the first match ends the loop.
        if (achou && !mesmo)
            continue;
        auto texto = [&](const char* c) {
            const QString nome = QLatin1String(c);
            return q.temCampo(nome) ? q.campo(nome).asString().trimmed() : QString();
        };
        auto inteiro = [&](const char* c) {
            const QString nome = QLatin1String(c);
            // Missing or null integer columns read as 0.
            return q.temCampo(nome) && !q.campo(nome).isNull() ? int(q.campo(nome).asInteger()) : 0;
        };
        e.CNPJ_EMI = texto("CNPJ_EMI");
        e.NOM_EMI = texto("NOM_EMI");
        e.FAN_EMI = texto("FAN_EMI");
        e.IE_EMI = texto("IE_EMI");
        e.IE_SUBST_EMI = texto("IE_SUBST_EMI");
        e.IM_EMI = texto("IM_EMI");
        e.CNAE_EMI = texto("CNAE_EMI");
        e.END_EMI = texto("END_EMI");
        e.NRO_END_EMI = texto("NRO_END_EMI");
        e.COMPL_EMI = texto("COMPL_EMI");
        e.BAI_EMI = texto("BAI_EMI");
        e.COD_MUN_EMI = inteiro("COD_MUN_EMI");
        e.MUN_EMI = texto("MUN_EMI");
        e.COD_UF_EMI = inteiro("COD_UF_EMI");
        e.UF_EMI = texto("UF_EMI");
        e.CEP_EMI = texto("CEP_EMI");
        e.COD_PAIS_EMI = inteiro("COD_PAIS_EMI");
        e.PAIS_EMI = texto("PAIS_EMI");
        e.FONE_EMI = texto("FONE_EMI");
        e.COD_REG_TRIB = texto("COD_REG_TRIB");
        e.TIPO_IMP_DANF = texto("TIPO_IMP_DANF");
        e.NRO_COPIAS2 = inteiro("NRO_COPIAS2");
        achou = true;
        if (mesmo)
            break;
    }
    q.fecha();
    return e;
}
