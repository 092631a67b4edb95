/*
 * Runs the NFC-e emission of a sale through the exchange form troca_ and the data module dtm_.
 * NotaEletronica_NFC_E validates the note, then reads its DANFENFE progress row to choose one of
 * four paths: a first send, a resend, a refusal, or reuse of a note already authorised.
 * EnviarNotaEletronica_NFC_E writes the request, commits the progress row, hands the request over
 * and polls for the answer; autorizada finishes an authorised note. The send date, send time, file
 * names and direct-table note are left on troca_ for the exchange calls that follow, so they are
 * set before the request is generated.
 */
#include "nfce/emissao_nfce.h"

#include "base/datas.h"
#include "base/dialogos.h"
#include "base/ponto_controle.h"
#include "base/relogio.h"
#include "base/textos.h"
#include "data/dtm_nfe.h"
#include "data/sql_texto.h"
#include "nfce/arquivos_troca.h"
#include "nfce/consultas_ncm.h"
#include "nfce/frm_nfe_2g.h"
#include "nfce/registro_danfe.h"
#include "nfce/requisicao_nfce.h"
#include "nfce/tabelas_emissor.h"
#include "nfce/validacao_nfce.h"

namespace {

// The model as text for the exchange calls; conditions on the progress row pass the number 65
// directly.
const QString k_modelo = QStringLiteral("65");

// Statuses 2 to 5 inclusive count as authorised. Status 1 and status 7 are handled before this
// test, and any other value is treated as refused.
bool Autorizada(int status) { return status >= 2 && status <= 5; }

}  // namespace

EmissaoNfce::EmissaoNfce(TfrmNFE_2G& troca, TdtmNFE& dtm) : troca_(troca), dtm_(dtm) {}

// Reads the first row matching number, series, model 65 and branch. A failed select or an absent
// row leaves existe false and every field at its default. The query is closed in every case, so
// qrySelect1 is free for the next caller.
SituacaoNota EmissaoNfce::situacao(qint64 numero, qint64 serie)
{
    SituacaoNota s;
    const QString condicao = Condicao_de_Teste(numero, 65, QString::number(serie), troca_.filial);
    if (dtm_.SelectFileOrdemCampo(QStringLiteral("1"), QStringLiteral("DANFENFE"),
                                  QStringLiteral("Status_NFE, Resultado, Nro_Aleat_Envio, Data_Envio, Mensagem_2, Mensagem_3"),
                                  {}, condicao) &&
        !dtm_.qrySelect1.eof()) {
        const fb::Consulta& q = dtm_.qrySelect1;
        s.existe = true;
        s.status = int(q.campo(0).asInteger());
        s.resultado = int(q.campo(1).asInteger());
        s.numeroAleatorio = q.campo(2).asInteger();
        // A null send date gives empty text, which the voided-note message then shows as it is.
        s.dataEnvio = q.campo(3).isNull() ? QString() : q.campo(3).asDate().toString(QStringLiteral("dd/MM/yyyy"));
        s.mensagem2 = q.campo(4).asString().trimmed();
        s.mensagem3 = q.campo(5).asString().trimmed();
    }
    dtm_.qrySelect1.fecha();
    return s;
}

