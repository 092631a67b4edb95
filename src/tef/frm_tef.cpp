/*
 * Runs card transactions with the TEF manager through request and response files in the TEF_DIAL
 * folders. Each message is a set of numbered Intpos lines published by troca_. A status file
 * carrying the same identifier acknowledges it, and a response file answers it.
 * RealizaTransacaoCRT sends a sale or ADM request and keeps the response in tblTEF_. The receipt
 * is then printed, and the transaction is confirmed with CNF when printing succeeded or undone
 * with NCN when it failed. Verifica_Transacao_Pendente undoes a response left on disk by an
 * earlier run.
 */
#include "tef/frm_tef.h"

#include "base/arquivos.h"
#include "base/dialogos.h"
#include "base/numeros.h"
#include "base/relogio.h"
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/tlib_fiscal.h"
#include "tef/comprovante_tef.h"

namespace {

const QString NAO_RESPONDE_GERENCIADOR = QStringLiteral("Gerenciador TEF não responde. Tentar novamente?");

// A response being waited for is given up on only by the operator, asked
// every 5 minutes (600 rounds of 0.5 s): a manager that took the request
// normally answers long before.
constexpr int RODADAS_ATE_PERGUNTAR = 600;

} // namespace

TfrmTEF::TfrmTEF() : troca_(Pastas_Tef(QStringLiteral("TEF_DIAL")))
{
    Cria_Pastas_Tef(troca_.pastas());
}

// A liveness probe: an ATV request with a fresh identifier, answered when the status file shows
// that identifier. The old status is removed first so a stale one cannot answer, and an unanswered
// request is withdrawn so the manager does not pick it up later.
bool TfrmTEF::Gerenciador_Responde()
{
    troca_.Apaga_Status();
    const QString id = Novo_Identificador_Tef();
    if (troca_.Publica({Linha_Intpos(0, 0, QStringLiteral("ATV")), Linha_Intpos(1, 0, id)})
        && troca_.Aguarda_Status(id))
        return true;
    troca_.Apaga_Requisicao();
    return false;
}

// Returns 0 when the manager answers. Otherwise the operator is told, the launcher (when set)
// starts the manager program, and 1 is returned without waiting for it.
int TfrmTEF::VerificaGerenciadorPadrao()
{
    if (Gerenciador_Responde())
        return 0;
    Dialogos().Mensagem(QStringLiteral("Gerenciador padrão não esta ATIVO, e sera ativado automaticamente"));
    if (lancador)
        lancador(troca_.pastas().programa);
    return 1;
}

// After a launch, the manager is probed again until it answers or the operator declines to retry.
bool TfrmTEF::Aguarda_Gerenciador()
{
    if (VerificaGerenciadorPadrao() == 0)
        return true;
    for (;;) {
        if (Gerenciador_Responde())
            return true;
        if (!Dialogos().Pergunta(NAO_RESPONDE_GERENCIADOR))
            return false;
    }
}

int TfrmTEF::RealizaTransacaoCRT(const QString& documento, const QString& valorCentavos, const QString& tipo,
                                 const QString& horaRequisicao)
{
    Q_UNUSED(horaRequisicao);  // identifiers come from the clock
    const QString id = Novo_Identificador_Tef();
    QStringList linhas;
    // ADM carries only the command and the identifier. A sale adds the document in field 2 and the
    // amount in field 3.
    if (tipo.compare(QLatin1String("ADM"), Qt::CaseInsensitive) == 0) {
        linhas = {Linha_Intpos(0, 0, QStringLiteral("ADM")), Linha_Intpos(1, 0, id)};
    } else {
        QString centavos;
        // Only digits are kept, so "12,34" and "12.34" both send 1234.
        for (QChar c : valorCentavos)
            if (c.isDigit())
                centavos += c;
        linhas = {Linha_Intpos(0, 0, tipo), Linha_Intpos(1, 0, id), Linha_Intpos(2, 0, documento),
                  Linha_Intpos(3, 0, centavos)};
    }
    // The old status is removed before publishing, so only an acknowledgment of this identifier
    // counts.
    troca_.Apaga_Status();
    if (!troca_.Publica(linhas) || !troca_.Aguarda_Status(id)) {
        troca_.Apaga_Requisicao();
        return 1;
    }

    std::optional<RespostaIntpos> resposta;
    // The response is looked for before each 0.5 s wait, so an answer already there costs no
    // delay.
    for (int rodada = 1; !(resposta = troca_.Coleta_Resposta(id)); ++rodada) {
        if (rodada % RODADAS_ATE_PERGUNTAR == 0 && !Dialogos().Pergunta(NAO_RESPONDE_GERENCIADOR)) {
            // A late answer stays in the response folder: the recovery undoes it.
            troca_.Apaga_Requisicao();
            return 1;
        }
        esperador().espera(500);
    }
    tblTEF_ = *resposta;

    // Field 030 holds the text shown to the operator.
    const QString mensagem = Valor_Intpos(tblTEF_, QStringLiteral("030"));
    const bool semComprovante = Linhas_Do_Comprovante(tblTEF_) < 1;
    int resultado = 0;
    // A refused transaction with no receipt lines has nothing to print or undo, so its response is
    // deleted here. A refused one with receipt lines keeps its response on disk.
    if (!Transacao_Aprovada(tblTEF_)) {
        resultado = 1;
        if (semComprovante) {
            if (!mensagem.isEmpty())
                Dialogos().Confirma(mensagem, QStringLiteral("Atenção"), 3);
            troca_.Apaga_Resposta();
        }
    } else if (semComprovante && !mensagem.isEmpty()) {
        Dialogos().Confirma(mensagem, QString(), 3);
    }
    // The request is withdrawn on both outcomes once the wait is over.
    troca_.Apaga_Requisicao();
    return resultado;
}

