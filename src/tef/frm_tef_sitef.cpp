/*
 * Runs card transactions for the "SITEF", "TEF_MP" and "TEF_POS" services through INTPOS file
 * exchange. Each entry point first selects a service's folders, then publishes a request, waits
 * for a status carrying the same identifier and polls for the response, which is loaded into
 * tblTEF_. An approved sale writes the marker file until its customer receipt prints, so the
 * recovery undoes a marked response and confirms an unmarked one. In a multi-card sale each
 * approved response is moved to the multi folder, and confirm, undo and print replay every multi
 * file as the current response. A CNF or NCN whose status never arrives is kept as the pending
 * file, and the recovery resends it when no response is left.
 */
#include "tef/frm_tef_sitef.h"

#include "base/arquivos.h"
#include "base/caminhos.h"
#include "base/dialogos.h"
#include "base/ponto_controle.h"
#include "base/relogio.h"
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/tlib_fiscal.h"
#include "tef/comprovante_tef.h"

#include <QDir>
#include <QFile>
#include <climits>

namespace {

const QString ATENCAO = QStringLiteral("Atenção");
const QString ERRO_COMUNICACAO = QStringLiteral("Erro de comunicação com client sitef. Favor ativa-lo.");
// Shared by the client wait in Aguarda_Gerenciador and the response wait in Transacao_Unica; a
// "no" from the operator ends either wait.
const QString NAO_RESPONDE_CLIENTE = QStringLiteral("Gerenciador TEF não responde. Tentar novamente?");
const QString SERVICOS[] = {QStringLiteral("SITEF"), QStringLiteral("TEF_MP"), QStringLiteral("TEF_POS")};

// A terminal service gives up after this many operator rounds.
constexpr int RODADAS_TERMINAL = 240;
// The SiTef client has no limit of its own: as for the file-exchange service,
// the operator is asked every 5 minutes (600 rounds of 0.5 s) whether to
// keep waiting, so the wait can always be broken.
constexpr int RODADAS_ATE_PERGUNTAR = 600;

// Only the terminal services prompt the operator on every round and give up after
// RODADAS_TERMINAL; "SITEF" polls silently and asks only every RODADAS_ATE_PERGUNTAR rounds.
bool Terminal(const QString& servico)
{
    return servico == QLatin1String("TEF_MP") || servico == QLatin1String("TEF_POS");
}

// Splits on ";", trims, uppercases and drops empty entries: "crt; CARTDIGI;" gives ["CRT",
// "CARTDIGI"], "ADM" gives ["ADM"], and "" or ";" falls back to ["CRT"], so the list is never
// empty.
QStringList Tipos_Da_Lista(const QString& tipos)
{
    QStringList lista;
    for (const QString& t : tipos.split(QLatin1Char(';')))
        if (!t.trimmed().isEmpty())
            lista << t.trimmed().toUpper();
    if (lista.isEmpty())
        lista << QStringLiteral("CRT");
    return lista;
}

// The lines of a loaded file, ready to be published again (without "999").
QStringList Linhas_De(const RespostaIntpos& arquivo)
{
    // Each field is rebuilt as "code-index = data", the same shape Linha_Intpos output is
    // published in.
    QStringList linhas;
    for (const CampoIntpos& c : arquivo)
        if (c.codigo != QLatin1String("999"))
            linhas << c.codigo + QLatin1Char('-') + c.campo2 + QStringLiteral(" = ") + c.Dados_linha;
    return linhas;
}

// When the file cannot be opened, nothing is written and no error is reported; an existing file is
// truncated, not appended to.
void Escreve(const QString& caminho, const QByteArray& dados)
{
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(dados);
}

} // namespace

// The folders of every service are created here so that any service can be selected later, while
// the exchange itself starts on "SITEF".
TfrmTEFSitef::TfrmTEFSitef() : troca_(Pastas_Tef(QStringLiteral("SITEF")))
{
    for (const QString& s : SERVICOS)
        Cria_Pastas_Tef(Pastas_Tef(s));
    QDir().mkpath(Caminho_Local(QStringLiteral("c:\\pelvacor\\tef_qrCode")));
}

// The whole exchange object is replaced, so every later private call works in the folders of the
// service last given; public entry points call this first.
void TfrmTEFSitef::Seleciona(const QString& servico) { troca_ = TrocaIntpos(Pastas_Tef(servico.toUpper())); }

