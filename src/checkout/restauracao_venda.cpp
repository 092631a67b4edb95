#include "checkout/restauracao_venda.h"

#include "base/arredondamento.h"
#include "base/dialogos.h"
#include "base/numeros.h"
#include "base/ponto_controle.h"
#include "base/relogio.h"
#include "data/consulta.h"
#include "data/dtm_pdv.h"
#include "data/execucao.h"
#include "data/sql_texto.h"
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/tlib_fiscal.h"

namespace {

const QString TABELA = QStringLiteral("TMP_PREVENDA_ITEM");
const QString PONTO_RESTAURACAO = QStringLiteral("RESTAURA_ITEM");
// A record's key in one table is 8 bytes; the reader trims trailing blanks
// from fixed-length text, so they are put back.
constexpr int TAMANHO_CHAVE = 8;

// A coupon the device still holds: the items sold on it are in the recovery rows too.
bool Cupom_Aberto(const QString& status)
{
    const QString s = status.toUpper();
    return s == QLatin1String("EM VENDA") || s == QLatin1String("EM PAGAMENTO");
}

}  // namespace

RestauracaoVenda::RestauracaoVenda(VendaPdv& venda, BuscaProduto& busca, RegistroItem& registro, TdtmPDV& pdv)
    : venda_(venda), busca_(busca), registro_(registro), pdv_(pdv)
{
}

void RestauracaoVenda::status()
{
    if (mostraStatus_)
        mostraStatus_(QStringLiteral("Impressora: ") + Status_Impressora());
}

void RestauracaoVenda::executa(const QString& comando)
{
    fb::Consulta q(pdv_.ibtPDV);
    Executa_Comando(q, {comando});
}

void RestauracaoVenda::apaga(const QByteArray& chave)
{
    pdv_.DeleteRegistro(TABELA, QStringLiteral("rdb$db_key=x'") + QString::fromLatin1(chave.toHex()) + QLatin1Char('\''));
}

std::vector<RestauracaoVenda::LinhaPreVenda> RestauracaoVenda::leLinhas(int numero)
{
    std::vector<LinhaPreVenda> linhas;
    fb::Consulta q(pdv_.ibtPDV);
    // An item number below 0 marks a row set aside by an item cancel.
    if (!pdv_.SelectFileQry(q, TABELA, QStringLiteral("pre_id=") + Inteiro_Sql(numero) +
                                           QStringLiteral(" and coalesce(pre_nro_item, 0) >= 0"),
                            QStringLiteral("rdb$db_key chave, pre_pro_cod, pre_qtd, pre_vlr_uni, pre_vlr_tot, "
                                           "pre_prom_gru"),
                            QStringLiteral("pre_nro_item")))
        return linhas;
    for (; !q.eof(); q.proximo()) {
        LinhaPreVenda l;
        l.chave = q.campo(QStringLiteral("chave")).asString().toLatin1();
        if (l.chave.size() < TAMANHO_CHAVE)
            l.chave.append(TAMANHO_CHAVE - l.chave.size(), ' ');
        l.produto = q.campo(QStringLiteral("pre_pro_cod")).asInteger();
        l.quantidade = q.campo(QStringLiteral("pre_qtd")).asFloat();
        l.preco = q.campo(QStringLiteral("pre_vlr_uni")).asFloat();
        l.total = q.campo(QStringLiteral("pre_vlr_tot")).asFloat();
        l.grupoPromocao = int(q.campo(QStringLiteral("pre_prom_gru")).asInteger());
        linhas.push_back(l);
    }
    q.fecha();
    return linhas;
}

ResultadoRegistro RestauracaoVenda::registraLinha(const Produto& produto, const LinhaPreVenda& linha)
{
    venda_.addItem();
    ItemVenda* item = venda_.pendente();
    if (!item)
        return ResultadoRegistro::SemProduto;
    *item = ItemVenda();
    item->cod_pro = produto.pro_cod;
    item->cod_bar = produto.pro_cod_bar;
    item->qtd_ven = linha.quantidade;
    item->cod_prom_gru = linha.grupoPromocao;
    // Only for the promotions hook and the price table: the price is the row's.
    busca_.busca_preco_de_venda(produto, *item);
    item->vlr_uni = linha.preco;
    item->vlr_uni_cad = linha.preco;
    item->sub_tot = Arredonda_Decimal(linha.quantidade * linha.preco, 2);
    return registro_.Imprimir_o_Produto(produto, false);
}

