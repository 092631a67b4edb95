/*
 * Gathers the program's general services in one object: dialogs, settings kept in the local or
 * store databases, numbering, system calls and control styling. Most methods pass straight through
 * to free functions of the same name. The object holds the two database modules given at
 * construction. FormCreate loads the style, the client logo and the bullet images once, then hands
 * the style to the on-screen dialogs. Between calls it keeps only the queue of pending mandatory
 * messages, the wait-box state and a three-value state for the internal NFC-e emitter check.
 * Methods that need the local database go through pdv(), which throws when the database is absent.
 */
#include "util/tger_uteis.h"
#include "util/estoque_mercadoria.h"
#include "util/importacao_dados.h"
#include "util/impostos_nota.h"
#include "util/lancamento_caixa.h"

#include "data/menu_merkal.h"

#include "base/arquivos.h"
#include "base/caminhos.h"
#include "base/dialogos.h"
#include "base/erros.h"
#include "base/processo.h"
#include "base/rede.h"
#include "base/sistema.h"
#include "base/textos.h"
#include "data/config_geral.h"
#include "data/dtm_merkal.h"
#include "data/modulos.h"
#include "data/equipamento.h"
#include "data/numeracao_nfce.h"
#include "data/senhas.h"
#include "util/barras_botoes.h"
#include "util/busca_dados_padrao.h"
#include "util/dialogos_qt.h"
#include "util/estilo_controles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>

// Starts null. Dialogo_Selecionar_Filtros checks it before taking its style.
Tger_uteis* ger_uteis = nullptr;

namespace {

// Line break used to join the queued messages in MensagemObrigatorio.
const QString CRLF = QStringLiteral("\r\n");

template <typename T, typename F>
void Para_Cada(const QList<T*>& controles, F aplica)
{
    // Null entries in the list are skipped, so a list may hold controls that were not created.
    for (T* c : controles) {
        if (c)
            aplica(c);
    }
}

}  // namespace

Tger_uteis::Tger_uteis(TdtmPDV* pdv, TdtmMerkal* merkal, QObject* parent)
    : QObject(parent), pdv_(pdv), merkal_(merkal)
{
    setObjectName(QStringLiteral("ger_uteis"));
    // Loading happens in the constructor. Without the local database, the object gets a default
    // style and no logo.
    FormCreate();
}

TdtmPDV& Tger_uteis::pdv()
{
    // Raises EDatabaseError when the local database module is missing, so callers never reach a
    // null module.
    if (!pdv_)
        throw EDatabaseError(QStringLiteral("Banco de dados local não disponível."));
    return *pdv_;
}

void Tger_uteis::FormCreate()
{
    pastaPrograma_ = Pasta_Programa();
    // Loaded once, so later style changes in the database do not reach estilo_ unless FormCreate
    // runs again.
    estilo_ = pdv_ ? Carrega_Estilo_Uteis(*pdv_) : EstiloUteis{};
    logoCliente_ = pdv_ ? Busca_Valor_Referencia(QStringLiteral("edt_Logo_do_cliente"), QStringLiteral("S")).toString()
                        : QString();
    imagens_ = {Imagem_Programa(QStringLiteral("Imagens\\bullet.bmp")),
                Imagem_Programa(QStringLiteral("Imagens\\bullet-mais.bmp")),
                Imagem_Programa(QStringLiteral("Imagens\\bullet-menos.bmp")),
                Imagem_Programa(QStringLiteral("Imagens\\ico-check.bmp")),
                Imagem_Programa(QStringLiteral("Imagens\\ico-uncheck.bmp"))};
    // Starts with an empty message queue and the emitter check not yet run (state 0).
    mensagensPendentes_.clear();
    estadoEmissor_ = 0;
    // The on-screen boxes take the module's font and colours.
    if (auto* qt = dynamic_cast<DialogosQt*>(&Dialogos()))
        qt->Define_Estilo(estilo_.paraDialogos());
}