QString TfrmTEFSitef::arquivoMarcador() const
{
    return Arquivo_Tef(troca_.pastas().backup, QStringLiteral("TesteCupom.kzt"));
}
QString TfrmTEFSitef::arquivoPendente() const
{
    return Arquivo_Tef(troca_.pastas().backup, QStringLiteral("INTPOS.BKP"));
}
QString TfrmTEFSitef::arquivoMulti(int cartao) const
{
    // Card 2 gives "INTPOS.002", because the number is padded with zeros to three digits.
    return Arquivo_Tef(troca_.pastas().multi, QStringLiteral("INTPOS.%1").arg(cartao, 3, 10, QLatin1Char('0')));
}

// The old status is removed first so that a stale one cannot answer this ATV; when there is no
// answer the request is removed so the client will not act on it later.
bool TfrmTEFSitef::Gerenciador_Responde()
{
    troca_.Apaga_Status();
    const QString id = Novo_Identificador_Tef();
    if (troca_.Publica({Linha_Intpos(0, 0, QStringLiteral("ATV")), Linha_Intpos(1, 0, id)})
        && troca_.Aguarda_Status(id))
        return true;
    troca_.Apaga_Requisicao();
    return false;
}

// When lancador is empty, the operator is only told and 1 is still returned.
int TfrmTEFSitef::VerificaGerenciadorPadrao(const QString& servico)
{
    Seleciona(servico);
    if (Gerenciador_Responde())
        return 0;
    Dialogos().Confirma(QStringLiteral("Gerenciador Padrão não esta ATIVO."), QStringLiteral("Pergunta"), 3);
    if (lancador)
        lancador(troca_.pastas().programa);
    return 1;
}

// The client is started once; after that the operator decides whether to
// keep trying, so a client that never comes back cannot hang the checkout.
bool TfrmTEFSitef::Aguarda_Gerenciador()
{
    // The first failed check is the only one that starts the client; the loop afterwards only
    // repeats the check until it succeeds or the operator declines.
    if (VerificaGerenciadorPadrao(troca_.pastas().servico) == 0)
        return true;
    for (;;) {
        if (Gerenciador_Responde())
            return true;
        if (!Dialogos().Pergunta(NAO_RESPONDE_CLIENTE))
            return false;
    }
}

QStringList TfrmTEFSitef::Linhas_565() const
{
    // Publishes field "565-008" as "1=<store CNPJ>;2=<supplier CNPJ>", so cnpjLoja must be set
    // before any transaction.
    return {Linha_Intpos(565, 8, QStringLiteral("1=") + cnpjLoja + QStringLiteral(";2=") + cnpjFornecedor)};
}

