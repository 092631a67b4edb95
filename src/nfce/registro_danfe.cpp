/*
 * Writes a note's sending and each emitter response into its DANFENFE row. Atribuicoes gathers
 * "column=literal" pairs; grava runs them as an update under the condition from Condicao_de_Teste
 * and commits. Only Registra_Envio_Nota inserts, so the other writers expect the row it creates.
 */
#include "nfce/registro_danfe.h"

#include "data/dtm_nfe.h"
#include "data/sql_texto.h"

#include <QStringList>

namespace {

// A literal longer than Firebird takes would lose the whole record: the memo is cut.
constexpr int k_memo = 30000;

class Atribuicoes {
public:
    // The value is cut to `largura` characters before quoting.
    Atribuicoes& texto(const char* campo, const QString& valor, int largura)
    {
        partes_ << QLatin1String(campo) + QLatin1Char('=') + Aspas(valor.left(largura));
        return *this;
    }
    Atribuicoes& inteiro(const char* campo, qint64 valor)
    {
        partes_ << QLatin1String(campo) + QLatin1Char('=') + Inteiro_Sql(valor);
        return *this;
    }
    // Pairs are joined by commas with no spaces, forming the update's assignment list.
    QString junta() const { return partes_.join(QLatin1Char(',')); }

private:
    QStringList partes_;
};

QString memoComTributos(const RetornoEmissor& r, const ContextoNota& ctx)
{
    // The tax text goes at the end, so when the whole memo is cut to k_memo the tax text is the
    // first to go.
    return r.memo + QStringLiteral("\r\nMSN_TRIB:") + ctx.textoTributos;
}

void respostaComum(Atribuicoes& a, const RetornoEmissor& r, const ContextoNota& ctx)
{
    // Every caller writes key, messages, receipt, batch, protocols and memo, even when the
    // response left them empty.
    a.inteiro("Resultado", r.resultado)
        .texto("Chave_NFE", r.chave, 60)
        .texto("Mensagem", r.mensagemCurta, 30)
        .texto("Mensagem_2", r.mensagem, 400)
        .texto("Recibo", r.recibo, 30)
        .texto("nroLote", r.lote, 30)
        .texto("nProtocolo", r.protocolo, 30)
        .texto("nProtocolonfse", r.protocoloNfse, 80)
        .texto("Memo_resp", memoComTributos(r, ctx), k_memo);
}

bool grava(TdtmNFE& dtm, const QString& atribuicoes, const QString& condicao)
{
    dtm.UPDATEFILE(QStringLiteral("DANFENFE"), atribuicoes, condicao);
    return dtm.dtmNFECommit();
}

}  // namespace

QString Condicao_de_Teste(qint64 numero, int modelo, const QString& serie, const QString& filial)
{
    // Example: numero 123, serie "1", filial "2", modelo 65 gives " nro_nota=0123 and
    // serie_nota='1' and cod_filial=02 and modelo_nf=065".
    QString c = QStringLiteral(" nro_nota=") + Inteiro_Zero(QString::number(numero)) +
                QStringLiteral(" and serie_nota=") + Aspas(serie) + QStringLiteral(" and cod_filial=") +
                Inteiro_Zero(filial);
    // A model of 0 or less leaves the model out, so the condition matches rows of any model.
    if (modelo > 0)
        c += QStringLiteral(" and modelo_nf=") + Inteiro_Zero(QString::number(modelo));
    return c;
}

bool Grava_Retorno_Nota(TdtmNFE& dtm, const QString& condicao, const RetornoEmissor& r, const ContextoNota& ctx)
{
    Atribuicoes a;
    if (Resultado_De_Sucesso(r.resultado)) {
        a.inteiro("Status_NFE", 2).texto("Des_Status_NFE", QStringLiteral("CONFIRMADA"), 30);
        respostaComum(a, r, ctx);
        a.texto("email_envio", ctx.emailCliente, 60).texto("email_Transp", ctx.emailTransp, 60);
    } else if (r.resultado == 110 || r.resultado == 301 || r.resultado == 302 || r.resultado == 998) {
        // The copy lets 998 put a fixed text in Mensagem_2 and move the emitter's message to
        // Mensagem_3; for 110, 301 and 302 Mensagem_3 is written empty.
        RetornoEmissor cancelado = r;
        QString mensagem3;
        if (r.resultado == 998) {
            mensagem3 = r.mensagem;
            cancelado.mensagem = QStringLiteral("Cancelamento automatico Homologado.");
        }
        a.inteiro("Status_NFE", 6).texto("Des_Status_NFE", QStringLiteral("CANCELADA"), 30);
        respostaComum(a, cancelado, ctx);
        a.texto("Mensagem_3", mensagem3, 400);
    } else {
        // Other results keep Status_NFE and store only the response fields.
        respostaComum(a, r, ctx);
    }
    return grava(dtm, a.junta(), condicao);
}

