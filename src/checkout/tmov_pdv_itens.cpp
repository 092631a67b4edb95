// Item entry of the till screen: the code field, price and quantity entry,
// price consultation, item cancel and the cash drawer.
#include "base/dialogos.h"
#include "base/numeros.h"
#include "base/rotina_atual.h"
#include "base/traco_operador.h"
#include "checkout/cancela_item.h"
#include "checkout/codigo_lido.h"
#include "checkout/gaveta_pdv.h"
#include "checkout/conexao_loja.h"
#include "checkout/tmov_pdv.h"
#include "checkout/tmov_pdv_cancela_item.h"
#include "data/senhas.h"
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/tfrm_print_nfce.h"
#include "fiscal/tlib_fiscal.h"
#include "util/busca_dados_padrao.h"

#include <QApplication>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace {

// A code chosen in a look-up list: "0" goes in front so that nothing reads as 0.
qint64 Codigo_Escolhido(const QString& codigo)
{
    bool ok = false;
    // The "0" in front makes an empty or blank code parse as 0 with ok set: "123" becomes "0123"
    // and gives 123, "" becomes "0" and gives 0, and "abc" becomes "0abc", which fails and also
    // gives 0.
    const qint64 n = (QStringLiteral("0") + codigo.trimmed()).toLongLong(&ok);
    return ok ? n : 0;
}

}  // namespace

void Tmov_PDV::say_status_frente(const QString& texto)
{
    // The label shows the text after venda_.textoStatus has reworked it, and the operator trace
    // records that same shown text rather than the raw argument.
    statusFrente->setText(venda_.textoStatus(texto));
    Traco_Operador(QStringLiteral("Status"), statusFrente->text());
}

void Tmov_PDV::addItem()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.addItem"));
    // Only when the sale accepts the new record is the remembered product dropped; saidaUnitario
    // needs produtoPendente_ and returns early without it.
    if (venda_.addItem())
        produtoPendente_.reset();
    // Locking the price field here means it is open only while registra has asked for a price.
    edtUnitario->setReadOnly(true);
    mostraItens();
}

void Tmov_PDV::Emite_Som_aviso() { QApplication::beep(); }

void Tmov_PDV::Focodeproduto()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.Focodeproduto"));
    edtBarras->clear();
    edtBarras->setFocus();
}

void Tmov_PDV::mostraItens()
{
    // The pending record is left out of the grids; the edit fields show it instead.
    std::vector<const ItemVenda*> itens;
    for (const ItemVenda* i : venda_.itensVisiveis())
        if (i != venda_.pendente())
            itens.push_back(i);
    const int linhas = int(itens.size());
    // Items are usually only appended: the rows already shown stay, so a long
    // coupon does not redraw every row at each scan.
    int primeira = std::min(gridItens1->rowCount(), linhas);
    // Example: the grids show codes 1, 2 and 3, and the sale now has 1, 2, 3 and 4, so primeira
    // stays 3 and only row 3 is written. If item 2 was removed, row 1 now holds 3, the codes
    // differ, primeira drops to 0 and every row is rewritten. Only the code in gridItens1's first
    // column is compared.
    for (int r = 0; r < primeira; ++r) {
        const QTableWidgetItem* mostrado = gridItens1->item(r, 0);
        if (!mostrado || mostrado->text() != QString::number(itens[r]->cod_item)) {
            primeira = 0;
            break;
        }
    }
    // All three grids keep the same row count, and a shorter list drops their trailing rows.
    for (QTableWidget* g : {gridItens1, gridItens2, gridItens3})
        g->setRowCount(linhas);
    for (int r = primeira; r < linhas; ++r) {
        const ItemVenda& i = *itens[r];
        gridItens1->setItem(r, 0, new QTableWidgetItem(QString::number(i.cod_item)));
        gridItens1->setItem(r, 1, new QTableWidgetItem(i.desc_pro));
        gridItens2->setItem(r, 0, new QTableWidgetItem(Formata_Numero(QStringLiteral("#0.000"), i.qtd_ven)));
        gridItens2->setItem(r, 1, new QTableWidgetItem(i.x));
        gridItens2->setItem(r, 2, new QTableWidgetItem(Formata_Numero(QStringLiteral("#0.00"), i.vlr_uni)));
        gridItens3->setItem(r, 0, new QTableWidgetItem(Formata_Numero(QStringLiteral("#0.00"), i.sub_tot)));
    }
    for (QTableWidget* g : {gridItens1, gridItens2, gridItens3})
        g->scrollToBottom();
    // The fields show the record being entered, else the last one sold.
    const ItemVenda* atual = venda_.pendente();
    // A pending record with no product yet (cod_pro 0) or no pending record at all falls back to
    // the last listed item; with neither, the fields keep whatever they showed.
    if ((!atual || atual->cod_pro == 0) && !itens.empty())
        atual = itens.back();
    if (atual) {
        edtProduto->setText(atual->desc_pro);
        edtQuantidade->setText(Formata_Numero(QStringLiteral("#0.000"), atual->qtd_ven));
        edtUnitario->setText(Formata_Numero(QStringLiteral("#0.00"), atual->vlr_uni));
        edtSubTotal->setText(Formata_Numero(QStringLiteral("#0.00"), atual->sub_tot));
    }
    lblTotal->setText(Formata_Numero(QStringLiteral("#0.00"), venda_.total()));
}