// The request depends on the type: "ADM" sends only header, identifier and field 507; "CARTDIGI"
// adds document, amount and two fixed fields; any other type is sent as "CRT", with fields 800
// added for the terminal services.
int TfrmTEFSitef::Transacao_Unica(const QString& documento, const QString& tipo, double valor, int& rodadas)
{
    const QString servico = troca_.pastas().servico;
    const QString id = Novo_Identificador_Tef();
    const QString centavos = Valor_Centavos_Intpos(valor);
    QStringList linhas;
    if (tipo == QLatin1String("ADM")) {
        linhas = {Linha_Intpos(0, 0, QStringLiteral("ADM")), Linha_Intpos(1, 0, id),
                  Linha_Intpos(507, 1, QStringLiteral("1"))};
    } else if (tipo == QLatin1String("CARTDIGI")) {
        linhas = {Linha_Intpos(0, 0, QStringLiteral("CARTDIGI")), Linha_Intpos(1, 0, id),
                  Linha_Intpos(2, 0, documento),  Linha_Intpos(3, 0, centavos),
                  Linha_Intpos(504, 0, QStringLiteral("60110024")), Linha_Intpos(701, 0, QStringLiteral("0"))};
    } else {
        linhas = {Linha_Intpos(0, 0, QStringLiteral("CRT")), Linha_Intpos(1, 0, id), Linha_Intpos(2, 0, documento),
                  Linha_Intpos(3, 0, centavos)};
        if (servico == QLatin1String("TEF_MP"))
            linhas << Linha_Intpos(800, 2, QString()) << Linha_Intpos(800, 3, QString());
        else if (servico == QLatin1String("TEF_POS"))
            linhas << Linha_Intpos(800, 2, QStringLiteral("1"));
    }
    // Every request type ends with field 565.
    linhas << Linhas_565();

    // Reset before the communication check, so a caller sees 0 rounds when the client never took
    // the request.
    rodadas = 0;
    troca_.Apaga_Status();
    // The status only acknowledges that the request was received; without it no response is polled
    // for, and 1 is returned at once.
    if (!troca_.Publica(linhas) || !troca_.Aguarda_Status(id)) {
        Dialogos().Confirma(ERRO_COMUNICACAO, ATENCAO, 3);
        troca_.Apaga_Requisicao();
        return 1;
    }

    // Cleared so that a wait ending without a response leaves nothing of an earlier transaction
    // loaded.
    tblTEF_.clear();
    if (painelEspera)
        painelEspera(true);
    int resultado = 1;
    for (;;) {
        // On a terminal, each round shows the waiting prompt; only when it is answered "no" is the
        // cancel question asked, and round 240 ends the wait even without a cancel.
        if (Terminal(servico)) {
            ++rodadas;
            bool cancela = false;
            if (!Dialogos().Confirma(QStringLiteral("Aguardando retorno da operacao Smart TEF"), QString(), 12))
                cancela = Dialogos().Confirma(QStringLiteral("Deseja CANCELAR a operacao Smart TEF"), QString(), 12);
            // Giving up sends the terminal undo (only "TEF_POS" actually sends one) and removes
            // the response files; resultado stays 1.
            if (cancela || rodadas >= RODADAS_TERMINAL) {
                NaoConfirmaTransacao_POS(servico, id);
                Dialogos().Confirma(QStringLiteral("Operação cancelada pelo Usuario"), ATENCAO, 3);
                // A late answer must not be taken for this sale; an unsent
                // CNF/NCN of an earlier one ("INTPOS.BKP") stays for its resend.
                troca_.Apaga_Resposta();
                break;
            }
        } else if (++rodadas % RODADAS_ATE_PERGUNTAR == 0 && !Dialogos().Pergunta(NAO_RESPONDE_CLIENTE)) {
            // A late answer stays in the response folder: the recovery undoes it.
            break;
        }
        // This is checked once per round after the prompts, so an answer that arrives while a
        // prompt is open is collected in the same round.
        if (auto resposta = troca_.Coleta_Resposta(id)) {
            tblTEF_ = *resposta;
            const QString mensagem = Valor_Intpos(tblTEF_, QStringLiteral("030"));
            // A refusal sends the terminal undo, shows the response's message "030" when there is
            // one, and removes the response files, so nothing is left for the recovery.
            if (!Transacao_Aprovada(tblTEF_)) {
                NaoConfirmaTransacao_POS(servico, id);
                if (!mensagem.isEmpty())
                    Dialogos().Confirma(mensagem, ATENCAO, 3);
                troca_.Apaga_Resposta();
            } else {
                // The marker is written as soon as the sale is approved; from here until
                // Imprime_Um removes it, a crash leads the recovery to undo this sale.
                Escreve(arquivoMarcador(), "teste\r\n");
                // An approval with no receipt lines prints nothing, so its message "030" can only
                // be shown here.
                if (Linhas_Do_Comprovante(tblTEF_) < 1 && !mensagem.isEmpty())
                    Dialogos().Confirma(mensagem, QString(), 3);
                resultado = 0;
            }
            break;
        }
        // 500 ms per round: 600 rounds make the 5 minutes between questions, and 240 terminal
        // rounds last at least 2 minutes plus the prompt times.
        esperador().espera(500);
    }
    if (painelEspera)
        painelEspera(false);
    // The request is removed on every exit once it has been published, whether the sale was
    // approved, refused or given up.
    troca_.Apaga_Requisicao();
    return resultado;
}

void TfrmTEFSitef::Preenche_Cartao(int cartao)
{
    // Cards are numbered 1 to 3, and slots 0 to 2; the caller keeps the number in that range.
    CartaoTefSitef& c = cartoes_[cartao - 1];
    c.cnpj = Valor_Intpos(tblTEF_, QStringLiteral("600"));
    c.bandeira = Valor_Intpos(tblTEF_, QStringLiteral("601"));
    c.autorizacao = Valor_Intpos(tblTEF_, QStringLiteral("602"));
}

void TfrmTEFSitef::Guarda_Multi(int cartao)
{
    // The response is taken from the backup copy; the response files are removed afterwards, so
    // the next card's response is the only one seen.
    QFile::remove(arquivoMulti(cartao));
    Copia_Arquivo(troca_.arquivoBackup(), arquivoMulti(cartao));
    troca_.Apaga_Resposta();
}