ResultadoColeta RestauracaoVenda::vende(const std::vector<LinhaPreVenda>& linhas, int numero, bool restaura)
{
    ResultadoColeta r;
    registro_.opcoes().preVenda = numero;
    std::vector<QByteArray> semProduto;

    for (const LinhaPreVenda& linha : linhas) {
        status();
        const std::optional<Produto> produto =
            busca_.pesquisa_o_produto(QString::number(linha.produto), QStringLiteral("cod_reduzido"));
        if (!produto) {
            ++r.semProduto;
            semProduto.push_back(linha.chave);
            continue;
        }
        // The old row goes in the same commit as the new one the registration
        // writes: a crash leaves either of them, never both or neither.
        if (restaura) {
            executa(QStringLiteral("SAVEPOINT ") + PONTO_RESTAURACAO);
            apaga(linha.chave);
        }
        ResultadoRegistro resultado = ResultadoRegistro::Recusado;
        try {
            resultado = registraLinha(*produto, linha);
        } catch (...) {
            if (restaura) {
                try {
                    executa(QStringLiteral("ROLLBACK TO SAVEPOINT ") + PONTO_RESTAURACAO);
                } catch (...) {
                    // The first error is the one to report.
                }
            }
            throw;
        }
        if (resultado == ResultadoRegistro::Registrado) {
            ++r.registrados;
            Ponto_Controle(QStringLiteral("restauracao: item registrado"));
        } else {
            if (restaura) {
                executa(QStringLiteral("ROLLBACK TO SAVEPOINT ") + PONTO_RESTAURACAO);
                executa(QStringLiteral("RELEASE SAVEPOINT ") + PONTO_RESTAURACAO);
            }
            venda_.cancelaPendente();
            if (resultado == ResultadoRegistro::Bloqueado) {
                r.bloqueado = true;
                break;
            }
            ++r.recusados;
        }
        esperador().espera(100);
    }

    if (restaura) {
        // A product that left the store can never be sold again from its row.
        for (const QByteArray& chave : semProduto)
            apaga(chave);
        (void)!pdv_.dtmPdvCommit();
    }
    status();
    return r;
}

ResultadoColeta RestauracaoVenda::Coleta_itens_pre_venda(int numero)
{
    return vende(leLinhas(numero), numero, numero == 0);
}

ResultadoColeta RestauracaoVenda::Vende_Itens(const std::vector<ItemDocumento>& itens)
{
    std::vector<LinhaPreVenda> linhas;
    for (const ItemDocumento& i : itens) {
        LinhaPreVenda l;
        l.produto = i.produto;
        l.quantidade = i.quantidade;
        l.preco = i.preco;
        l.total = Arredonda_Decimal(i.quantidade * i.preco, 2);
        linhas.push_back(l);
    }
    return vende(linhas, 0, false);
}

bool RestauracaoVenda::liberaDispositivo()
{
    // NFC-e and spooler receipts leave nothing open on a device across a restart.
    const TLibFiscal& lib = libFiscal();
    if (lib.nfce || lib.spooler)
        return true;
    if (!Cupom_Aberto(Status_Impressora()))
        return true;
    return Cancelar_Cupom() && !Cupom_Aberto(Status_Impressora());
}

ResultadoPendente RestauracaoVenda::Verificar_venda_pendente()
{
    ResultadoPendente r;
    // Rows set aside by an item cancel the crash interrupted: the operator
    // asked for that item to go.
    pdv_.DeleteRegistro(TABELA, QStringLiteral("pre_id=0 and pre_nro_item<0"));
    (void)!pdv_.dtmPdvCommit();
    const std::vector<LinhaPreVenda> linhas = leLinhas(0);
    if (linhas.empty()) {
        // A coupon whose items reached no recovery row (its first item sold
        // right before the crash, or a loaded pre-sale) would take the next
        // sale's items into it: it goes.
        if (Cupom_Aberto(Status_Impressora()) && liberaDispositivo())
            Dialogos().Mensagem(QStringLiteral("O cupom que ficou aberto na impressora não tinha itens gravados no PDV "
                                               "e foi cancelado."));
        return r;
    }
    double soma = 0;
    for (const LinhaPreVenda& l : linhas)
        soma = Arredonda_Decimal(soma + l.total, 2);
    const bool restaurar =
        Dialogos().Caixa_Mensagem(QStringLiteral("Pergunta"),
                                  QStringLiteral("A venda anterior no valor de ") +
                                      Formata_Numero(QStringLiteral("#0.00"), soma) +
                                      QStringLiteral("\r\nficou pendente dentro do sistema.\r\n"
                                                     "Deseja restaurar esta venda ?"),
                                  2, 4) == QLatin1String("SIM");

    // Either way the interrupted coupon must go: a restored sale continuing
    // in it would print its items twice.
    if (!liberaDispositivo()) {
        Dialogos().Confirma(QStringLiteral("Impressora fiscal com status: ") + Status_Impressora(),
                            QStringLiteral("Erro da ECF"), 4);
        r.desfecho = DesfechoPendente::Mantida;
        return r;
    }

    if (restaurar) {
        r.coleta = vende(linhas, 0, true);
        r.desfecho = DesfechoPendente::Restaurada;
        return r;
    }

    const qint64 numero = pdv_.BuscaUltimo(TABELA, QStringLiteral("Pre_Id"));
    pdv_.UPDATEFILE_Matriz(TABELA, QStringLiteral("pre_id=0"), {QStringLiteral("pre_id"), Inteiro_Sql(numero)});
    if (!pdv_.dtmPdvCommit()) {
        // Rolled back and told by the module: the rows are still the recovery rows.
        r.desfecho = DesfechoPendente::Mantida;
        return r;
    }
    r.desfecho = DesfechoPendente::GuardadaPreVenda;
    r.preVenda = int(numero);
    return r;
}
