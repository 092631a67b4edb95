/*
 * Keeps the counter-cash periods in cx_movimento. Free functions read a period or find the open
 * one. CaixaBalcao holds one edit: incluir or fechar starts it, the screen fills registro(),
 * salvar checks, writes and commits it, and cancelar drops it. Lanca_Suprimento_Sangria posts a
 * supply or withdrawal into the open period. Each writer commits before any printer is touched, so
 * a print that fails never undoes a posting. Every print job runs inside Com_Impressora_Caixa,
 * which activates the configured printer, runs the job and releases the printer.
 */
#include "fiscal/caixa_balcao.h"

#include "base/arredondamento.h"
#include "base/datas.h"
#include "base/dialogos.h"
#include "base/numeros.h"
#include "base/ponto_controle.h"
#include "base/relogio.h"
#include "data/config_geral.h"
#include "data/dtm_pdv.h"
#include "data/execucao.h"
#include "data/sql_texto.h"
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/modelo_dispositivo.h"
#include "fiscal/relatorio_caixa.h"
#include "util/lancamento_caixa.h"
#include "util/tger_uteis.h"

namespace {

// Every refusal in this file goes through here, so each one shows the same kind of dialog.
void Recusa(const QString& mensagem) { Dialogos().Confirma(mensagem, QString(), 3); }

// Amounts go into SQL text with exactly two decimals.
QString Valor_Sql(double valor) { return Formata_Numero_Ponto(QStringLiteral("0.00"), valor); }

// Dates go into SQL text month first, as the cx_movimento inserts and updates expect.
QString Data_Sql(const QDate& data) { return Formata_Data(QStringLiteral("MM/DD/AAAA"), data); }

// Closes the wait window however the work ends.
struct JanelaAguarde {
    // Opening the window in the constructor and closing it in the destructor closes it on every
    // exit from the enclosing block, including an early return.
    explicit JanelaAguarde(const QString& texto) { Dialogos().Aguarde(QStringLiteral("CRIAR"), texto); }
    ~JanelaAguarde() { Dialogos().Aguarde(QStringLiteral("FECHAR"), QString()); }
};

// `texto` as a management report on the active device; false when it refused
// or did not print it.
bool Imprime_Gerencial(const QString& texto)
{
    try {
        // An exception from the device layer becomes a plain false, so callers only have to handle
        // a bool.
        return Imprimir_Comprovante(QStringLiteral("0"), QStringLiteral("0"), texto, QStringLiteral("Nao"), 0);
    } catch (const std::exception&) {
        return false;
    }
}

// Runs `trabalho` with the printer of the cash documents active and releases
// it again. False, with nothing done, when it cannot be activated.
bool Com_Impressora_Caixa(TdtmPDV& pdv, const std::function<bool(const ImpressoraCaixa&)>& trabalho)
{
    // Both the model and the port come from the settings, read anew on each job.
    const ImpressoraCaixa impressora = Impressora_Documentos_Caixa(pdv);
    // The spooler printer is switched only when a port is configured; an empty port leaves the
    // current spooler selection alone.
    if (!impressora.porta.isEmpty())
        Seleciona_Impressora_Windows(impressora.porta);
    // On a failed activation the job is not run and Desativar_Impressora is not called.
    if (!Ativar_Impressora(impressora.porta, impressora.modelo, false, 2))
        return false;
    // Desativar_Impressora runs after the job whatever the job returned, so the printer is
    // released on both success and failure.
    const bool feito = trabalho(impressora);
    Desativar_Impressora();
    return feito;
}

// A fiscal printer that registers the movement prints its own document;
// every other device gets the screen's receipt. The movement stands either
// way; a document that did not print is said to the operator.
void Registra_No_Dispositivo(TdtmPDV& pdv, LancamentoCaixa tipo, const QString& observacao, double valor)
{
    const bool suprimento = tipo == LancamentoCaixa::Suprimento;
    const bool impresso = Com_Impressora_Caixa(pdv, [&](const ImpressoraCaixa& impressora) {
        // Only a device whose mode resolves to ImpressoraFiscal is asked to register the movement
        // itself.
        const bool fiscal = Modo_Do_Dispositivo(Modelo_Do_Nome(impressora.modelo), impressora.porta) ==
                            ModoDispositivo::ImpressoraFiscal;
        // A result of 1 from Sangria_Suprimento counts as registered. Any other result falls
        // through to the management-report receipt, so a fiscal printer that refused still gets a
        // printed document.
        if (fiscal && Sangria_Suprimento(suprimento ? QStringLiteral("suprimento") : QStringLiteral("Sangria"),
                                         observacao, valor) == 1)
            return true;
        return Imprime_Gerencial(Texto_Comprovante_Caixa(suprimento ? QStringLiteral("Suprimento")
                                                                    : QStringLiteral("Sangria"),
                                                         valor, observacao, relogio().agora()));
    });
    // Only the missing printout is reported; the movement was already committed by the caller.
    if (!impresso)
        Recusa(suprimento ? QStringLiteral("Comprovante de suprimento não foi impresso.")
                          : QStringLiteral("Comprovante de sangria não foi impresso."));
}

}  // namespace