int TfrmTEFSitef::RealizaTransacaoCRT(const QString& documento, const QString& tipos, const QString& servico,
                                      double valorCartao1, double valorCartao2, double valorCartao3,
                                      const QString& origem, const QString& horaRequisicao)
{
    Q_UNUSED(horaRequisicao);  // identifiers come from the clock
    Seleciona(servico);
    multiCartao_ = false;
    // Compared without regard to case, so "externo" also resets the card slots.
    const bool externo = origem.compare(QLatin1String("EXTERNO"), Qt::CaseInsensitive) == 0;
    if (externo)
        cartoes_ = {};
    const QStringList lista = Tipos_Da_Lista(tipos);
    const double valores[] = {valorCartao1, valorCartao2, valorCartao3};

    int rodadas = 0;
    // Card 1 always runs, even with a zero amount, as in the "ADM" call of btnADMClick.
    int resultado = Transacao_Unica(documento, lista.value(0), valorCartao1, rodadas);
    // With amounts 50, 30 and 0, varios is true and cards 1 and 2 run, while card 3 is skipped by
    // the zero test in the loop.
    const bool varios = valorCartao2 > 0 || valorCartao3 > 0;
    bool primeiroGuardado = false;
    // The loop stops at the first refused card and never runs when card 1 was refused.
    for (int cartao = 2; cartao <= 3 && resultado == 0 && varios; ++cartao) {
        if (valores[cartao - 1] <= 0)
            continue;
        if (!primeiroGuardado) {
            // Card 1 is kept apart until the sale closes.
            Preenche_Cartao(1);
            Guarda_Multi(1);
            primeiroGuardado = true;
        }
        Ponto_Controle(QStringLiteral("cartao: entre cartoes"));
        int rodadasCartao = 0;
        // Card n uses list entry n-1, or the last entry when the list is shorter: "CRT;" gives
        // "CRT" to all three cards.
        resultado = Transacao_Unica(documento, lista.value(cartao - 1, lista.constLast()), valores[cartao - 1],
                                    rodadasCartao);
        // Set even after a refusal, so the undo below walks every multi file kept so far.
        multiCartao_ = true;
        Preenche_Cartao(cartao);
        // The refused card's response was already removed in Transacao_Unica, so the undo covers
        // only the approved cards kept in the multi folder.
        if (resultado != 0)
            NaoConfirmaTransacao(servico);  // undoes the cards already approved
        else
            Guarda_Multi(cartao);
    }
    // Only a single-card external sale fills slot 1 here. When the terminal limit was reached, the
    // slot is set to "0"; in other cases it keeps the values of the reset (cnpj and bandeira "0",
    // autorizacao empty).
    if (externo && !varios) {
        if (resultado == 0 && rodadas < RODADAS_TERMINAL)
            Preenche_Cartao(1);
        else if (rodadas >= RODADAS_TERMINAL)
            cartoes_[0] = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    }
    // Any nonzero result becomes 1.
    return resultado == 0 ? 0 : 1;
}

QString TfrmTEFSitef::Coleta_Valor_Da_Transacao(const QString& codigo, const QString& indice) const
{
    return Valor_Intpos(tblTEF_, codigo, indice);
}

// Card numbers outside 1-3 and unknown kinds give "". "BAND" keeps the last two digits of the
// number: "00012" gives "12", "123" gives "23", and a value that is not a number gives "00".
QString TfrmTEFSitef::Coleta_Valores_TEF(const QString& tipo, int cartao) const
{
    if (cartao < 1 || cartao > 3)
        return {};
    const CartaoTefSitef& c = cartoes_[cartao - 1];
    const QString t = tipo.toUpper();
    if (t == QLatin1String("CNPJ"))
        return c.cnpj;
    if (t == QLatin1String("BAND"))
        return QStringLiteral("%1").arg(Numero_Intpos_Ou_Zero(c.bandeira) % 100, 2, 10, QLatin1Char('0'));
    if (t == QLatin1String("AUT"))
        return c.autorizacao;
    return {};
}

// Returns true when there are no receipt lines; btnADMClick then confirms at once and prints
// nothing.
bool TfrmTEFSitef::Tem_Cupom_para_Imprimir_28() const { return Linhas_Do_Comprovante(tblTEF_) < 1; }

// The multi file is copied both as backup and as response, so the confirm, undo and recovery
// steps, and a crash in between, see it as the loaded transaction.
void TfrmTEFSitef::Torna_Atual(const QString& arquivo)
{
    troca_.Apaga_Resposta();
    Copia_Arquivo(arquivo, troca_.arquivoBackup());
    Copia_Arquivo(arquivo, troca_.arquivoResposta());
    tblTEF_ = TrocaIntpos::Le_Arquivo(arquivo);
}

void TfrmTEFSitef::Apaga_Multi()
{
    for (int n = 1; n <= 3; ++n)
        QFile::remove(arquivoMulti(n));
}