// Dialogs ------------------------------------------------------------------

bool Tger_uteis::Confirma(const QString& mensagem, const QString& titulo, int botoes)
{
    return Dialogos().Confirma(mensagem, titulo, botoes);
}

void Tger_uteis::Aguarde(const QString& modo, const QString& texto)
{
    Dialogos().Aguarde(modo, texto);
    // Only mode "CRIAR", in any letter case, records the wait box as up (1). Every other mode
    // records 0.
    estadoAguarde_ = modo.toUpper() == QLatin1String("CRIAR") ? 1 : 0;
}

bool Tger_uteis::MensagemObrigatorio(const QString& modo, const QString& mensagem)
{
    // Modes are matched in upper case. LIMPAR empties the queue and MONTAR appends one line.
    // TESTAR and TESTAR_SPEED return true when the queue is empty; otherwise they show the
    // message, a blank line and the queued lines, empty the queue and return false. Any other mode
    // returns false and leaves the queue as it is.
    const QString m = modo.toUpper();
    if (m == QLatin1String("LIMPAR")) {
        mensagensPendentes_.clear();
        return true;
    }
    if (m == QLatin1String("MONTAR")) {
        mensagensPendentes_ += mensagem + CRLF;
        return true;
    }
    if (m != QLatin1String("TESTAR") && m != QLatin1String("TESTAR_SPEED"))
        return false;
    if (mensagensPendentes_.isEmpty())
        return true;
    const QString texto = mensagem + CRLF + CRLF + mensagensPendentes_;
    mensagensPendentes_.clear();
    // The two test modes differ only in the code passed to Confirma, 3 or 4. The answer to
    // Confirma is not used.
    Dialogos().Confirma(texto, QStringLiteral("Pergunta"), m == QLatin1String("TESTAR") ? 3 : 4);
    return false;
}

QString Tger_uteis::Calcula_senha_do_dia(const QDate& data) const { return ::Calcula_senha_do_dia(data); }

// Settings -----------------------------------------------------------------

QVariant Tger_uteis::Busca_Valor_Referencia(const QString& chave, const QString& tipo)
{
    // Read from the local database through pdv(), so this throws when that database is absent.
    return ::Busca_Valor_Referencia(pdv(), chave, tipo);
}

void Tger_uteis::Grava_Valor_Referencia(const QString& chave, const QString& tipo, const QVariant& valor)
{
    ::Grava_Valor_Referencia(pdv(), chave, tipo, valor);
}

QString Tger_uteis::Busca_Valor_Referencia_merkal(const QString& chave)
{
    if (!merkal_)
        throw EDatabaseError(QStringLiteral("Banco de dados da loja não disponível."));
    return merkal_->Busca_Valor_Referencia_merkal(chave);
}

QString Tger_uteis::Load_Cod_Empresa()
{
    // Prefixes a '0' to the number. For example, company code 12 gives "012", and a missing or
    // non-numeric value becomes 0, giving "00".
    return QStringLiteral("0") +
           QString::number(Busca_Valor_Referencia(QStringLiteral("codigo_da_empresa"), QStringLiteral("I")).toLongLong());
}

void Tger_uteis::Selecionar_opcoes_Liberadas_do_Sistema()
{
    // Each option is a boolean setting ('B') read from the local database.
    auto opcao = [&](const char* chave) {
        return Busca_Valor_Referencia(QString::fromLatin1(chave), QStringLiteral("B")).toBool();
    };
    opcoes_.ctrlEstoque = opcao("chkCtrl_x_Estoque");
    opcoes_.notaRemRet = opcao("chkNotaRem_Ret");
    opcoes_.cartaoFid = opcao("chkcartao_fid");
    opcoes_.pendente = opcao("chkPendente");
}

// Numbers and registers ----------------------------------------------------

