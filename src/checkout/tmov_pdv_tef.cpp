// The till's card menu: the administrative windows of the card services,
// the waiting panel of their transactions and the bill received by card.
#include "base/dialogos.h"
#include "base/numeros.h"
#include "base/rotina_atual.h"
#include "base/textos.h"
#include "checkout/recebimento_conta_tef.h"
#include "checkout/tmov_pdv.h"
#include "data/config_geral.h"
#include "fiscal/dispositivo_fiscal.h"
#include "tef/painel_espera_tef.h"
#include "tef/tela_tef.h"
#include "tef/tfrm_tef_select.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Builds the hidden TEF button and the bill-amount panel. Both start hidden:
// EFRecebercontacomCarto1Click opens and closes the panel, and btnOkTefClick confirms the amount.
void Tmov_PDV::montaPainelTefContas()
{
    btnRecebeTef = new QPushButton(QStringLiteral("TEF"), this);
    btnRecebeTef->setObjectName(QStringLiteral("btnRecebeTef"));
    btnRecebeTef->setToolTip(QStringLiteral("Receber contas com cartao TEF"));
    btnRecebeTef->setGeometry(840, 10, 54, 30);
    // With no focus policy, a click on the button leaves keyboard focus where it was, in the
    // product entry.
    btnRecebeTef->setFocusPolicy(Qt::NoFocus);
    btnRecebeTef->hide();
    connect(btnRecebeTef, &QPushButton::clicked, this, &Tmov_PDV::EFRecebercontacomCarto1Click);

    // Over the price field: 14 to its left and 44 above it.
    pnlTefContas = new QFrame(this);
    pnlTefContas->setObjectName(QStringLiteral("pnlTefContas"));
    static_cast<QFrame*>(pnlTefContas)->setFrameShape(QFrame::Box);
    pnlTefContas->setAutoFillBackground(true);
    // The panel's bottom edge ends 44 above the field's bottom edge. A field at y 400 that is 30
    // high gives a panel top of 400 - 44 - 210 + 30 = 176 and a bottom of 386.
    pnlTefContas->setGeometry(edtUnitario->x() - 14, edtUnitario->y() - 44 - 210 + edtUnitario->height(), 290, 210);
    auto* titulo = new QLabel(QStringLiteral("Valor para receber contas - TEF"), pnlTefContas);
    titulo->setGeometry(10, 10, 270, 30);
    titulo->setAlignment(Qt::AlignCenter);
    edtValorTef = new QLineEdit(pnlTefContas);
    edtValorTef->setObjectName(QStringLiteral("edtValorTef"));
    edtValorTef->setGeometry(20, 60, 250, 50);
    edtValorTef->setAlignment(Qt::AlignRight);
    QFont fonte = edtValorTef->font();
    fonte.setPointSize(20);
    edtValorTef->setFont(fonte);
    // The amount field's events reach Tmov_PDV's event filter before the field itself gets them.
    edtValorTef->installEventFilter(this);
    btnOkTef = new QPushButton(QStringLiteral("Confirmar"), pnlTefContas);
    btnOkTef->setObjectName(QStringLiteral("btnOkTef"));
    btnOkTef->setGeometry(20, 140, 120, 40);
    connect(btnOkTef, &QPushButton::clicked, this, &Tmov_PDV::btnOkTefClick);
    btnCancelTEF = new QPushButton(QStringLiteral("Cancelar"), pnlTefContas);
    btnCancelTEF->setObjectName(QStringLiteral("btnCancelTEF"));
    btnCancelTEF->setGeometry(150, 140, 120, 40);
    // Cancel hides the panel and gives focus back to the product entry, as a second click on the
    // TEF button does.
    connect(btnCancelTEF, &QPushButton::clicked, this, [this] {
        pnlTefContas->hide();
        Focodeproduto();
    });
    pnlTefContas->hide();
}

void Tmov_PDV::preparaTef(const QString& porta)
{
    // The card services, with this till's printer for their receipts; a card
    // transaction a crash left unconfirmed is undone now.
    tef_ = std::make_unique<TfrmTEFSelect>(pdv_);
    tef_->defineImpressora(porta, modelo_);
    // The card services call this to show or hide their waiting panel. The panel is created on the
    // first call. The status line shows the text while waiting and the printer status afterwards.
    tef_->painelEspera = [this](bool mostra, const QString& texto) {
        if (!painelEsperaTef_)
            painelEsperaTef_ = std::make_unique<PainelEsperaTef>(this);
        if (mostra)
            painelEsperaTef_->mostra(texto);
        else
            painelEsperaTef_->esconde();
        say_status_frente(mostra ? texto : QStringLiteral("Impressora: ") + Status_Impressora());
    };
    if (tefDiscado_ && tef_->tef())
        tef_->tef()->Verifica_Transacao_Pendente();
    if (tef_->sitef())
        tef_->sitef()->Verifica_Transacao_Pendente(QStringLiteral("TODOS"));
}