void Tmov_PDV::registra(const Produto& produto, bool recalculaPreco)
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.Imprimir_o_Produto"));
    // Kept before the device call so a later typed price (saidaUnitario) can call registra again
    // with the same product.
    produtoPendente_ = produto;
    const ResultadoRegistro r = registro_->Imprimir_o_Produto(produto, recalculaPreco);
    if (!registro_->textoStatus().isEmpty())
        say_status_frente(registro_->textoStatus());
    // For PedePreco no item is added: the price field is unlocked and takes the focus, and the
    // sale waits for saidaUnitario.
    if (r == ResultadoRegistro::PedePreco) {
        mostraItens();
        edtUnitario->setReadOnly(false);
        edtUnitario->setFocus();
        edtUnitario->selectAll();
        return;
    }
    // Only a registered product opens a fresh pending record; any other result leaves the current
    // one as it is.
    if (r == ResultadoRegistro::Registrado)
        addItem();
    mostraItens();
}

void Tmov_PDV::edtBarrasExit()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.edtBarrasExit"));
    const QString codigo = edtBarras->text().trimmed();
    if (codigo.isEmpty()) {
        // An empty code opens the product look-up list, but not in price-consultation mode and
        // only when permiteConsProduto_ is set.
        if (permiteConsProduto_ && !venda_.consultaPrecos()) {
            const qint64 escolhido = Codigo_Escolhido(Busca_Dados_Padrao_Servico().Busca(QStringLiteral("PRODUTO")));
            // A pending record is opened before the search, so registra has one to fill.
            addItem();
            // A choice that parses to 0 (cancelled list, blank or non-numeric code) searches
            // nothing.
            const std::optional<Produto> produto =
                escolhido > 0 ? busca_->pesquisa_o_produto(QString::number(escolhido), QStringLiteral("cod_reduzido"))
                              : std::nullopt;
            if (produto)
                registra(*produto, true);
        }
        // When registra has opened the price field, the focus stays there instead of going back to
        // the barcode.
        if (edtUnitario->isReadOnly())
            edtBarras->setFocus();
        ultimaTecla_ = 0;
        return;
    }
    // In consultation mode the code is only looked up and shown, and the sale gets no record.
    if (venda_.consultaPrecos()) {
        consultaPreco(codigo);
        Focodeproduto();
        ultimaTecla_ = 0;
        return;
    }
    say_status_frente(QStringLiteral("Impressora: ") + Status_Impressora());
    // The pending record must exist before procura, because the scale-label check reads and fills
    // it.
    addItem();
    ItemVenda* item = venda_.pendente();
    std::optional<Produto> produto;
    bool recalcula = true;
    // The direct search comes first; only a miss tries the code as a scale or typed-value label
    // against the pending record.
    auto procura = [&] {
        produto = busca_->pesquisa_o_produto(codigo, QStringLiteral("direta"));
        if (!produto && item) {
            const CodigoResolvido alternativo = busca_->e_mercadoria_de_balanca(codigo, *item, false);
            if (alternativo.localizado && alternativo.produto) {
                produto = alternativo.produto;
                // A label or typed value keeps the price its quantity came from;
                // a leading-zero variant is priced like any barcode, so nothing
                // left on the pending record (a refused item's price) is sold.
                recalcula = !alternativo.precificado;
            }
        }
    };
    // Products come from the store: an outage is told once per scan, plainly,
    // and the scan works again as soon as the server answers.
    bool semServidor = false;
    try {
        // Only a lost-connection error is handled here; any other exception leaves this method.
        // After a reconnect the search runs once more, outside the try.
        procura();
    } catch (const std::exception& e) {
        if (!Conexao_Perdida(e))
            throw;
        lojaPerdida_ = true;
        semServidor = !voltaALoja();
        if (!semServidor)
            procura();
    }
    // With no server the scan ends as "not found" does: warning, pending record dropped and a new
    // one opened, and the focus back on the code field.
    if (semServidor) {
        Emite_Som_aviso();
        Dialogos().Confirma(QString::fromUtf8(MENSAGEM_SERVIDOR_FORA), QString(), 3);
        venda_.cancelaPendente();
        addItem();
        Focodeproduto();
        ultimaTecla_ = 0;
        return;
    }
    if (produto) {
        registra(*produto, recalcula);
    } else {
        Emite_Som_aviso();
        Dialogos().Confirma(QStringLiteral("Produto não localizado."), QString(), 3);
        // The half-filled record of an unknown code is dropped and replaced by an empty one, so
        // nothing of it is sold.
        venda_.cancelaPendente();
        addItem();
    }
    say_status_frente(QStringLiteral("Impressora: ") + Status_Impressora());
    // If the price was asked for, the focus stays on the price field.
    if (edtUnitario->isReadOnly())
        Focodeproduto();
    ultimaTecla_ = 0;
}