bool Tger_uteis::pede_senha(const QString& rotulo, const QString& esperada) { return ::pede_senha(rotulo, esperada); }

bool Tger_uteis::AjustaMenu_no_BD() { return ::AjustaMenu_no_BD(pdv()); }

qint64 Tger_uteis::Busca_Nros_Nfce(const QString& qual) { return ::Busca_Nros_Nfce(pdv(), qual); }

qint64 Tger_uteis::Repor_Nros_Nfce(qint64 serie, qint64 numero) { return ::Repor_Nros_Nfce(pdv(), serie, numero); }

qint64 Tger_uteis::BuscaNroEquipamento(const QString& loja, const QString& ecf, const QString& versao,
                                       const QString& modelo, const QString& serie)
{
    return ::BuscaNroEquipamento(pdv(), loja, ecf, versao, modelo, serie);
}

// System services ----------------------------------------------------------

QString Tger_uteis::Nome_do_pc() const { return Nome_Computador(); }

QString Tger_uteis::RunProg(const QString& programa, const QStringList& argumentos, const QString& pasta) const
{
    return ::RunProg(programa, argumentos, pasta);
}

QStringList Tger_uteis::GetFileList(const QString& pasta, const QString& mascara, bool comCaminho) const
{
    return ::GetFileList(pasta, mascara, comCaminho);
}

bool Tger_uteis::Testar_Ping(const QString& conexao) const { return ::Testar_Ping(conexao); }

void Tger_uteis::Tratar_forms_NFCE_interno_Desativado(const QString& modo)
{
    // State 2 means a configuration problem was already reported, so nothing is checked again. The
    // check is also skipped while the emitter-in-PDV setting is off.
    if (estadoEmissor_ >= 2 || !Busca_Valor_Referencia(QStringLiteral("nfce_chkEmissorNoPDV"), QStringLiteral("B")).toBool())
        return;
    // Only state 0 checks the schema file under the TXT folder and the emitter database path. Each
    // failure warns and sets state 2, so both warnings can appear in one call.
    if (estadoEmissor_ == 0) {
        const QString pasta = Busca_Valor_Referencia(QStringLiteral("NFCE_edtPathNFCE_TXT"), QStringLiteral("S")).toString();
        if (!Existe_Arquivo(Caminho_Local(Barra_Final(pasta) + QStringLiteral("Schemas40\\Schema_40_2.txt")))) {
            estadoEmissor_ = 2;
            Dialogos().Confirma(QStringLiteral("Confifurado para o emissor NFC-e rodar dentro do PDV\r\n"
                                               "porem o \"Path de comunicação NFC-e (TXT/Schemas)\"\r\n"
                                               "não estão corretos."),
                                QStringLiteral("Aviso"), 3);
        }
        if (Busca_Valor_Referencia(QStringLiteral("NFCE_PATH_BD_EMISSOR_NFE"), QStringLiteral("S")).toString().isEmpty()) {
            estadoEmissor_ = 2;
            Dialogos().Confirma(QStringLiteral("Confifurado para o emissor NFC-e rodar dentro do PDV\r\n"
                                               "porem o \"Endereço de comunicação NFC-e BD\"\r\n"
                                               "não esta informado."),
                                QStringLiteral("Aviso"), 3);
        }
    }
    // A "criar" call that got past the checks sets state 1. After that, later calls skip the path
    // checks.
    if (estadoEmissor_ <= 1 && modo.compare(QLatin1String("criar"), Qt::CaseInsensitive) == 0)
        estadoEmissor_ = 1;
}

QString Tger_uteis::Busca_dados_padrao(const QString& tipo) { return Busca_Dados_Padrao_Servico().Busca(tipo); }

// Styling ------------------------------------------------------------------

void Tger_uteis::ConfiguraFonte_TLabel(const QList<QLabel*>& controles)
{
    // Labels take the plain control style. Several variants below reuse these functions for other
    // control kinds.
    Para_Cada(controles, [&](QWidget* c) { Aplica_Estilo_Controle(c, estilo_); });
}