std::optional<PeriodoCaixa> Le_Periodo_Caixa(TdtmPDV& pdv, qint64 cxId)
{
    fb::Consulta q(pdv.ibtPDV);
    // Only the first row is read. When Abre_Select reports false, the period counts as absent.
    if (!Abre_Select(q, {QStringLiteral("Select * from cx_movimento"), QStringLiteral("where cx_id=") + Inteiro_Sql(cxId)}))
        return std::nullopt;
    PeriodoCaixa p;
    p.id = q.campo(QStringLiteral("cx_id")).asInteger();
    p.operador = q.campo(QStringLiteral("cx_operador")).asString();
    // Only an exact "T" counts as open; any other value, blank included, reads as closed.
    p.ativo = q.campo(QStringLiteral("cx_ativo")).asString() == QLatin1String("T");
    p.dataAbertura = q.campo(QStringLiteral("cx_data_abe")).asDate();
    p.horaAbertura = q.campo(QStringLiteral("cx_hora_abe")).asString();
    p.dataFechamento = q.campo(QStringLiteral("cx_data_fec")).asDate();
    p.horaFechamento = q.campo(QStringLiteral("cx_hora_fec")).asString();
    p.valorAbertura = q.campo(QStringLiteral("cx_vlr_abe")).asFloat();
    p.entradas = q.campo(QStringLiteral("cx_vlr_ent")).asFloat();
    p.saidas = q.campo(QStringLiteral("cx_vlr_sai")).asFloat();
    p.troco = q.campo(QStringLiteral("cx_vlr_tro")).asFloat();
    p.parcelado = q.campo(QStringLiteral("cx_vlr_parc")).asFloat();
    p.fechamento = q.campo(QStringLiteral("cx_vlr_fec")).asFloat();
    return p;
}

qint64 Caixa_Aberto(TdtmPDV& pdv)
{
    fb::Consulta q(pdv.ibtPDV);
    // If several rows were ever marked active, the descending order makes the highest cx_id the
    // one returned.
    if (!Abre_Select(q, {QStringLiteral("Select cx_id from cx_movimento"), QStringLiteral("where cx_ativo='T'"),
                         QStringLiteral("order by cx_id desc")}))
        return 0;
    return q.campo(QStringLiteral("cx_id")).asInteger();
}

QString Texto_Operador_Caixa(TdtmPDV& pdv)
{
    const qint64 caixa = Caixa_Aberto(pdv);
    // An id of 0 means no open period, so no read is attempted for it.
    const std::optional<PeriodoCaixa> periodo = caixa > 0 ? Le_Periodo_Caixa(pdv, caixa) : std::nullopt;
    return periodo ? QStringLiteral("Operador: ") + periodo->operador.trimmed() : QStringLiteral("Operador:");
}