bool Grava_Consulta(TdtmNFE& dtm, const QString& condicao, const RetornoEmissor& r)
{
    Atribuicoes a;
    // Of the success codes only 101 and 100 change the status. Unlike a note response, the memo
    // gets no tax text, and key and protocols are written only when present, so an empty answer
    // keeps those already stored.
    if (Resultado_De_Sucesso(r.resultado)) {
        if (r.resultado == 101)
            a.inteiro("Status_NFE", 6).texto("Des_Status_NFE", QStringLiteral("CANCELADA"), 30);
        else if (r.resultado == 100)
            a.inteiro("Status_NFE", 5).texto("Des_Status_NFE", QStringLiteral("DANFE IMPRESSO"), 30);
    }
    a.inteiro("Resultado", r.resultado)
        .texto("Mensagem", r.mensagemCurta, 30)
        .texto("Mensagem_2", r.mensagem, 400)
        .texto("Recibo", r.recibo, 30)
        .texto("nroLote", r.lote, 30)
        .texto("Memo_resp", r.memo, k_memo);
    if (!r.protocolo.isEmpty())
        a.texto("nProtocolo", r.protocolo, 30);
    if (!r.protocoloNfse.isEmpty())
        a.texto("nProtocoloNfse", r.protocoloNfse, 80);
    if (!r.chave.isEmpty())
        a.texto("Chave_NFE", r.chave, 60);
    return grava(dtm, a.junta(), condicao);
}

bool Grava_Mensagem_4(TdtmNFE& dtm, const QString& condicao, const QString& mensagem)
{
    return grava(dtm, Atribuicoes().texto("Mensagem_4", mensagem, 400).junta(), condicao);
}

bool Registra_Envio_Nota(TdtmNFE& dtm, qint64 numero, const QString& serie, int modelo, const QString& filial,
                         qint64 numeroAleatorio, const QString& dataEnvio, int timerEnvio)
{
    const QString condicao = Condicao_de_Teste(numero, modelo, serie, filial);
    // A failed select counts as no row and leads to an insert.
    const bool existe = dtm.SelectFile(QStringLiteral("1"), QStringLiteral("DANFENFE"), condicao) &&
                        !dtm.qrySelect1.eof();
    dtm.qrySelect1.fecha();
    if (!existe) {
        // The branch goes through Inteiro_Zero as in the condition, so later updates find the row.
        dtm.INSERTFILE(QStringLiteral("DANFENFE"),
                       {QStringLiteral("NRO_NOTA"), QString::number(numero), QStringLiteral("SERIE_NOTA"), serie,
                        QStringLiteral("COD_FILIAL"), Inteiro_Zero(filial), QStringLiteral("MODELO_NF"),
                        QString::number(modelo), QStringLiteral("STATUS_NFE"), QStringLiteral("1"),
                        QStringLiteral("DES_STATUS_NFE"), QStringLiteral("ENVIADA"), QStringLiteral("DATA_ENVIO"),
                        dataEnvio, QStringLiteral("TIMER_ENVIO"), QString::number(timerEnvio),
                        QStringLiteral("NRO_ALEAT_ENVIO"), QString::number(numeroAleatorio)});
        return dtm.dtmNFECommit();
    }
    // A re-send does not write the numeric code, so the stored Nro_Aleat_Envio stays. Resultado,
    // Memo_resp, Mensagem_3, Mensagem_4 and the NFS-e protocol are also left as they were.
    Atribuicoes a;
    a.inteiro("Status_NFE", 1)
        .texto("Des_Status_NFE", QStringLiteral("REENVIADA"), 30)
        .texto("Chave_NFE", {}, 60)
        .texto("Mensagem", {}, 30)
        .texto("Mensagem_2", {}, 400)
        .texto("email_envio", {}, 60)
        .texto("Recibo", {}, 30)
        .texto("nroLote", {}, 30)
        .texto("nProtocolo", {}, 30)
        .texto("Data_Envio", dataEnvio, 10)
        .inteiro("Timer_Envio", timerEnvio);
    return grava(dtm, a.junta(), condicao);
}