void Tger_uteis::ConfiguraFonte_TDBText(const QList<QLabel*>& controles) { ConfiguraFonte_TLabel(controles); }

void Tger_uteis::ConfiguraFonte_TCheckBox(const QList<QCheckBox*>& controles)
{
    Para_Cada(controles, [&](QWidget* c) { Aplica_Estilo_Controle(c, estilo_); });
}

void Tger_uteis::ConfiguraFonte_TDBCheckBox(const QList<QCheckBox*>& controles) { ConfiguraFonte_TCheckBox(controles); }

void Tger_uteis::ConfiguraFonte_TRadioGroup(const QList<QGroupBox*>& controles)
{
    Para_Cada(controles, [&](QWidget* c) { Aplica_Estilo_Controle(c, estilo_); });
}

void Tger_uteis::ConfiguraFonte_TCheckListBox(const QList<QListWidget*>& controles)
{
    Para_Cada(controles, [&](QWidget* c) { Aplica_Estilo_Controle(c, estilo_); });
}

void Tger_uteis::ConfiguraFonte_TMemo(const QList<QWidget*>& controles)
{
    Para_Cada(controles, [&](QWidget* c) { Aplica_Estilo_Controle(c, estilo_); });
}

void Tger_uteis::ConfiguraFonte_TDbMemo(const QList<QWidget*>& controles) { ConfiguraFonte_TMemo(controles); }

void Tger_uteis::ConfiguraFonte_TPanel(const QList<QWidget*>& controles)
{
    Para_Cada(controles, [&](QWidget* c) { Aplica_Estilo_Controle(c, estilo_); });
}

void Tger_uteis::ConfiguraFonte_TEdit(const QList<QLineEdit*>& controles)
{
    // Edit boxes, date edits and combo boxes take the edit style instead of the control style.
    Para_Cada(controles, [&](QWidget* c) { Aplica_Estilo_Edicao(c, estilo_); });
}

void Tger_uteis::ConfiguraFonte_TMaskEdit(const QList<QLineEdit*>& controles) { ConfiguraFonte_TEdit(controles); }

void Tger_uteis::ConfiguraFonte_TCurrencyEdit(const QList<QLineEdit*>& controles) { ConfiguraFonte_TEdit(controles); }

void Tger_uteis::ConfiguraFonte_TDBSearchEdit(const QList<QLineEdit*>& controles) { ConfiguraFonte_TEdit(controles); }

void Tger_uteis::ConfiguraFonte_TDateEdit(const QList<QDateEdit*>& controles)
{
    Para_Cada(controles, [&](QWidget* c) { Aplica_Estilo_Edicao(c, estilo_); });
}

void Tger_uteis::ConfiguraFonte_TDBComboBox(const QList<QComboBox*>& controles) { ConfiguraFonte_TComboBox(controles); }

void Tger_uteis::ConfiguraFonte_TRxDBLookupCombo(const QList<QComboBox*>& controles)
{
    ConfiguraFonte_TComboBox(controles);
}

void Tger_uteis::ConfiguraFonte_TComboBox(const QList<QComboBox*>& controles)
{
    Para_Cada(controles, [&](QWidget* c) { Aplica_Estilo_Edicao(c, estilo_); });
}

void Tger_uteis::ConfiguraFonte_TDBEdit(const QList<QLineEdit*>& controles)
{
    // Data-bound edits and dates each have their own styling function.
    Para_Cada(controles, [&](QLineEdit* c) { Aplica_Estilo_Edit_Dados(c, estilo_); });
}

void Tger_uteis::ConfiguraFonte_TDBDataEdit(const QList<QDateEdit*>& controles)
{
    Para_Cada(controles, [&](QDateEdit* c) { Aplica_Estilo_Data(c, estilo_); });
}