// Cards whose files are missing are skipped; with files for cards 1 and 3, conclui runs twice. The
// flag is false while the cards run and true afterwards, whatever the result.
int TfrmTEFSitef::Em_Cada_Cartao(const std::function<int()>& conclui, bool apagaMulti)
{
    multiCartao_ = false;
    int resultado = 0;
    for (int n = 1; n <= 3 && resultado == 0; ++n) {
        if (!Existe_Arquivo(arquivoMulti(n)))
            continue;
        Torna_Atual(arquivoMulti(n));
        resultado = conclui();
    }
    if (resultado == 0 && apagaMulti)
        Apaga_Multi();
    multiCartao_ = true;
    return resultado;
}

void TfrmTEFSitef::Guarda_Pendente(const QStringList& linhas)
{
    // One unacknowledged request at a time: an older one is never replaced,
    // its resend comes first.
    if (!Existe_Arquivo(arquivoPendente()))
        Escreve(arquivoPendente(), Texto_Intpos(linhas));
}

// The identifiers are compared first, so a pending request of another transaction stays for its
// own resend.
void TfrmTEFSitef::Concluido(const QString& identificador)
{
    troca_.Apaga_Resposta();
    // A kept request of this same transaction is settled too.
    if (Existe_Arquivo(arquivoPendente())
        && Identificador_Confere(TrocaIntpos::Le_Arquivo(arquivoPendente()), identificador))
        QFile::remove(arquivoPendente());
}

// The response and the status are cleared first, so the wait below can only be ended by a status
// for this request.
int TfrmTEFSitef::Envia_Conclusao(const QStringList& linhas, const QString& identificador)
{
    troca_.Apaga_Resposta();
    troca_.Apaga_Status();
    if (!troca_.Publica(linhas) || !troca_.Aguarda_Status(identificador)) {
        troca_.Apaga_Requisicao();
        Guarda_Pendente(linhas);
        return 1;
    }
    Concluido(identificador);
    return 0;
}

// The client must answer first; a response with no receipt lines has nothing to confirm and is
// only removed. Callers here pass an empty identifier, so each CNF gets a fresh one.
int TfrmTEFSitef::Confirma_Um(const QString& identificador)
{
    if (!Aguarda_Gerenciador())
        return 1;  // the response stays for the recovery
    if (Linhas_Do_Comprovante(tblTEF_) < 1) {
        troca_.Apaga_Resposta();
        return 0;
    }
    const QString id = identificador.isEmpty() ? Novo_Identificador_Tef() : identificador;
    return Envia_Conclusao({Linha_Intpos(0, 0, QStringLiteral("CNF")), Linha_Intpos(1, 0, id),
                            Linha_Intpos(2, 0, Valor_Intpos(tblTEF_, QStringLiteral("002"))),
                            Linha_Intpos(10, 0, Valor_Intpos(tblTEF_, QStringLiteral("010"))),
                            Linha_Intpos(12, 0, Valor_Intpos(tblTEF_, QStringLiteral("012"))),
                            Linha_Intpos(27, 0, Valor_Intpos(tblTEF_, QStringLiteral("027")))},
                           id);
}

// The marker goes before the CNF is sent, so a crash during confirmation leads the recovery to
// confirm, not to undo.
int TfrmTEFSitef::ConfirmaTransacao(const QString& servico)
{
    Seleciona(servico);
    QFile::remove(arquivoMarcador());
    if (multiCartao_)
        return Em_Cada_Cartao([this] { return Confirma_Um(QString()); }, true);
    return Confirma_Um(QString());
}

// Empty fields are left out: network "X", empty NSU and value "1000" give "<label>X\nValor: 1000".
QString TfrmTEFSitef::Dados_Da_Transacao(const QString& rotuloRede) const
{
    QString texto;
    const QString rede = Valor_Intpos(tblTEF_, QStringLiteral("010"));
    const QString nsu = Valor_Intpos(tblTEF_, QStringLiteral("012"));
    const QString valor = Valor_Intpos(tblTEF_, QStringLiteral("003"));
    if (!rede.isEmpty())
        texto += rotuloRede + rede + QLatin1Char('\n');
    if (!nsu.isEmpty())
        texto += QStringLiteral("  NSU: ") + nsu + QLatin1Char('\n');
    if (!valor.isEmpty())
        texto += QStringLiteral("Valor: ") + valor;
    return texto;
}

