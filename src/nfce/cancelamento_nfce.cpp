/*
 * Drives cancellation and status consultation of NFC-e notes. The public entry points split the
 * flat number list into pairs, stop under contingency, and handle each pair the same way: read its
 * DANFENFE row, send a request through the exchange object and poll for the answer. Each pair
 * gives a Marca value, and the entry points fold these into one outcome. AjustaCnpj_do_Emitente
 * sets the exchange object's emitter before each request, and troca_.retorno is read only after
 * ColetaRetorno reported an answer.
 */
#include "nfce/cancelamento_nfce.h"

#include "base/dialogos.h"
#include "base/relogio.h"
#include "data/dtm_nfe.h"
#include "data/sql_texto.h"
#include "nfce/frm_nfe_2g.h"
#include "nfce/registro_danfe.h"

#include <optional>

namespace {

// Polling budget: 400 rounds with a 250 ms wait after each call give at least 100 s before an
// answer is declared missing.
constexpr int k_rodadas = 400;
constexpr int k_intervaloMs = 250;

// The columns of a note's DANFENFE row that both operations look at.
struct LinhaNota {
    int status = 0;
    int resultado = 0;
    QString modelo;
    QString chave;
    QString protocolo;
    QString mensagem2;
    QString mensagem4;
    qint64 numero = 0;
    qint64 serie = 0;
};

// Reads the first DANFENFE row matching the condition, or nullopt when the select fails or finds
// nothing. The query is closed on every path, so the next SelectFile on the same slot starts
// clean. Key, protocol and model are trimmed; the messages are kept as stored.
std::optional<LinhaNota> leLinha(TdtmNFE& dtm, const QString& condicao)
{
    std::optional<LinhaNota> linha;
    if (dtm.SelectFile(QStringLiteral("1"), QStringLiteral("DANFENFE"), condicao) && !dtm.qrySelect1.eof()) {
        const fb::Consulta& q = dtm.qrySelect1;
        LinhaNota l;
        l.status = static_cast<int>(q.campo(QStringLiteral("STATUS_NFE")).asInteger());
        l.resultado = static_cast<int>(q.campo(QStringLiteral("RESULTADO")).asInteger());
        l.modelo = q.campo(QStringLiteral("MODELO_NF")).asString().trimmed();
        l.chave = q.campo(QStringLiteral("CHAVE_NFE")).asString().trimmed();
        l.protocolo = q.campo(QStringLiteral("NPROTOCOLO")).asString().trimmed();
        l.mensagem2 = q.campo(QStringLiteral("MENSAGEM_2")).asString();
        l.mensagem4 = q.campo(QStringLiteral("MENSAGEM_4")).asString();
        l.numero = q.campo(QStringLiteral("NRO_NOTA")).asInteger();
        l.serie = q.campo(QStringLiteral("SERIE_NOTA")).asInteger();
        linha = l;
    }
    dtm.qrySelect1.fecha();
    return linha;
}

QString cabecalho(qint64 numero, qint64 serie, const char* situacao)
{
    return QStringLiteral("Nota Fiscal: ") + QString::number(numero) + QStringLiteral("  Serie: ") +
           QString::number(serie) + QLatin1String(situacao);
}

void avisaJaCancelada(qint64 numero, qint64 serie, const QString& mensagem4)
{
    Dialogos().Mensagem(cabecalho(numero, serie, "   ja Cancelada com Sucesso: ") + QStringLiteral("\r\nMensagem = ") +
                        mensagem4);
}

const QString& naoLocalizada()
{
    static const QString t = QStringLiteral("Nota fiscal não localizada no arquivo de DANFES");
    return t;
}

const QString& semRetorno()
{
    static const QString t = QStringLiteral("Arquivo de retorno não localizado");
    return t;
}

}  // namespace

// Example: "03" passes as a short code, while "4" and a 14-character text fail; any text of 15 or
// more characters passes.
bool Justificativa_Aceita(const QString& texto)
{
    static const QStringList curtas{QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("2"),
                                    QStringLiteral("02"), QStringLiteral("3"), QStringLiteral("03")};
    return texto.size() >= 15 || curtas.contains(texto);
}

CancelamentoNFCe::CancelamentoNFCe(TfrmNFE_2G& troca, TdtmNFE& dtm) : troca_(troca), dtm_(dtm) {}

QList<CancelamentoNFCe::Par> CancelamentoNFCe::paresDe(const QList<qint64>& lista)
{
    // Walks two by two: {10, 1, 11} gives (10, 1) and (11, 0), the missing series becoming 0.
    QList<Par> pares;
    for (qsizetype i = 0; i < lista.size(); i += 2)
        pares.push_back({lista[i], i + 1 < lista.size() ? lista[i + 1] : 0});
    return pares;
}

bool CancelamentoNFCe::emContingencia(const QString& cnpj)
{
    // Companies are read again from CONFIGNFE: the mode may have changed since.
    troca_.AjustaCnpj_do_Emitente(cnpj, QStringLiteral("55"));
    const EmitenteNFE* e = troca_.emitente();
    return e && e->contingencia == 2;
}