// ---- the edit of a period -------------------------------------------------

CaixaBalcao::CaixaBalcao(TdtmPDV& pdv, Tger_uteis& uteis) : pdv_(pdv), uteis_(uteis) {}

bool CaixaBalcao::incluir()
{
    // At most one period may be open at a time, so opening is refused while one is.
    if (Caixa_Aberto(pdv_) > 0) {
        Recusa(QStringLiteral("Existe um caixa aberto, o mesmo precisa ser fechado."));
        return false;
    }
    const QDateTime agora = relogio().agora();
    // Resetting the record leaves the operator empty and every amount at 0; the screen must fill
    // in the operator before salvar, or confere rejects it.
    registro_ = PeriodoCaixa{};
    registro_.ativo = true;
    registro_.dataAbertura = agora.date();
    registro_.horaAbertura = Formata_Data(QStringLiteral("HH:MM:SS"), agora);
    edicao_ = EdicaoCaixa::Abertura;
    return true;
}

bool CaixaBalcao::fechar(qint64 selecionado)
{
    // This checks that some period is open, not that the selected one is; the selected period's
    // own flag is checked further down.
    if (Caixa_Aberto(pdv_) <= 0) {
        Recusa(QStringLiteral("Não existe nenhum caixa aberto para ser fechado."));
        return false;
    }
    // A selection of 0 or less skips the read and is refused as "no period selected".
    const std::optional<PeriodoCaixa> periodo = selecionado > 0 ? Le_Periodo_Caixa(pdv_, selecionado) : std::nullopt;
    if (!periodo) {
        Recusa(QStringLiteral("Nenhum caixa selecionado."));
        return false;
    }
    if (!periodo->ativo) {
        Recusa(QStringLiteral("Este caixa já está fechado."));
        return false;
    }
    const QDateTime agora = relogio().agora();
    // The whole stored record is copied, so salvar still has its id and opening date for the
    // update and the date check.
    registro_ = *periodo;
    registro_.dataFechamento = agora.date();
    registro_.horaFechamento = Formata_Data(QStringLiteral("HH:MM:SS"), agora);
    edicao_ = EdicaoCaixa::Fechamento;
    return true;
}

bool CaixaBalcao::confere()
{
    // LIMPAR empties the collected messages first, so messages from an earlier attempt do not
    // carry over into this check.
    uteis_.MensagemObrigatorio(QStringLiteral("LIMPAR"));
    // Checked only when closing. An invalid closing date is rejected the same way as a closing day
    // earlier than the opening day.
    if (edicao_ == EdicaoCaixa::Fechamento &&
        (!registro_.dataFechamento.isValid() || registro_.dataFechamento < registro_.dataAbertura))
        uteis_.MensagemObrigatorio(QStringLiteral("MONTAR"), QStringLiteral("Data de fechamento menor que a data de abertura"));
    if (registro_.operador.trimmed().isEmpty())
        uteis_.MensagemObrigatorio(QStringLiteral("MONTAR"), QStringLiteral("Nome do operador"));
    if (registro_.valorAbertura < 0)
        uteis_.MensagemObrigatorio(QStringLiteral("MONTAR"), QStringLiteral("Valor de abertura invalido"));
    // TESTAR's answer is the result; salvar stops on false and stays in edit mode.
    return uteis_.MensagemObrigatorio(QStringLiteral("TESTAR"), QStringLiteral("Campos obrigatórios devem ser informados:"));
}

