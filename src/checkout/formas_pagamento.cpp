/*
 * Loads a till's active payment forms from formaPagamento, ordered by for_nom_ecf descending.
 * Forms that need a card service the till's "ecfTefCb" setting doesn't serve are dropped, and a
 * repeated code keeps only its first row. Texts are cut to the screen's sizes. The list is then
 * stable-sorted by a key built without accents or case.
 */
#include "checkout/formas_pagamento.h"

#include "data/config_geral.h"
#include "data/consulta.h"
#include "data/dtm_pdv.h"
#include "data/sql_texto.h"

#include <QSet>
#include <algorithm>

namespace {

// Names compare as the operator reads them: without case or accents first,
// the exact text only to break ties.
QString Chave_Ordem(const QString& nome)
{
    // Canonical decomposition splits an accented letter into its base letter plus a combining
    // mark. Dropping the marks and case-folding turns "Cartão" into "cartao".
    const QString decomposto = nome.normalized(QString::NormalizationForm_D);
    QString chave;
    chave.reserve(decomposto.size());
    for (const QChar c : decomposto)
        if (c.category() != QChar::Mark_NonSpacing)
            chave += c;
    return chave.toCaseFolded();
}

bool Antes_Por_Nome(const FormaPagamentoVenda& a, const FormaPagamentoVenda& b)
{
    const int r = QString::compare(Chave_Ordem(a.nome_merkal), Chave_Ordem(b.nome_merkal));
    if (r != 0)
        return r < 0;
    // Ties on the folded key fall back to exact code-unit order: "PIX" sorts before "Pix" because
    // 'I' precedes 'i'.
    return QString::compare(a.nome_merkal, b.nome_merkal) < 0;
}

}  // namespace

bool Servico_Cartao_Sitef(int ecfTefCb)
{
    return ecfTefCb == 1 || ecfTefCb == 2;
}

std::vector<FormaPagamentoVenda> Load_formas_pgto(TdtmPDV& pdv, int numeroPdv)
{
    const QString pdvTexto = QString::number(numeroPdv);
    // The keys end in the till's number, so till 2 reads "ecfTefCb2" and "ecfPrintVinculado2".
    const int servicoCartao = Busca_Valor_Referencia(pdv, "ecfTefCb" + pdvTexto, "I").toInt();
    const bool vinculado = Busca_Valor_Referencia(pdv, "ecfPrintVinculado" + pdvTexto, "B").toBool();

    std::vector<FormaPagamentoVenda> formas;
    QSet<int> codigos;
    fb::Consulta q(pdv.ibtPDV);
    pdv.SelectFileQry(q, "formaPagamento",
                      "for_cod_pdv=" + Inteiro_Sql(numeroPdv) + " and for_atv=" + Aspas("T"), QString(),
                      "for_nom_ecf desc");
    for (; !q.eof(); q.proximo()) {
        const QString tef = q.campo("for_tem_tef").asString();
        // The file-exchange manager (3) serves the "C" forms as well.
        if (tef == QLatin1String("S") && !Servico_Cartao_Sitef(servicoCartao))
            continue;
        if (tef == QLatin1String("C") && !Servico_Cartao_Sitef(servicoCartao) && servicoCartao != 3)
            continue;
        const int codigo = static_cast<int>(q.campo("for_cod").asInteger());
        if (codigos.contains(codigo))
            continue;
        codigos.insert(codigo);

        // Text fields keep the sizes of the screen's table.
        FormaPagamentoVenda f;
        f.Codigo = codigo;
        f.nome_merkal = q.campo("for_nom").asString().left(30);
        f.nome_ecf = q.campo("for_nom_ecf").asString().left(30);
        f.Tecla_direta = static_cast<int>(q.campo("for_tec_dir").asInteger());
        // "Sim" needs both the till's linked-receipt setting and the form's own for_cf_vinc "S".
        f.forma_vinc = vinculado && q.campo("for_cf_vinc").asString() == QLatin1String("S") ? QStringLiteral("Sim")
                                                                                          : QStringLiteral("Nao");
        f.tem_parcelas = q.campo("for_parcela").asString().left(1);
        f.nro_dias = static_cast<int>(q.campo("for_prazo_venc").asInteger());
        f.Tem_Tef = tef.left(1);
        formas.push_back(f);
    }
    q.fecha();

    // stable_sort keeps the query's order among forms whose names compare equal.
    std::stable_sort(formas.begin(), formas.end(), Antes_Por_Nome);
    return formas;
}