DesfechoCancelamento CancelamentoNFCe::Cancelar(const QString& modo, const QString& cnpj, const QString& modelo,
                                                const QList<qint64>& pares, const QString& justificativa)
{
    const QList<Par> lista = paresDe(pares);
    const QString m = modo.toUpper();
    // Collecting only reads the answer to a request already sent, for the first pair; an empty
    // list fails without a dialog.
    if (m == QLatin1String("COLETAR_RETORNO")) {
        if (lista.isEmpty())
            return DesfechoCancelamento::Falhou;
        return coletaCancelamento(lista.first(), modelo) ? DesfechoCancelamento::CanceladaPeloEmissor
                                                         : DesfechoCancelamento::Falhou;
    }
    if (m != QLatin1String("ENVIAR"))
        return DesfechoCancelamento::Falhou;

    // The status update runs first so that each row's status is current when cancelaPar decides
    // whether a request is needed; its own result is not checked.
    ConsultarNFE(QStringLiteral("ATUALIZARSTATUS"), cnpj, modelo, pares);
    if (emContingencia(cnpj)) {
        Dialogos().Mensagem(QStringLiteral("Modo de operação em contingencia não permitindo cancelamento..."));
        return DesfechoCancelamento::Falhou;
    }
    bool falhou = false, cancelou = false, tratou = false;
    for (const Par& par : lista) {
        switch (cancelaPar(par, cnpj, modelo, justificativa)) {
        case Marca::Falhou: falhou = true; break;
        case Marca::Tratada: cancelou = true; break;
        case Marca::TratadaSemEnvio: tratou = true; break;
        case Marca::Nenhuma: break;
        }
    }
    // Any failed pair fails the whole call, and so does a list with no pairs. Otherwise one
    // cancellation by the emitter wins: pairs giving Tratada and TratadaSemEnvio end as
    // CanceladaPeloEmissor, while pairs giving only TratadaSemEnvio end as NadaACancelar.
    if (falhou || (!cancelou && !tratou))
        return DesfechoCancelamento::Falhou;
    return cancelou ? DesfechoCancelamento::CanceladaPeloEmissor : DesfechoCancelamento::NadaACancelar;
}

bool CancelamentoNFCe::CancelarNFE(const QString& modo, const QString& cnpj, const QString& modelo,
                                   const QList<qint64>& pares, const QString& justificativa)
{
    return Cancelar(modo, cnpj, modelo, pares, justificativa) != DesfechoCancelamento::Falhou;
}

CancelamentoNFCe::Marca CancelamentoNFCe::cancelaPar(const Par& par, const QString& cnpj, const QString& modelo,
                                                     const QString& justificativa)
{
    // A number below 1, such as the 0 of a padded pair, is passed over without a request.
    if (par.numero < 1)
        return Marca::TratadaSemEnvio;
    const std::optional<LinhaNota> linha =
        leLinha(dtm_, Condicao_de_Teste(par.numero, modelo.toInt(), QString::number(par.serie), troca_.filial));
    if (!linha) {
        Dialogos().Mensagem(naoLocalizada());
        return Marca::TratadaSemEnvio;
    }
    // The emitter is set from the row's own model before any request, so the cancellation goes out
    // under the note's model.
    troca_.AjustaCnpj_do_Emitente(cnpj, linha->modelo);
    // Status 6 is what coletaCancelamento writes for a cancelled note. A result of 110 is treated
    // the same way, and neither case sends a new request.
    if (linha->status == 6 || linha->resultado == 110) {
        avisaJaCancelada(par.numero, par.serie, linha->mensagem4);
        return Marca::TratadaSemEnvio;
    }
    if (linha->status == 1) {
        Dialogos().Mensagem(cabecalho(par.numero, par.serie, "   nao Confirmada: ") +
                            QStringLiteral("\r\nMensagem = ") + linha->mensagem2);
        return Marca::TratadaSemEnvio;
    }
    QString texto = justificativa;
    // An empty justification asks the operator once for each note. A closed dialog gives an empty
    // text, which fails the check below and marks the pair failed.
    if (texto.isEmpty()) {
        PedidoTexto pedido;
        pedido.titulo = QStringLiteral("Nota Fiscal: ") + QString::number(par.numero) + QStringLiteral("  Série: ") +
                        QString::number(par.serie);
        pedido.rotulo = QStringLiteral("Justificativa de cancelamento da nota fiscal \r\n( minimo 15 digitos )");
        texto = Dialogos().Pede_Texto(pedido).value_or(QString());
    }
    if (!Justificativa_Aceita(texto)) {
        Dialogos().Mensagem(QStringLiteral("Justificativa não informada, ou descrição inferior a 15 digitos"));
        return Marca::Falhou;
    }
    // A request that never reached the emitter is said at once, not after
    // waiting for an answer that cannot come.
    if (!troca_.EnviarCancelamento(linha->chave, linha->protocolo, texto, par.numero, par.serie)) {
        Dialogos().Mensagem(QStringLiteral("Pedido de cancelamento da nota fiscal %1 não foi entregue ao emissor.")
                                .arg(par.numero));
        return Marca::Falhou;
    }
    return coletaCancelamento(par, modelo) ? Marca::Tratada : Marca::Falhou;
}