// Unlike the CNF, the NCN reuses the response's own identifier "001". The operator message is
// shown after publishing and before the status wait.
int TfrmTEFSitef::Desfaz_Um(const QString& cabecalho)
{
    if (!Aguarda_Gerenciador())
        return 1;  // the response stays for the recovery
    const QString id = Valor_Intpos(tblTEF_, QStringLiteral("001"));
    const QStringList linhas{Linha_Intpos(0, 0, QStringLiteral("NCN")), Linha_Intpos(1, 0, id),
                             Linha_Intpos(2, 0, Valor_Intpos(tblTEF_, QStringLiteral("002"))),
                             Linha_Intpos(10, 0, Valor_Intpos(tblTEF_, QStringLiteral("010"))),
                             Linha_Intpos(12, 0, Valor_Intpos(tblTEF_, QStringLiteral("012"))),
                             Linha_Intpos(27, 0, Valor_Intpos(tblTEF_, QStringLiteral("027")))};
    QString mensagem = cabecalho + QLatin1Char('\n') + Dados_Da_Transacao(QStringLiteral(" Rede: "));
    if (troca_.pastas().servico == QLatin1String("TEF_MP"))
        mensagem += QStringLiteral("\n\nVenda realizada com POS do Mercado Pago\n\n"
                                   "Verifique o STATUS do pagamento diretamente no POS\n");
    troca_.Apaga_Resposta();
    troca_.Apaga_Status();
    const bool publicado = troca_.Publica(linhas);
    Dialogos().Confirma(mensagem, QString(), 3);
    int resultado = 0;
    if (!publicado || !troca_.Aguarda_Status(id)) {
        troca_.Apaga_Requisicao();
        Guarda_Pendente(linhas);
        resultado = 1;
    } else {
        Concluido(id);
    }
    // The management report is closed when the printer answers, whether or not the undo was
    // acknowledged.
    if (Impressora_Ativa_TEF())
        Fechar_Relatorio_TEF();
    return resultado;
}

int TfrmTEFSitef::NaoConfirmaTransacao(const QString& servico)
{
    Seleciona(servico);
    const QString cabecalho = QStringLiteral("Transação não Efetuada. Favor Reter o Cupom");
    const int resultado = multiCartao_ ? Em_Cada_Cartao([&] { return Desfaz_Um(cabecalho); }, true)
                                       : Desfaz_Um(cabecalho);
    // The marker goes only when every card's undo was acknowledged: until
    // then a crash must lead the recovery to undo, never to confirm.
    if (resultado == 0)
        QFile::remove(arquivoMarcador());
    return resultado;
}

// Only "TEF_POS" is undone; no response is loaded, so fixed network and NSU values stand in the
// request, and a missing status keeps it as the pending request.
void TfrmTEFSitef::NaoConfirmaTransacao_POS(const QString& servico, const QString& identificador)
{
    if (servico.toUpper() != QLatin1String("TEF_POS"))
        return;
    Seleciona(servico);
    Envia_Conclusao({Linha_Intpos(0, 0, QStringLiteral("NCN")), Linha_Intpos(1, 0, identificador),
                     Linha_Intpos(10, 0, QStringLiteral("Rede")), Linha_Intpos(12, 0, QStringLiteral("00000"))},
                    identificador);
}

// The part before ":" in "028-001" is the last customer line: "5:..." prints lines up to 5 as one
// customer copy and the rest as the establishment copy with the configured copies.
int TfrmTEFSitef::Imprime_Um(int vias)
{
    const QString n = Valor_Intpos(tblTEF_, QStringLiteral("028"), QStringLiteral("001"));
    const qint64 linhasCliente = Numero_Intpos_Ou_Zero(n.section(QLatin1Char(':'), 0, 0));
    const QString cabecalho = Retorna_cabecalho_NFC_e(libFiscal().numeroModelo) + QStringLiteral("\r\n");
    QString cliente = cabecalho;
    for (const QString& linha : Comprovante_Intpos(tblTEF_, LLONG_MIN, linhasCliente))
        cliente += linha + QStringLiteral("\r\n");
    Imprime_Comprovante_Tef(cliente, TipoComprovanteTef::Gerencial, QString(), QString(), QString(), 1);
    // The marker goes once the customer copy has been printed, so a crash after this point leads
    // the recovery to confirm.
    QFile::remove(arquivoMarcador());
    QString estabelecimento = cabecalho;
    for (const QString& linha : Comprovante_Intpos(tblTEF_, linhasCliente + 1, LLONG_MAX))
        estabelecimento += linha + QStringLiteral("\r\n");
    // The result is that of the establishment copy alone.
    return Imprime_Comprovante_Tef(estabelecimento, TipoComprovanteTef::Gerencial, QString(), QString(), QString(),
                                   Vias_Comprovante_Tef(vias));
}