QString TfrmTEF::Coleta_Valor_Da_Transacao(const QString& codigo) const { return Valor_Intpos(tblTEF_, codigo); }

// True when the response has no receipt lines; btnADMClick then confirms without printing.
bool TfrmTEF::Tem_Cupom_para_Imprimir_28() const { return Linhas_Do_Comprovante(tblTEF_) < 1; }

bool TfrmTEF::ConfirmaTransacao()
{
    if (!Aguarda_Gerenciador())
        return false;
    // A CNF is sent only for a response with receipt lines, echoing fields 002 (when present),
    // 010, 012 and 027. The response is deleted in either case.
    if (Linhas_Do_Comprovante(tblTEF_) >= 1) {
        QStringList linhas{Linha_Intpos(0, 0, QStringLiteral("CNF")), Linha_Intpos(1, 0, Novo_Identificador_Tef())};
        const QString documento = Coleta_Valor_Da_Transacao(QStringLiteral("002"));
        if (!documento.isEmpty())
            linhas << Linha_Intpos(2, 0, documento);
        linhas << Linha_Intpos(10, 0, Coleta_Valor_Da_Transacao(QStringLiteral("010")))
               << Linha_Intpos(12, 0, Coleta_Valor_Da_Transacao(QStringLiteral("012")))
               << Linha_Intpos(27, 0, Coleta_Valor_Da_Transacao(QStringLiteral("027")));
        troca_.Publica(linhas);
    }
    troca_.Apaga_Resposta();
    return true;
}

// Undoes the transaction in tblTEF_ by echoing the same fields as a confirmation, except that
// field 002 is sent even when empty.
void TfrmTEF::Envia_NCN()
{
    troca_.Publica({Linha_Intpos(0, 0, QStringLiteral("NCN")), Linha_Intpos(1, 0, Novo_Identificador_Tef()),
                    Linha_Intpos(2, 0, Coleta_Valor_Da_Transacao(QStringLiteral("002"))),
                    Linha_Intpos(10, 0, Coleta_Valor_Da_Transacao(QStringLiteral("010"))),
                    Linha_Intpos(12, 0, Coleta_Valor_Da_Transacao(QStringLiteral("012"))),
                    Linha_Intpos(27, 0, Coleta_Valor_Da_Transacao(QStringLiteral("027")))});
}

// Fields that are empty are left out. 003 is divided by 100 before formatting, so "1050" becomes
// 10.5.
QString TfrmTEF::Dados_Da_Transacao() const
{
    QString texto;
    const QString rede = Coleta_Valor_Da_Transacao(QStringLiteral("010"));
    const QString nsu = Coleta_Valor_Da_Transacao(QStringLiteral("012"));
    const QString valor = Coleta_Valor_Da_Transacao(QStringLiteral("003"));
    if (!rede.isEmpty())
        texto += QStringLiteral(" Rede: ") + rede + QLatin1Char('\n');
    if (!nsu.isEmpty())
        texto += QStringLiteral("  NSU: ") + nsu + QLatin1Char('\n');
    if (!valor.isEmpty())
        texto += QStringLiteral("Valor: ")
                 + Formata_Numero(QStringLiteral("#,##0.00"), double(Numero_Intpos_Ou_Zero(valor)) / 100.0);
    return texto;
}

bool TfrmTEF::NaoConfirmaTransacao()
{
    if (!Aguarda_Gerenciador())
        return false;
    // With neither the backup nor the response on disk, there is nothing to undo.
    if (!Existe_Arquivo(troca_.arquivoBackup()) && !Existe_Arquivo(troca_.arquivoResposta()))
        return true;
    Envia_NCN();
    Dialogos().Confirma(QStringLiteral("Cancelada a Transação\n") + Dados_Da_Transacao(), QString(), 3);
    troca_.Apaga_Resposta();
    if (Impressora_Ativa_TEF())
        Fechar_Relatorio_TEF();
    return true;
}