void Tmov_PDV::saidaUnitario()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.edtUnitarioExit"));
    ItemVenda* item = venda_.pendente();
    double preco = 0;
    try {
        // Text that fails to parse counts as 0 and is refused just below.
        preco = Texto_Para_Valor(edtUnitario->text().trimmed());
    } catch (const std::exception&) {
        preco = 0;
    }
    // !(preco > 0) refuses zero, negatives and NaN alike; the focus stays on the price until a
    // usable value or a record exists.
    if (!item || !produtoPendente_ || !(preco > 0)) {
        edtUnitario->setFocus();
        return;
    }
    // `vlr_uni_cad` keeps the registered price (0 here): recording the sale
    // turns the typed one into a price correction for the store.
    item->vlr_uni = preco;
    // Locked before registra so that, if the device asks for a price again, registra unlocks it
    // and the check below keeps the focus on it.
    edtUnitario->setReadOnly(true);
    registra(*produtoPendente_, false);
    if (edtUnitario->isReadOnly())
        Focodeproduto();
}

void Tmov_PDV::saidaQuantidade()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.edtQuantidadeExit"));
    const QuantidadeDigitada q = Le_Quantidade_Digitada(edtQuantidade->text());
    // An over-limit quantity gets its message here; the check below then keeps the field open like
    // any refused value.
    if (q.situacao == QuantidadeDigitada::Situacao::AcimaDoLimite)
        Dialogos().Confirma(QString::fromUtf8(MENSAGEM_QUANTIDADE_NAO_SUPORTADA), QString(), 3);
    ItemVenda* item = venda_.pendente();
    if (q.situacao != QuantidadeDigitada::Situacao::Aceita || !item) {
        edtQuantidade->setFocus();
        edtQuantidade->selectAll();
        return;
    }
    // The accepted quantity goes on the pending record only; the grids are redrawn when the record
    // is registered.
    item->qtd_ven = q.quantidade;
    edtQuantidade->setReadOnly(true);
    Focodeproduto();
}

void Tmov_PDV::xQuantidade()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.xQuantidade"));
    // Does nothing while item entry is locked.
    if (!entradaLiberada_)
        return;
    // presetQuantidade_ is used once: it is reset to 0 on both branches, so the next X goes back
    // to reading typed text.
    if (presetQuantidade_ > 0) {
        // The weight from the scale is held to the same limit as a typed one.
        const QuantidadeDigitada q = Le_Quantidade_Digitada(Formata_Numero(QStringLiteral("#0.000"), presetQuantidade_));
        if (q.situacao == QuantidadeDigitada::Situacao::AcimaDoLimite) {
            Dialogos().Confirma(QString::fromUtf8(MENSAGEM_QUANTIDADE_NAO_SUPORTADA), QString(), 3);
        } else {
            addItem();
            if (ItemVenda* item = venda_.pendente())
                item->qtd_ven = presetQuantidade_;
            mostraItens();
        }
        presetQuantidade_ = 0;
        say_status_frente(QStringLiteral("Impressora: ") + Status_Impressora());
        Focodeproduto();
        return;
    }
    const QString texto = edtBarras->text().trimmed();
    // With nothing typed, the quantity field is opened for typing and saidaQuantidade finishes the
    // job.
    if (texto.isEmpty()) {
        addItem();
        edtQuantidade->setReadOnly(false);
        edtQuantidade->setFocus();
        edtQuantidade->selectAll();
        return;
    }
    // Text typed in the barcode field before X is taken as the quantity: "3" then X puts 3 on the
    // new pending record.
    const QuantidadeDigitada q = Le_Quantidade_Digitada(texto);
    if (q.situacao == QuantidadeDigitada::Situacao::AcimaDoLimite)
        Dialogos().Confirma(QString::fromUtf8(MENSAGEM_QUANTIDADE_NAO_SUPORTADA), QString(), 3);
    if (q.situacao == QuantidadeDigitada::Situacao::Aceita) {
        addItem();
        if (ItemVenda* item = venda_.pendente())
            item->qtd_ven = q.quantidade;
        mostraItens();
    }
    Focodeproduto();
}