// The multi files are kept while printing (false), so the confirm or undo that follows can still
// walk every card.
int TfrmTEFSitef::ImprimeTransacaoCRT(const QString& indicePagamento, const QString& valor, const QString& servico,
                                      int confirma, int vias, const QString& horaRequisicao,
                                      const QString& documento)
{
    Q_UNUSED(indicePagamento);
    Q_UNUSED(valor);
    Q_UNUSED(horaRequisicao);
    Q_UNUSED(documento);
    Seleciona(servico);
    const int resultado = multiCartao_ ? Em_Cada_Cartao([&] { return Imprime_Um(vias); }, false) : Imprime_Um(vias);
    if (confirma == 1) {
        if (resultado == 0)
            ConfirmaTransacao(servico);
        else
            NaoConfirmaTransacao(servico);
    }
    return resultado;
}

// Only a pending CNF or NCN is resent; a file holding any other operation is left in place and 0
// is returned.
int TfrmTEFSitef::Reenvia_Pendente()
{
    if (!Existe_Arquivo(arquivoPendente()))
        return 0;
    const RespostaIntpos pendente = TrocaIntpos::Le_Arquivo(arquivoPendente());
    const QString operacao = Valor_Intpos(pendente, QStringLiteral("000"));
    if (operacao != QLatin1String("CNF") && operacao != QLatin1String("NCN"))
        return 0;
    Dialogos().Confirma(QStringLiteral("Reenvio da última transação ") + operacao, QString(), 3);
    const QString id = Valor_Intpos(pendente, QStringLiteral("001"));
    troca_.Apaga_Status();
    if (!troca_.Publica(Linhas_De(pendente)) || !troca_.Aguarda_Status(id)) {
        troca_.Apaga_Requisicao();
        Dialogos().Confirma(ERRO_COMUNICACAO, ATENCAO, 3);
        return 1;  // kept for the next recovery
    }
    troca_.Apaga_Resposta();
    QFile::remove(arquivoPendente());
    return 0;
}

// The backup is restored first; when no response results, only the pending request is handled.
// When the client does not answer, the files stay and 0 is returned.
int TfrmTEFSitef::Recupera_Um()
{
    troca_.Restaura_Backup();
    if (!Existe_Arquivo(troca_.arquivoResposta()))
        return Reenvia_Pendente();
    if (!Aguarda_Gerenciador())
        return 0;  // stays on disk for the next look
    tblTEF_ = TrocaIntpos::Le_Arquivo(troca_.arquivoResposta());
    // A response with no receipt lines needs neither confirm nor undo, so it is dropped.
    if (Linhas_Do_Comprovante(tblTEF_) < 1) {
        troca_.Apaga_Resposta();
        return 0;
    }
    if (Existe_Arquivo(arquivoMarcador())) {
        // Approved, receipt never printed: the sale did not close.
        const int resultado = Desfaz_Um(QStringLiteral("Transação não efetuada. Favor reter o cupom"));
        bool multi = false;
        for (int n = 1; n <= 3; ++n)
            multi = multi || Existe_Arquivo(arquivoMulti(n));
        if (resultado == 0 && !multi)
            QFile::remove(arquivoMarcador());
        // The printer is opened to cancel the coupon left open by the unfinished sale, then
        // released.
        InitCom(impressora);
        if (Impressora_Ativa_TEF())
            Cancelar_Cupom();
        Libera_Impressora_Tef(impressora);
        return 0;
    }
    // Receipt printed, never confirmed.
    const QString id = Valor_Intpos(tblTEF_, QStringLiteral("001"));
    const QStringList linhas{Linha_Intpos(0, 0, QStringLiteral("CNF")), Linha_Intpos(1, 0, id),
                             Linha_Intpos(2, 0, Valor_Intpos(tblTEF_, QStringLiteral("002"))),
                             Linha_Intpos(10, 0, Valor_Intpos(tblTEF_, QStringLiteral("010"))),
                             Linha_Intpos(12, 0, Valor_Intpos(tblTEF_, QStringLiteral("012"))),
                             Linha_Intpos(27, 0, Valor_Intpos(tblTEF_, QStringLiteral("027")))};
    troca_.Apaga_Resposta();
    troca_.Apaga_Status();
    const bool publicado = troca_.Publica(linhas);
    Dialogos().Confirma(QStringLiteral("Última transação foi confirmada. Favor\nRede: ")
                            + Valor_Intpos(tblTEF_, QStringLiteral("010")) + QStringLiteral("\nValor de: ")
                            + Valor_Intpos(tblTEF_, QStringLiteral("003"))
                            + QStringLiteral("\nreimprimir último cupom. "),
                        QString(), 3);
    // An unacknowledged CNF is kept as the pending request, yet this path still returns 0.
    if (!publicado || !troca_.Aguarda_Status(id)) {
        troca_.Apaga_Requisicao();
        Guarda_Pendente(linhas);
    } else {
        Concluido(id);
    }
    InitCom(impressora);
    if (Impressora_Ativa_TEF())
        Fechar_Relatorio_TEF();
    Libera_Impressora_Tef(impressora);
    return 0;
}

