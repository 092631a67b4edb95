// The till's pop-up menu, its shortcut panel and the price tables.
#include "base/dialogos.h"
#include "base/rotina_atual.h"
#include "checkout/teclas_pdv.h"
#include "checkout/tmov_pdv.h"

#include "fiscal/dispositivo_fiscal.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

void Tmov_PDV::montaMenu()
{
    // Entries come from Entradas_Menu_Pdv in order; a "-" entry becomes a separator.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    for (const QString& entrada : Entradas_Menu_Pdv()) {
        if (entrada == QStringLiteral("-")) {
            PopupMenu1->addSeparator();
            continue;
        }
        // Queued: the menu closes before the entry opens its own windows.
        QAction* acao = PopupMenu1->addAction(entrada);
        // The entry text is captured by value, so each action passes its own label to
        // menuEscolhido.
        connect(acao, &QAction::triggered, this, [this, entrada] { menuEscolhido(entrada); }, Qt::QueuedConnection);
    }

    btnAjuda = new QPushButton(QStringLiteral("Atalhos (F1)"), this);
    btnAjuda->setObjectName(QStringLiteral("btnAjuda"));
    btnAjuda->setGeometry(900, 10, 114, 30);
    // Clicking the button does not take the focus from item entry.
    btnAjuda->setFocusPolicy(Qt::NoFocus);
    // Each click shows or hides the shortcut panel.
    connect(btnAjuda, &QPushButton::clicked, this, [this] { pnlAtalhos->setVisible(!pnlAtalhos->isVisible()); });

    QString atalhos;
    // The panel lists each entry whose text begins with "F" or "ESC", one per line, in menu order;
    // trimmed drops the final newline.
    for (const QString& entrada : Entradas_Menu_Pdv())
        if (entrada.startsWith(QLatin1Char('F')) || entrada.startsWith(QLatin1String("ESC")))
            atalhos += entrada + QLatin1Char('\n');
    pnlAtalhos = new QLabel(atalhos.trimmed(), this);
    pnlAtalhos->setObjectName(QStringLiteral("pnlAtalhos"));
    pnlAtalhos->setGeometry(709, 45, 305, 240);
    pnlAtalhos->setFrameShape(QFrame::Box);
    pnlAtalhos->setAutoFillBackground(true);
    pnlAtalhos->setMargin(8);
    // The panel starts hidden.
    pnlAtalhos->hide();
}

void Tmov_PDV::menuEscolhido(const QString& entrada)
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.PopupMenu1Click"));
    // The function-key entries act exactly as their keys.
    static const QList<QPair<QString, int>> teclas{
        {"F2 ", Qt::Key_F2}, {"F3 ", Qt::Key_F3}, {"F4 ", Qt::Key_F4}, {"F6 ", Qt::Key_F6},
        {"F5 ", Qt::Key_F5}, {"F8 ", Qt::Key_F8}, {"F7 ", Qt::Key_F7}, {"F11 ", Qt::Key_F11},
        {"F12 ", Qt::Key_F12}, {"ESC ", Qt::Key_Escape}};
    for (const auto& [prefixo, tecla] : teclas)
        if (entrada.startsWith(prefixo)) {
            // Runs the same handler as the key press, with no modifiers.
            executa(tecla, Qt::NoModifier);
            return;
        }
    if (entrada == QStringLiteral("Tabela de preço - 1")) {
        selecionaTabelaPreco(1);
    } else if (entrada == QStringLiteral("Tabela de preço - 2")) {
        selecionaTabelaPreco(2);
    } else if (entrada == QStringLiteral("TEF ADM - Sitef")) {
        EF1Click();
    } else if (entrada == QStringLiteral("TEF ADM - Cielo")) {
        EFADMCielo1Click();
    } else if (entrada == QStringLiteral("TEF Receber conta com Cartão")) {
        EFRecebercontacomCarto1Click();
        return;  // the value field keeps the focus
    } else if (entrada == QStringLiteral("Imprimir cupom de uma Pré-venda")
               || entrada == QStringLiteral("Eliminar Pré-venda")) {
        // The shortcut panel is hidden before the pre-sale list opens over the till.
        pnlAtalhos->hide();
        processa_pre_venda(entrada.startsWith(QLatin1String("Eliminar")) ? QStringLiteral("elimina")
                                                                          : QStringLiteral("imprime"));
    } else if (entrada == QStringLiteral("Reimpressão de cupom de outro PDV")) {
        ReimpressodecupomdeoutroPDV1Click();
    } else if (entrada == QStringLiteral("Fechar menu atalhos")) {
        pnlAtalhos->hide();
    }
    // Every entry except the card-payment one ends with the focus back in the code field.
    Focodeproduto();
}

void Tmov_PDV::selecionaTabelaPreco(int tabela)
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.selecionaTabelaPreco"));
    // Only table 2 asks for confirmation; any answer other than "SIM" leaves the table unchanged.
    if (tabela == 2
        && Dialogos().Caixa_Mensagem(QStringLiteral("Pergunta"), QStringLiteral("Confima mudança para tabela de preços 2 ?"),
                                     2, 4) != QLatin1String("SIM"))
        return;
    venda_.setTabelaPreco(tabela);
    // Later product searches use the new table; this step is skipped when there is no search
    // object.
    if (busca_)
        busca_->configuracao().tabela = venda_.tabelaPreco();
    say_status_frente(QStringLiteral("Impressora: ") + Status_Impressora());
}