bool CancelamentoNFCe::coletaCancelamento(const Par& par, const QString& modelo)
{
    const QString serie = QString::number(par.serie);
    // The loop stops at the first nonzero answer from ColetaRetorno, but still waits once after
    // it.
    int achou = 0;
    for (int i = 0; i < k_rodadas && achou == 0; ++i) {
        achou = troca_.ColetaRetorno(QStringLiteral("Cancelamento"), {}, modelo, serie, par.numero, {});
        esperador().espera(k_intervaloMs);
    }
    if (achou == 0) {
        Dialogos().Mensagem(semRetorno());
        return false;
    }
    const RetornoEmissor& r = troca_.retorno;
    // AnalizaResultado judges the answer held in troca_.retorno; a refusal leaves the row
    // unchanged.
    if (!troca_.AnalizaResultado()) {
        Dialogos().Mensagem(cabecalho(par.numero, par.serie, "   nao Cancelada : ") + QStringLiteral("\r\nResultado = ") +
                            QString::number(r.resultado) + QStringLiteral("\r\nMensagem = ") + r.mensagem);
        return false;
    }
    // The row is marked with status 6 and the emitter's message, cut to 400 characters. The change
    // counts only after the commit, and a failed commit returns false without a dialog.
    dtm_.UPDATEFILE(QStringLiteral("DANFENFE"),
                    QStringLiteral("Status_NFE=6,Des_Status_NFE=") + Aspas(QStringLiteral("CANCELADA")) +
                        QStringLiteral(",Mensagem_4=") + Aspas(r.mensagem.left(400)),
                    Condicao_de_Teste(par.numero, modelo.toInt(), serie, troca_.filial));
    if (!dtm_.dtmNFECommit())
        return false;
    Dialogos().Mensagem(cabecalho(par.numero, par.serie, "   Cancelada com Sucesso: ") +
                        QStringLiteral("\r\nMensagem = ") + r.mensagem);
    return true;
}

bool CancelamentoNFCe::ConsultarNFE(const QString& modo, const QString& cnpj, const QString& modelo,
                                    const QList<qint64>& pares)
{
    const QList<Par> lista = paresDe(pares);
    const QString m = modo.toUpper();
    // Only an answer code of 2 counts as success when collecting; 0 and 1 both give false.
    if (m == QLatin1String("COLETAR_STATUS")) {
        if (lista.isEmpty())
            return false;
        return coletaConsulta(lista.first(), modelo) == 2;
    }
    if (m != QLatin1String("ATUALIZARSTATUS"))
        return false;

    if (emContingencia(cnpj)) {
        Dialogos().Mensagem(QStringLiteral("Modo de operação em contingencia nao permitindo consulta..."));
        return false;
    }
    // Pairs marked Nenhuma neither fail nor count as handled, so a list whose numbers are all
    // below 1 or not found answers false.
    bool falhou = false, tratou = false;
    for (const Par& par : lista) {
        const Marca marca = consultaPar(par, cnpj, modelo);
        falhou = falhou || marca == Marca::Falhou;
        tratou = tratou || marca == Marca::Tratada;
    }
    return !falhou && tratou;
}

CancelamentoNFCe::Marca CancelamentoNFCe::consultaPar(const Par& par, const QString& cnpj, const QString& modelo)
{
    if (par.numero < 1)
        return Marca::Nenhuma;
    const std::optional<LinhaNota> linha =
        leLinha(dtm_, Condicao_de_Teste(par.numero, modelo.toInt(), QString::number(par.serie), troca_.filial));
    if (!linha) {
        Dialogos().Mensagem(naoLocalizada());
        return Marca::Nenhuma;
    }
    troca_.AjustaCnpj_do_Emitente(cnpj, linha->modelo);
    if (linha->status == 6) {
        avisaJaCancelada(par.numero, par.serie, linha->mensagem4);
        return Marca::Tratada;
    }
    // The request uses the number, series and model read from the row, not those of the pair.
    if (!troca_.EnviarConsulta(linha->chave, linha->numero, linha->serie, linha->modelo)) {
        Dialogos().Mensagem(QStringLiteral("Pedido de consulta da nota fiscal %1 não foi entregue ao emissor.")
                                .arg(par.numero));
        return Marca::Falhou;
    }
    // Answer code 2 means handled and 1 means failed; 0 means no answer came within the polling
    // budget and is reported as a missing response.
    switch (coletaConsulta(par, modelo)) {
    case 2: return Marca::Tratada;
    case 1: return Marca::Falhou;
    default:
        Dialogos().Mensagem(semRetorno());
        return Marca::Falhou;
    }
}

int CancelamentoNFCe::coletaConsulta(const Par& par, const QString& modelo)
{
    // ColetaRetorno records the answer in the note's row itself.
    int achou = 0;
    for (int i = 0; i < k_rodadas && achou == 0; ++i) {
        achou = troca_.ColetaRetorno(QStringLiteral("Consulta"), {}, modelo, QString::number(par.serie), par.numero,
                                     {});
        esperador().espera(k_intervaloMs);
    }
    return achou;
}