void Tmov_PDV::cancelaItem()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.cancelaItem"));
    // Does nothing while item entry is locked.
    if (!entradaLiberada_)
        return;
    // A refused or cancelled password leaves the sale untouched.
    if (!Pede_Senha_Operador(pdv_, QStringLiteral("SENHA_CANCELA_ITEM_CF"),
                             QStringLiteral("Senha de cancelamento de item de venda"))) {
        Focodeproduto();
        return;
    }
    // The record being entered gives way to the dialog; a new one follows.
    venda_.cancelaPendente();
    // The dialog returns the number of the sold item to cancel; 0 or Cancel cancels nothing.
    Tmov_pdv_cancela_item dialogo(venda_, this);
    if (dialogo.exec() == QDialog::Accepted && dialogo.itemSelecionado() > 0)
        Cancela_Item_Vendido(venda_, pdv_, dialogo.itemSelecionado(), registro_->opcoes().preVenda);
    // A new pending record is opened whatever the dialog's outcome, so the screen goes back to
    // item entry.
    addItem();
    Focodeproduto();
}

void Tmov_PDV::abrirGaveta()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.abrirGaveta"));
    // The path depends on the till model and the fiscal library's spooler and NFC-e settings.
    const CaminhoGaveta caminho = Caminho_Da_Gaveta(modelo_, libFiscal().spooler, libFiscal().nfce);
    // Either the fiscal printer opens the drawer, or the "gav" command goes through the NFC-e
    // printing to the library's port.
    if (caminho.pelaImpressoraFiscal)
        Abrir_Gaveta();
    else
        frmPrintNFC_E().Imprimir_comandos_NFC_E(QStringLiteral("gav"), libFiscal().porta, caminho.familia);
}

void Tmov_PDV::Produtos()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.Produtos"));
    // Each call flips consultation mode on or off.
    venda_.setConsultaPrecos(!venda_.consultaPrecos());
    lblConsulta->clear();
    // The consultation line is shown only in consultation mode and starts empty.
    lblConsulta->setVisible(venda_.consultaPrecos());
    // Leaving the mode redraws the sale, because the fields still show the last consulted product.
    if (!venda_.consultaPrecos())
        mostraItens();
    say_status_frente(QStringLiteral("Impressora: ") + Status_Impressora());
    Focodeproduto();
}

void Tmov_PDV::consultaPreco(const QString& codigo)
{
    // Nothing is registered: the fields show the product, the sale is untouched.
    mostraConsulta(QString(), 0, 1, 0);
    // presetQuantidade_ (a weight, if one is set) goes to the query.
    const ConsultaPreco c = busca_->Consulta_Preco(codigo, presetQuantidade_);
    if (!c.localizado) {
        Emite_Som_aviso();
        Dialogos().Confirma(QStringLiteral("Produto não localizado."), QString(), 3);
        return;
    }
    mostraConsulta(c.nome, c.preco, c.quantidade, c.total);
    // Set after mostraConsulta, which clears this label.
    lblConsulta->setText(QStringLiteral("%1    Custo: %2    Custo c/ encargos: %3")
                             .arg(c.apelido, Formata_Numero(QStringLiteral("#0.00"), c.custo),
                                  Formata_Numero(QStringLiteral("#0.00"), c.custoComEncargos)));
}

void Tmov_PDV::mostraConsulta(const QString& nome, double preco, double quantidade, double total)
{
    edtProduto->setText(nome);
    edtUnitario->setText(Formata_Numero(QStringLiteral("#0.00"), preco));
    edtQuantidade->setText(Formata_Numero(QStringLiteral("#0.000"), quantidade));
    edtSubTotal->setText(Formata_Numero(QStringLiteral("#0.00"), total));
    lblConsulta->clear();
}

void Tmov_PDV::Consultacliente()
{
    Define_Rotina_Atual(QStringLiteral("Tmov_PDV.Consultacliente"));
    const QString codigo = Busca_Dados_Padrao_Servico().Busca(QStringLiteral("CLIENTE"));
    // A blank choice keeps the current customer; a non-numeric one goes through Codigo_Escolhido
    // as 0.
    if (!codigo.trimmed().isEmpty())
        venda_.defineCliente(Codigo_Escolhido(codigo));
    Focodeproduto();
}