bool CaixaBalcao::salvar()
{
    // Without an active edit, or when any check fails, nothing is written.
    if (edicao_ == EdicaoCaixa::Nenhuma || !confere())
        return false;
    if (edicao_ == EdicaoCaixa::Abertura) {
        // Another till may have opened one since the edit started.
        if (Caixa_Aberto(pdv_) > 0) {
            Recusa(QStringLiteral("Existe um caixa aberto, o mesmo precisa ser fechado."));
            return false;
        }
        // Rounded once, so the stored opening amount and the initial closing amount are the same
        // value.
        const double abertura = Arredonda_Decimal(registro_.valorAbertura, 2);
        // The new cx_id is taken from the database generator, not from the record.
        const qint64 id = pdv_.BuscaGerador(QStringLiteral("CX_ID_GERADOR"));
        // The operator is cut to 30 characters and the time to 8. All movement totals start at 0,
        // and cx_vlr_fec starts equal to the opening amount, since opening plus nothing in, out or
        // as change is the opening amount itself.
        pdv_.INSERTFILE(QStringLiteral("cx_movimento"),
                        {QStringLiteral("cx_id"), Inteiro_Sql(id),
                         QStringLiteral("cx_operador"), registro_.operador.trimmed().left(30),
                         QStringLiteral("cx_ativo"), QStringLiteral("T"),
                         QStringLiteral("cx_data_abe"), Data_Sql(registro_.dataAbertura),
                         QStringLiteral("cx_hora_abe"), registro_.horaAbertura.left(8),
                         QStringLiteral("cx_vlr_abe"), Valor_Sql(abertura),
                         QStringLiteral("cx_vlr_ent"), QStringLiteral("0"),
                         QStringLiteral("cx_vlr_sai"), QStringLiteral("0"),
                         QStringLiteral("cx_vlr_tro"), QStringLiteral("0"),
                         QStringLiteral("cx_vlr_parc"), QStringLiteral("0"),
                         QStringLiteral("cx_vlr_fec"), Valor_Sql(abertura)});
        registro_.id = id;
    } else {
        // Closing only marks the row inactive and stamps the date and time; the totals kept by the
        // cash postings stay as they are.
        pdv_.UPDATEFILE(QStringLiteral("cx_movimento"),
                        QStringLiteral("cx_ativo='F', cx_data_fec=") + Aspas(Data_Sql(registro_.dataFechamento)) +
                            QStringLiteral(", cx_hora_fec=") + Aspas(registro_.horaFechamento.left(8)),
                        QStringLiteral("cx_id=") + Inteiro_Sql(registro_.id));
        registro_.ativo = false;
    }
    // When the commit fails, edicao_ keeps its value, so the screen can call salvar again.
    if (!pdv_.dtmPdvCommit())
        return false;
    // The edit ends only after a good commit.
    edicao_ = EdicaoCaixa::Nenhuma;
    return true;
}

void CaixaBalcao::cancelar()
{
    // Nothing was written during the edit, so dropping the record is all there is to undo.
    edicao_ = EdicaoCaixa::Nenhuma;
    registro_ = PeriodoCaixa{};
}

// ---- supplies and withdrawals ---------------------------------------------