void Tger_uteis::Definir_borda_de_painel(const QList<QFrame*>& paineis)
{
    // Removes borders only; no font or colour is applied.
    Para_Cada(paineis, [](QFrame* p) { Remove_Borda(p); });
}

void Tger_uteis::Definir_borda_de_scroll(const QList<QScrollArea*>& caixas)
{
    Para_Cada(caixas, [](QScrollArea* c) { Remove_Borda(c); });
}

void Tger_uteis::ConfiguraPadraoModal(QWidget* janela, bool completo) { Aplica_Padrao_Modal(janela, completo); }

QLabel* Tger_uteis::Criar_Tol_Bar_titulo(QWidget* base, QWidget* titulo, const QString& legenda, QWidget* rodape)
{
    return Cria_Barra_Titulo(base, titulo, legenda, rodape, estilo_);
}

void Tger_uteis::configuraBotoesSpeed(const QString& tipo, const QString& dica, QFrame* painel, int posicao,
                                      QAbstractButton* botao)
{
    Configura_Botao_Barra(tipo, dica, painel, posicao, botao);
}

void Tger_uteis::configuraImagemSpeed(QAbstractButton* botao, const QString& imagem, const QString& dica)
{
    Configura_Imagem_Botao(botao, imagem, dica);
}

void Tger_uteis::configuraImagemBit(QAbstractButton* botao, const QString& imagem, const QString& dica)
{
    Configura_Imagem_Botao(botao, imagem, dica);
}

void Tger_uteis::configuraEnableBotoesSpeed(const QList<QAbstractButton*>& botoes, const QString& estado)
{
    Habilita_Botoes(botoes, estado);
}

void Tger_uteis::configuraBotoesSpeedBD(const QString& tipo, QAbstractButton* botao)
{
    Configura_Botao_Navegacao(tipo, botao);
}

int Tger_uteis::Lanca_mov_caixa(const QStringList& pagamentos, double troco, const QString& direcao,
                                const QStringList& lancamentos)
{
    return ::Lanca_mov_caixa(*pdv_, pagamentos, troco, direcao, lancamentos);
}

// The company code is read from the local settings on every call and passed ahead of the caller's
// arguments.
void Tger_uteis::Baixa_Mercadoria(qint64 produto, qint64 documento, const QString& empresa, const QString& sinal,
                                  const QString& historico, bool movEstoque, bool movEstoque2, const QDate& data,
                                  double quantidade)
{
    ::Baixa_Mercadoria(*merkal_, Load_Cod_Empresa(), produto, documento, empresa, sinal, historico, movEstoque,
                       movEstoque2, data, quantidade);
}

QString Tger_uteis::Busca_Aliq_ImpostoNota(const QString& ncm, const QString& uf)
{
    // Without the NFe data module, a fixed aliquota string is returned instead of a lookup.
    if (!dtmNFE)
        return QStringLiteral("18,1^12,2");
    return ::Busca_Aliq_ImpostoNota(*dtmNFE, ncm, uf);
}

double Tger_uteis::CalulaImpostoNota_Fed_Est(const QString& aliquotas, const QString& tipo, double valor)
{
    return ::CalulaImpostoNota_Fed_Est(aliquotas, tipo, valor);
}

void Tger_uteis::Busca_cBenef_Mercadorias(qint64 produto, const QString& situacao, QString& codigo,
                                          const QString& modelo)
{
    // Cleared first, so the code comes back empty when dtmNFE is absent.
    codigo.clear();
    if (dtmNFE)
        ::Busca_cBenef_Mercadorias(*dtmNFE, produto, situacao, codigo, modelo);
}

bool Tger_uteis::AtualizarPrecos(const std::function<void(int, int)>& progresso)
{
    // Without the local database this returns false, where pdv() would throw.
    return pdv_ ? ::AtualizarPrecos(*pdv_, progresso) : false;
}