int EmissaoNfce::NotaEletronica_NFC_E(NotaNfce& nota, const ConfigNfe& empresa)
{
    RegistroNotas& n = nota.tblNotas;
    troca_.AjustaCnpj_do_Emitente(n.cnpj_emitente, k_modelo);

    // Messages are joined with no separator, so each message must carry its own.
    const QStringList erros = ValidarNotas(nota);
    if (!erros.isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Nota fiscal : ") + n.nro_not + QStringLiteral("  ") + n.serie_not +
                            QStringLiteral("         /          ERROS ENCONTRADOS   OU   CAMPOS NAO INFORMADOS: ") +
                            erros.join(QString()));
        return NfceNaoAutorizada;
    }

    // Only the digits of the series count: "001" gives 1, and a series without digits gives 0.
    n.nro_serie_not = Apenas_Digitos(n.serie_not).toInt();
    if (n.finalidade_nfe == 0)
        n.finalidade_nfe = 1;
    if (n.Modelo == 0)
        n.Modelo = 65;
    const qint64 numero = n.nro_not.toLongLong();
    const qint64 serie = n.nro_serie_not;

    SituacaoNota s = situacao(numero, serie);
    // With no row, this is a first send, and the numeric code is made anew.
    if (!s.existe)
        return EnviarNotaEletronica_NFC_E(nota, empresa, true);
    if (s.status == 1) {
        // An answer to the earlier attempt may be waiting: it is read first,
        // so that it is never taken for the answer to the new one.
        if (recolheRespostaPendente(numero, serie, n.email_NFE))
            s = situacao(numero, serie);
        if (s.status == 1) {
            // The stored numeric code is reused, so the resend carries the same access key as the
            // registered attempt.
            nota.Nro_Aleat_Envio = s.numeroAleatorio;
            return EnviarNotaEletronica_NFC_E(nota, empresa, false);
        }
    }
    // Status 7 refuses the note and shows the date stored in the row.
    if (s.status == 7) {
        Dialogos().Mensagem(QStringLiteral("Esta NFC-E foi inutilizada\r\nno dia ") + s.dataEnvio);
        return NfceNaoAutorizada;
    }
    if (!Autorizada(s.status)) {
        // Denied or cancelled: never an authorised note. The closing takes a
        // fresh number for the sale.
        Dialogos().Mensagem(s.mensagem2 + QStringLiteral("\r\n") + s.mensagem3);
        return NfceNaoAutorizada;
    }
    // Already authorised: the sale goes on with it.
    dtm_.UPDATEFILE(QStringLiteral("DANFENFE"),
                    QStringLiteral("Data_Envio=") + Aspas(Formata_Data(QStringLiteral("MM/DD/AAAA"), relogio().hoje())) +
                        QStringLiteral(",Timer_Envio=") + Inteiro_Sql(relogio().segundosDoDia()),
                    Condicao_de_Teste(numero, 65, QString::number(serie), troca_.filial));
    (void)dtm_.dtmNFECommit();
    troca_.EnviarEmail(troca_.Numero_do_Status(n.cnpj_emitente, QStringLiteral("Chave_NFE"), k_modelo, numero,
                                               QString::number(serie)),
                       numero, serie, k_modelo, emailCliente, QString(), emailCliente2, true);
    return NfceAutorizada;
}

// Calls ColetaRetorno up to three times and stops at the first call that returns 0. It returns
// true when at least one call returned non-zero.
bool EmissaoNfce::recolheRespostaPendente(qint64 numero, qint64 serie, const QString& email)
{
    bool recolheu = false;
    // One response per call; a few calls empty what is there.
    for (int vez = 0; vez < 3; ++vez) {
        if (troca_.ColetaRetorno(QStringLiteral("Nota"), email, k_modelo, QString::number(serie), numero, QString()) == 0)
            break;
        recolheu = true;
    }
    return recolheu;
}