bool Lanca_Suprimento_Sangria(TdtmPDV& pdv, qint64 selecionado, LancamentoCaixa tipo,
                              const ColetaLancamento& coleta)
{
    const qint64 aberto = Caixa_Aberto(pdv);
    // The grid's selection must be exactly the open period. Example: selecting period 7 while
    // period 9 is open is refused, and so is any selection when no period is open.
    if (aberto <= 0 || selecionado != aberto) {
        Recusa(QStringLiteral("O caixa selecionado nao esta ativo para este lançamento."));
        return false;
    }
    // With the counter cash off nothing is ever posted: said before the amount is asked.
    if (!Busca_Valor_Referencia(pdv, QStringLiteral("edtCaixaBalcao"), QStringLiteral("B")).toBool()) {
        Recusa(QStringLiteral("Lançamento não registrado: o controle de caixa balcão está desligado nas "
                              "configurações."));
        return false;
    }
    const bool suprimento = tipo == LancamentoCaixa::Suprimento;
    const QString nome = suprimento ? QStringLiteral("suprimento") : QStringLiteral("sangria");
    const std::optional<DadosLancamento> dados =
        coleta(suprimento ? QStringLiteral("Suprimento de caixa") : QStringLiteral("Sangria de caixa"),
               QStringLiteral("Valor de ") + nome + QStringLiteral(" de caixa:"), QStringLiteral("Observação:"));
    // A cancelled dialog returns false without any message.
    if (!dados)
        return false;
    // Rounded to two decimals before the check, so an amount that rounds to 0.00 is refused like
    // 0.
    const double valor = Arredonda_Decimal(dados->valor, 2);
    // Written as a negation, so a NaN amount is refused too, not only 0 and negative amounts.
    if (!(valor > 0)) {
        Recusa(QStringLiteral("O valor de ") + nome + QStringLiteral(" deve ser maior que zero."));
        return false;
    }
    const QString historico =
        (suprimento ? QStringLiteral("Suprimento de caixa: ") : QStringLiteral("Sangria de caixa: ")) + dados->observacao;
    // "E" posts an entry and "S" an exit. The history line is the fixed label followed by the
    // remark, and the amount goes in SQL format.
    if (Lanca_mov_caixa(pdv, {}, 0, suprimento ? QStringLiteral("E") : QStringLiteral("S"),
                        {historico, Valor_Sql(valor)}) == 0) {
        // The period was closed (at another till) while the amount was typed.
        Recusa(QStringLiteral("Lançamento não registrado: não há caixa aberto."));
        return false;
    }
    // The posting is committed before the device is used, so a device failure cannot roll it back.
    if (!pdv.dtmPdvCommit())
        return false;
    // The checkpoints mark how far the work got: after the commit, and after the device step.
    Ponto_Controle(suprimento ? QStringLiteral("caixa: suprimento depois do commit")
                              : QStringLiteral("caixa: sangria depois do commit"));
    // The remark and the rounded amount passed here are the same ones that were posted.
    Registra_No_Dispositivo(pdv, tipo, dados->observacao, valor);
    Ponto_Controle(suprimento ? QStringLiteral("caixa: suprimento depois do dispositivo")
                              : QStringLiteral("caixa: sangria depois do dispositivo"));
    return true;
}

// ---- the cash documents ----------------------------------------------------

ImpressoraCaixa Impressora_Documentos_Caixa(TdtmPDV& pdv)
{
    // The first value fills modelo and the second porta, in the order of the struct's fields.
    return {Busca_Valor_Referencia(pdv, QStringLiteral("ecfModelo1"), QStringLiteral("s")).toString(),
            Busca_Valor_Referencia(pdv, QStringLiteral("ecfPorta1"), QStringLiteral("s")).toString()};
}

bool Imprime_Documento_Caixa(TdtmPDV& pdv, const QString& texto)
{
    // The printer data passed to the job is unused; the text goes out as a management report.
    return Com_Impressora_Caixa(pdv, [&](const ImpressoraCaixa&) { return Imprime_Gerencial(texto); });
}

bool Imprimir_relatorio_de_caixa(TdtmPDV& pdv, qint64 selecionado, bool detalhado)
{
    if (selecionado <= 0) {
        Recusa(QStringLiteral("Nenhum caixa selecionado."));
        return false;
    }
    bool impresso = false;
    {
        // The inner block bounds the wait window, which closes when the block ends.
        JanelaAguarde aguarde(QStringLiteral("Impressão do relatório do caixa."));
        const QString texto = Texto_Relatorio_Caixa(pdv, selecionado, detalhado);
        // When there is no report text, the wait window closes and false is returned without a
        // message.
        if (texto.isEmpty())
            return false;
        impresso = Imprime_Documento_Caixa(pdv, texto);
    }
    // Said once the wait window is gone, so the operator does not take the
    // closed window for a printed report.
    if (!impresso)
        Recusa(QStringLiteral("Relatório do caixa não foi impresso."));
    // True only when the printer took the report.
    return impresso;
}