void Tmov_PDV::EF1Click()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.EF1Click"));
    if (!tefSitef_ || !tef_ || !tef_->sitef()) {
        Dialogos().Mensagem(QStringLiteral("TEF SITEF não configurado."));
    } else {
        TfrmTEFSitef& sitef = *tef_->sitef();
        // The store's CNPJ is read again, digits only, each time the administration window opens.
        sitef.cnpjLoja = Apenas_Digitos(Busca_Valor_Referencia(pdv_, QStringLiteral("nfce_edtCnpj"), QStringLiteral("S")).toString());
        TelaTEF administracao(sitef, this);
        // exec blocks until the administration window closes. The shortcut panel is hidden
        // whichever branch ran.
        administracao.exec();
    }
    pnlAtalhos->hide();
}

void Tmov_PDV::EFADMCielo1Click()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.EFADMCielo1Click"));
    if (!tefDiscado_ || !tef_ || !tef_->tef()) {
        Dialogos().Mensagem(QStringLiteral("TEF Cielo não configurado."));
    } else {
        TelaTEF administracao(*tef_->tef(), this);
        administracao.exec();
    }
    pnlAtalhos->hide();
}

void Tmov_PDV::EFRecebercontacomCarto1Click()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.EFRecebercontacomCarto1Click"));
    // Without card service forms the click does nothing. A visible panel is closed instead, so the
    // button works as a toggle.
    if (!formasServicoCartao_)
        return;
    if (pnlTefContas->isVisible()) {
        pnlTefContas->hide();
        Focodeproduto();
        return;
    }
    // The bill becomes the sale's only item, so a sale that already has items is refused.
    if (venda_.temItens()) {
        Dialogos().Mensagem(QStringLiteral("Não itens na lista de vendas, não permitindo realizar a operação"));
        Focodeproduto();
        return;
    }
    pnlTefContas->show();
    pnlTefContas->raise();
    // The preset "0,00" is selected, so the first keystroke replaces it.
    edtValorTef->setText(QStringLiteral("0,00"));
    edtValorTef->setFocus();
    edtValorTef->selectAll();
}

void Tmov_PDV::btnOkTefClick()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.btnOkTefClick"));
    const double valor = Texto_Para_Valor(edtValorTef->text());
    // A value of zero or below keeps the panel open with the amount selected for correction.
    if (valor > 0) {
        lanca_venda_recebe_TEF(valor);
    } else {
        edtValorTef->setFocus();
        edtValorTef->selectAll();
    }
}

void Tmov_PDV::lanca_venda_recebe_TEF(double valor)
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.lanca_venda_recebe_TEF"));
    // Reading the configured product code and looking the product up can throw. The message then
    // shows the exception text, and the panel stays open.
    qint64 codigo = 0;
    std::optional<Produto> produto;
    try {
        codigo = Produto_Recebimento_Tef(merkal_);
        if (codigo > 0)
            produto = busca_->pesquisa_o_produto(QString::number(codigo), QStringLiteral("cod_reduzido"));
    } catch (const std::exception& e) {
        Dialogos().Mensagem(QStringLiteral("Produto para cobrança de contas com TEF não pôde ser lido:\r\n")
                            + QString::fromUtf8(e.what()));
        return;
    }
    // A code below 1 means no product is configured. A code the search does not find gets its own
    // message.
    if (codigo < 1) {
        Dialogos().Mensagem(QStringLiteral("Produto para cobrança de contas com TEF não configurado."));
        return;
    }
    if (!produto) {
        Dialogos().Mensagem(QStringLiteral("Produto para cobrança de contas com TEF não localizado."));
        return;
    }
    // addItem opens the pending item. If there is none, nothing is registered and the panel stays
    // as it is.
    addItem();
    ItemVenda* item = venda_.pendente();
    if (!item)
        return;
    Prepara_Item_Recebimento(*item, valor);
    // The card-receipt flag is on only while the item is registered and the closing runs. It is
    // cleared at the end whatever happened.
    venda_.setRecebimentoCartao(true);
    registra(Produto_Do_Recebimento(*produto), false);
    // Registered, the bill is paid on the credit-card form; a refused item
    // (device, NFC-e check) is not.
    if (venda_.temItens() && venda_.total() > 0)
        chama_Tela_Fechamento(QStringLiteral("Cartao"), 0);
    pnlTefContas->hide();
    venda_.setRecebimentoCartao(false);
    Focodeproduto();
}