int TfrmTEF::Verifica_Transacao_Pendente()
{
    // Restaura_Backup runs before the check, and the check then looks only at the response file.
    troca_.Restaura_Backup();
    if (!Existe_Arquivo(troca_.arquivoResposta()))
        return 0;
    if (!Aguarda_Gerenciador())
        return 0;  // stays on disk for the next look
    tblTEF_ = TrocaIntpos::Le_Arquivo(troca_.arquivoResposta());
    // Responses without receipt lines are simply dropped. Those with lines are undone with NCN and
    // the operator is told.
    if (Linhas_Do_Comprovante(tblTEF_) < 1) {
        troca_.Apaga_Resposta();
        return 0;
    }
    Envia_NCN();
    Dialogos().Confirma(QStringLiteral("Última transação TEF foi cancelada.\n\n") + Dados_Da_Transacao(), QString(), 3);
    troca_.Apaga_Resposta();
    // The printer is opened so any report the interrupted transaction left can be closed, and it
    // is released afterwards.
    InitCom(impressora);
    if (Impressora_Ativa_TEF())
        Fechar_Relatorio_TEF();
    Libera_Impressora_Tef(impressora);
    return 0;
}

int TfrmTEF::Imprime_E_Conclui(const QString& texto, int tipo, const QString& indicePagamento, const QString& valor,
                               const QString& documento, int vias)
{
    // tipo 1 is the linked receipt and any other value a management report. The copy count passes
    // through Vias_Comprovante_Tef first.
    const int resultado =
        Imprime_Comprovante_Tef(texto, tipo == 1 ? TipoComprovanteTef::Vinculado : TipoComprovanteTef::Gerencial,
                                indicePagamento, valor, documento, Vias_Comprovante_Tef(vias));
    // The print result decides the outcome: success confirms, failure warns the operator and
    // undoes. That result is returned whatever the confirmation or undo does.
    if (resultado == 0) {
        ConfirmaTransacao();
    } else {
        Dialogos().Confirma(QStringLiteral("O comprovante TEF não foi impresso. A transação será cancelada."),
                            QStringLiteral("Atenção"), 3);
        NaoConfirmaTransacao();
    }
    return resultado;
}

int TfrmTEF::ImprimeTransacaoCRT(const QString& indicePagamento, const QString& valor, int tipoComprovante, int vias,
                                 const QString& horaRequisicao, const QString& documento)
{
    Q_UNUSED(horaRequisicao);
    // The receipt is the header for the fiscal library's model, followed by each receipt line of
    // the response ending in CR LF.
    QString texto = Retorna_cabecalho_NFC_e(libFiscal().numeroModelo);
    for (const QString& linha : Comprovante_Intpos(tblTEF_))
        texto += linha + QStringLiteral("\r\n");
    return Imprime_E_Conclui(texto, tipoComprovante, indicePagamento, valor, documento, vias);
}

// An ADM receipt is a management report (type 0) with no payment index, amount or document.
int TfrmTEF::ImprimeTransacaoADM(int vias) { return ImprimeTransacaoCRT(QString(), QString(), 0, vias, QString(), QString()); }

void TfrmTEF::btnADMClick()
{
    // A printer that does not answer stops the ADM before any request is sent; the printer is
    // released on every path.
    InitCom(impressora);
    if (!Impressora_Ativa_TEF()) {
        Dialogos().Confirma(QStringLiteral("Impressora não responde."), QString(), 3);
    } else {
        Fechar_Relatorio_TEF();
        // Any open report is closed first. If the manager had to be launched,
        // VerificaGerenciadorPadrao returns 1 and no ADM is sent this time.
        if (VerificaGerenciadorPadrao() == 0
            && RealizaTransacaoCRT(QStringLiteral("0"), QStringLiteral("0.00"), QStringLiteral("ADM"),
                                   relogio().agora().toString(QStringLiteral("hh:mm:ss")))
                   == 0) {
            // With no receipt lines, ConfirmaTransacao sends no CNF and only deletes the response.
            // Otherwise the manager's message, or AGUARDE IMPRESSÃO, is shown while the receipt
            // prints.
            if (Tem_Cupom_para_Imprimir_28()) {
                ConfirmaTransacao();
            } else {
                const QString mensagem = Coleta_Valor_Da_Transacao(QStringLiteral("030"));
                AtivaMemoTef(true, mensagem.isEmpty() ? QStringLiteral("AGUARDE IMPRESSÃO") : mensagem);
                ImprimeTransacaoADM(viasTef);
                AtivaMemoTef(false, QString());
            }
        }
    }
    Libera_Impressora_Tef(impressora);
}