// Results are combined with "|", so a 1 from any card makes the whole result 1.
int TfrmTEFSitef::Recupera_Servico(const QString& servico)
{
    Seleciona(servico);
    bool multi = false;
    for (int n = 1; n <= 3; ++n)
        multi = multi || Existe_Arquivo(arquivoMulti(n));
    int resultado = 0;
    if (!multi) {
        resultado = Recupera_Um();
    } else {
        // The loaded response is recovered before the multi files, because Torna_Atual replaces
        // the response files.
        if (Existe_Arquivo(troca_.arquivoBackup()) || Existe_Arquivo(troca_.arquivoResposta()))
            resultado = Recupera_Um();
        for (int n = 1; n <= 3; ++n) {
            if (!Existe_Arquivo(arquivoMulti(n)))
                continue;
            Torna_Atual(arquivoMulti(n));
            resultado = Recupera_Um() | resultado;
            // Handled: undone, confirmed, or its request kept as "INTPOS.BKP".
            if (!Existe_Arquivo(troca_.arquivoResposta()))
                QFile::remove(arquivoMulti(n));
        }
    }
    bool restaMulti = false;
    for (int n = 1; n <= 3; ++n)
        restaMulti = restaMulti || Existe_Arquivo(arquivoMulti(n));
    // The marker goes only when no multi file and no response remain, that is, once nothing is
    // left to undo.
    if (!restaMulti && !Existe_Arquivo(troca_.arquivoResposta()))
        QFile::remove(arquivoMarcador());
    return resultado;
}

int TfrmTEFSitef::Verifica_Transacao_Pendente(const QString& servico)
{
    if (servico.compare(QLatin1String("TODOS"), Qt::CaseInsensitive) != 0)
        return Recupera_Servico(servico);
    int resultado = 0;
    for (const QString& s : SERVICOS)
        resultado = Recupera_Servico(s) | resultado;
    Seleciona(QStringLiteral("SITEF"));
    return resultado;
}

// The printer must answer before anything runs, and it is released on every path.
void TfrmTEFSitef::btnADMClick()
{
    InitCom(impressora);
    if (!Impressora_Ativa_TEF()) {
        Dialogos().Confirma(QStringLiteral("Impressora não responde."), QString(), 3);
    } else {
        Fechar_Relatorio_TEF();
        // The "ADM" call has zero amounts and origin "NAO_HA", so the card slots of a sale in
        // progress are left as they are.
        if (VerificaGerenciadorPadrao(QStringLiteral("SITEF")) == 0
            && RealizaTransacaoCRT(QStringLiteral("0.00"), QStringLiteral("ADM"), QStringLiteral("SITEF"), 0, 0, 0,
                                   QStringLiteral("NAO_HA"), relogio().agora().toString(QStringLiteral("hh:mm:ss")))
                   == 0) {
            if (Tem_Cupom_para_Imprimir_28()) {
                ConfirmaTransacao(QStringLiteral("SITEF"));
            } else {
                const QString mensagem = Valor_Intpos(tblTEF_, QStringLiteral("030"));
                AtivaMemoTef(true, mensagem.isEmpty() ? QStringLiteral("AGUARDE IMPRESSÃO") : mensagem);
                // Unlike Imprime_Um, every receipt line goes into one text, printed with the
                // configured copies; the printing result decides between confirm and undo.
                QString texto = Retorna_cabecalho_NFC_e(libFiscal().numeroModelo) + QStringLiteral("\r\n");
                for (const QString& linha : Comprovante_Intpos(tblTEF_))
                    texto += linha + QStringLiteral("\r\n");
                const int impresso = Imprime_Comprovante_Tef(texto, TipoComprovanteTef::Gerencial, QString(),
                                                             QString(), QString(), Vias_Comprovante_Tef(viasTef));
                if (impresso == 0)
                    ConfirmaTransacao(QStringLiteral("SITEF"));
                else
                    NaoConfirmaTransacao(QStringLiteral("SITEF"));
                AtivaMemoTef(false, QString());
            }
        }
    }
    Libera_Impressora_Tef(impressora);
}
