/*
 * Reads one customer through the till's data module into a PessoaNfce, with each column trimmed.
 */
#include "nfce/pessoa_nfce.h"

#include "data/dtm_pdv.h"

std::optional<PessoaNfce> Le_Pessoa_Nfce(TdtmPDV& pdv, qint64 codigo)
{
    if (codigo < 1)
        return std::nullopt;
    try {
        // A failed selection and a thrown std::exception both give nullopt, so the caller cannot
        // tell them apart.
        if (!pdv.SelecionaPessoa(codigo, QStringLiteral("*")))
            return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const fb::Consulta& q = pdv.qryPessoa();
    // Names are upper-cased before lookup; a column the query lacks gives an empty string.
    auto t = [&](const char* c) {
        const QString nome = QString::fromLatin1(c).toUpper();
        return q.temCampo(nome) ? q.campo(nome).asString().trimmed() : QString();
    };
    PessoaNfce p;
    p.pes_tipo = t("pes_tipo");
    p.pes_cpf = t("pes_cpf");
    p.pes_cnpj = t("pes_cnpj");
    p.pes_nom = t("pes_nom");
    p.pes_end = t("pes_end");
    p.pes_end_nro = t("pes_end_nro");
    p.pes_fon1 = t("pes_fon1");
    p.pes_bai = t("pes_bai");
    p.pes_cid = t("pes_cid");
    p.pes_cep = t("pes_cep");
    p.pes_uf = t("pes_uf");
    return p;
}