int EmissaoNfce::EnviarNotaEletronica_NFC_E(NotaNfce& nota, const ConfigNfe& empresa, bool primeiroEnvio)
{
    RegistroNotas& n = nota.tblNotas;
    const qint64 numero = n.nro_not.toLongLong();
    const qint64 serie = n.nro_serie_not;
    const QString textoSerie = QString::number(serie);

    // When the status check fails, nothing is written: a restart is requested and the caller gets
    // NfceSemResposta.
    if (!troca_.StatusNfce(numero, serie)) {
        Dialogos().Mensagem(QStringLiteral(
            "Emissor da NFC-e não esta respondendo.\r\nO mesmo será reiniciado automaticamente."));
        troca_.Enviar_restart_txt();
        return NfceSemResposta;
    }

    // The direct-table mode needs the emitter's database and a note id from it.
    troca_.notaDireta.reset();
    const EmitenteNFE* e = troca_.emitente();
    if (tabelaDireta && e && !e->pathBdEmissor.isEmpty()) {
        // The database name is set before connecting, and only when no connection exists yet.
        if (!dtm_.dtbNfeEmissor.conectado()) {
            dtm_.dtbNfeEmissor.setNome(e->pathBdEmissor);
            (void)dtm_.dtmConectBancoEmissor(true);
        }
        if (dtm_.dtbNfeEmissor.conectado()) {
            // Any std::exception while getting the id drops direct mode, and the note goes out
            // through files only.
            try {
                troca_.notaDireta = NotaDiretaEmissor{Novo_Id_Nota_Emissor(dtm_), {}};
            } catch (const std::exception&) {
                troca_.notaDireta.reset();
            }
        }
    }

    // Kept on troca_ and passed on to Registra_Envio_Nota, so the progress row holds the same date
    // and time as the exchange.
    troca_.dataEnvio = Formata_Data(QStringLiteral("MM/DD/AAAA"), relogio().hoje());
    troca_.timerEnvio = relogio().segundosDoDia();
    try {
        troca_.Nome_dos_arquivos(QStringLiteral("nfce"), QStringLiteral("-fil"), numero, serie);
        if (primeiroEnvio)
            nota.Nro_Aleat_Envio = 0;  // the writers make a new numeric code
        RequisicaoNfce requisicao(nota, empresa);
        // The callbacks let the request query the NCM tables through dtm_ while it generates.
        requisicao.ncmValido = [this](const QString& ncm) { return Ncm_Valido(dtm_, ncm); };
        requisicao.buscaAliquotasNcm = [this](int uf, const QString& ncm) { return Aliquotas_Ncm(dtm_, uf, ncm); };
        // Table lines are collected only when direct mode got a note id.
        requisicao.coletaLinhasTabela = troca_.notaDireta.has_value();
        requisicao.Gera();
        troca_.textoTributos = requisicao.textoTributos();
        if (troca_.notaDireta)
            troca_.notaDireta->linhas = requisicao.linhasTabela();
        // Every failure from here on throws into the catch below: the operator sees the reason and
        // the sale gets NfceNaoAutorizada.
        if (!Grava_Arquivo_Troca(troca_.caminhos.local, requisicao.bytes()))
            throw std::runtime_error("arquivo do pedido não foi gravado");
        // The progress row, with its numeric code, is committed before the
        // emitter can see the request: a retry then sends the same access key.
        if (!Registra_Envio_Nota(dtm_, numero, textoSerie.left(3), 65, troca_.filial, nota.Nro_Aleat_Envio,
                                 troca_.dataEnvio, troca_.timerEnvio))
            throw std::runtime_error("registro da nota não foi gravado");
        Ponto_Controle(QStringLiteral("nfce: depois do registro"));
        // The request goes through Enviar_por_BD first and falls back to the "COPIAR" file copy.
        // The send is aborted only when both ways fail.
        if (!troca_.Enviar_por_BD(troca_.caminhos.local, k_modelo) &&
            !troca_.Nome_dos_arquivos(QStringLiteral("COPIAR"), {}, 0, 0))
            throw std::runtime_error("pedido não foi entregue ao emissor");
        Ponto_Controle(QStringLiteral("nfce: depois da entrega"));
    } catch (const std::exception& erro) {
        Dialogos().Mensagem(QStringLiteral("Nota NFC-e ") + n.nro_not + QStringLiteral(" nao Gerada\n\r") +
                            QString::fromUtf8(erro.what()));
        return NfceNaoAutorizada;
    }

    // Up to 601 polls with espera(100) between them. The first non-zero ColetaRetorno ends the
    // loop, and the re-read row then decides the outcome.
    for (int vez = 0; vez < 601; ++vez) {
        troca_.AjustaCnpj_do_Emitente(n.cnpj_emitente, k_modelo);
        if (troca_.ColetaRetorno(QStringLiteral("Nota"), n.email_NFE, k_modelo, textoSerie, numero, QString()) != 0) {
            Ponto_Controle(QStringLiteral("nfce: depois da resposta"));
            const SituacaoNota s = situacao(numero, serie);
            if (Autorizada(s.status))
                return autorizada(nota, numero, serie);
            Dialogos().Mensagem(s.mensagem2 + QStringLiteral("\r\n") + s.mensagem3);
            return NfceNaoAutorizada;
        }
        esperador().espera(100);
    }
    // No answer within the polls: the emitter is asked to restart and the caller gets
    // NfceSemResposta.
    Dialogos().Mensagem(QStringLiteral("Tempo de espera da NFCE esgotado."));
    troca_.Enviar_restart_txt();
    return NfceSemResposta;
}

// Requests the e-mail, calls the upload report when it is set, and shows the certificate message
// when it is not blank.
int EmissaoNfce::autorizada(const NotaNfce& nota, qint64 numero, qint64 serie)
{
    const RegistroNotas& n = nota.tblNotas;
    const QString textoSerie = QString::number(serie);
    troca_.EnviarEmail(troca_.Numero_do_Status(n.cnpj_emitente, QStringLiteral("Chave_NFE"), k_modelo, numero, textoSerie),
                       numero, serie, k_modelo, emailCliente, QString(), emailCliente2, true);
    if (relatorioEnvio)
        relatorioEnvio(n.cnpj_emitente, QStringLiteral("NFCE"), n.vlr_total_not,
                       QDate::fromString(n.Dat_emi_not, QStringLiteral("dd/MM/yyyy")));
    const QString certificado =
        troca_.Numero_do_Status(n.cnpj_emitente, QStringLiteral("memo_resp^certificado"), k_modelo, numero, textoSerie);
    if (!certificado.trimmed().isEmpty())
        Dialogos().Mensagem(QStringLiteral("Mensagem do certificado:\r\n") + certificado);
    return NfceAutorizada;
}
