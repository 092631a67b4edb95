// The discount club: the club prices applied to the sale (with the split of
// an item beyond the club's quantity), the reading of the manager's answer,
// the request texts, and the whole exchange with the simulated manager.
#include "base/dialogos.h"
#include "base/relogio.h"
#include "checkout/clube_cresce_vendas.h"
#include "checkout/clube_desconto.h"
#include "checkout/tmov_pdv_cresce_vendas.h"
#include "checkout/troca_clube.h"
#include "checkout/venda_pdv.h"
#include "support/banco_teste.h"
#include "support/espera_teste.h"
#include "../util/aplicacao_qt.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Item numbered numero with product code 100 + numero and subtotal quantity × price. Registered
// price and vlr_uni_arm_qtd equal the sale price, and Desfaz_Descontos_Clube is later checked
// against vlr_uni_arm_qtd.
ItemVenda Item(int numero, const char* barras, double quantidade, double preco)
{
    ItemVenda i;
    i.cod_item = numero;
    i.cod_pro = 100 + numero;
    i.cod_bar = QString::fromLatin1(barras);
    i.desc_pro = QStringLiteral("PRODUTO %1").arg(numero);
    i.qtd_ven = quantidade;
    i.vlr_uni = preco;
    i.vlr_uni_cad = preco;
    i.vlr_uni_arm_qtd = preco;
    i.sub_tot = quantidade * preco;
    return i;
}

// One row of the club's answer: code, club unit price and the quantity that price covers.
LinhaClube Linha(const char* barras, double preco, double quantidade)
{
    LinhaClube l;
    l.code = QString::fromLatin1(barras);
    l.unit_value = preco;
    l.quantity = quantidade;
    return l;
}

// Returns an empty array when the file can't be opened, so a log that doesn't exist yet reads as
// empty text.
QByteArray Le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folder first, since a previous case may have removed the exchange folder.
void Escreve(const QString& caminho, const QByteArray& dados)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dados);
}

// Expected state of one sale row after club prices: item number, quantity, unit price, subtotal
// and scan discount.
struct Esperado {
    int cod_item;
    double qtd, preco, total, desconto;
};

// 5 at 10 against a club line of 3 at 8: item 1 keeps 3 units at 8 (subtotal 24, discount 3 × 2 =
// 6), and the other 2 go to a new row at the registered 10. Two items of 2: the first is covered
// whole (discount 4) and the second splits 1 + 1. soma_qtd_desc reaches the line's 3 each time,
// and a row with another code is left alone.
TEST(ClubeDesconto, PrecosDoClubeDividemOItemAlemDaQuantidade)
{
    const struct {
        const char* nome;
        std::vector<ItemVenda> itens;
        LinhaClube linha;
        std::vector<Esperado> esperado;  // in table order
        double somaDescontada;
    } casos[] = {
        {"5 a 10 com 3 a 8: fica 3 no clube (desconto 6), sai um item de 2 a 10",
         {Item(1, "789", 5, 10)},
         Linha("789", 8, 3),
         {{1, 3, 8, 24, 6}, {2, 2, 10, 20, 0}},
         3},
        {"dois itens de 2 com 3 no clube: o primeiro inteiro, o segundo 1 + 1",
         {Item(1, "789", 2, 10), Item(2, "789", 2, 10)},
         Linha("789", 8, 3),
         {{1, 2, 8, 16, 4}, {2, 1, 8, 8, 2}, {3, 1, 10, 10, 0}},
         3},
        {"outro código e quantidade exata: sem divisão",
         {Item(1, "111", 4, 5), Item(2, "789", 3, 10)},
         Linha("789", 9.5, 3),
         {{1, 4, 5, 20, 0}, {2, 3, 9.5, 28.5, 1.5}},
         3},
    };
    for (const auto& c : casos) {
        VendaPdv venda;
        for (const ItemVenda& i : c.itens)
            venda.tblItens().push_back(i);
        // addItem appends the pending record with cod_item 0; the checks show split rows go in
        // before it.
        venda.addItem();  // the pending record stays last
        std::vector<LinhaClube> linhas{c.linha};
        int contador = static_cast<int>(c.itens.size());
        ExtensaoClube extensao;
        // New item numbers continue from the count already in the sale, so the split row is 2 in
        // the first case and 3 in the second.
        extensao.proximoItem = [&contador] { return ++contador; };
        Aplica_Descontos_Clube(venda, linhas, extensao);

        const auto& itens = venda.tblItens();
        ASSERT_EQ(itens.size(), c.esperado.size() + 1) << c.nome;
        EXPECT_EQ(itens.back().cod_item, 0) << c.nome;
        for (size_t n = 0; n < c.esperado.size(); ++n) {
            const Esperado& e = c.esperado[n];
            EXPECT_EQ(itens[n].cod_item, e.cod_item) << c.nome << " item " << n;
            EXPECT_DOUBLE_EQ(itens[n].qtd_ven, e.qtd) << c.nome << " item " << n;
            EXPECT_DOUBLE_EQ(itens[n].vlr_uni, e.preco) << c.nome << " item " << n;
            EXPECT_DOUBLE_EQ(itens[n].sub_tot, e.total) << c.nome << " item " << n;
            EXPECT_DOUBLE_EQ(itens[n].vlr_desc_i_scan, e.desconto) << c.nome << " item " << n;
        }
        // soma_qtd_desc is how many of the line's units were applied across all rows.
        EXPECT_DOUBLE_EQ(linhas[0].soma_qtd_desc, c.somaDescontada) << c.nome;

        // A closing given up puts the registered prices back.
        Desfaz_Descontos_Clube(venda.tblItens());
        // Only real rows (cod_item > 0) are checked. After undoing, each subtotal is quantity ×
        // registered price again.
        for (const ItemVenda& i : venda.tblItens()) {
            if (i.cod_item > 0) {
                EXPECT_DOUBLE_EQ(i.sub_tot, i.qtd_ven * i.vlr_uni_arm_qtd) << c.nome;
            }
        }
    }
}

// Le_Resposta_Clube returns nothing until the file is whole: RETORNO present, every announced
// [ITEMn] section there, and the last line ended by CRLF. Kept rows come out in reverse section
// order. A comma price such as "1,5" is read, while an empty, zero, negative or non-numeric price
// or quantity drops the row. A 401 refusal announcing 3 items with no sections still counts as
// complete.
TEST(ClubeDesconto, RespostaSoLidaCompletaELinhasSemPrecoIgnoradas)
{
    PastaTeste pasta;
    // Ends at "totalItens=" so each case appends its own count.
    const QByteArray retorno = "[RETORNO]\r\nRETORNO=200\r\nMESSAGE=OK\r\nUSER=ANA\r\nValeDesconto=2.5\r\ntotalItens=";
    auto item = [](int n, const char* code, const char* preco, const char* qtd) {
        return QByteArray("[ITEM") + QByteArray::number(n) + "]\r\ncode=" + code + "\r\nunit_value=" + preco +
               "\r\nquantity=" + qtd + "\r\ndiscount_value=1\r\ndiscount_item=1\r\n";
    };
    const struct {
        const char* nome;
        QByteArray texto;
        bool completa;
        QStringList codigos;  // rows kept, in list order
    } casos[] = {
        {"completa, lista na ordem inversa", retorno + "2\r\n" + item(1, "A", "8.5", "3") + item(2, "B", "1,5", "2"),
         true, {"B", "A"}},
        {"preço ou quantidade ausente, zero ou negativa: linha ignorada",
         retorno + "5\r\n" + item(1, "A", "", "3") + item(2, "B", "0", "2") + item(3, "C", "4", "-1") +
             item(4, "D", "x", "1") + item(5, "E", "2", "1"),
         true, {"E"}},
        {"seção anunciada que falta", retorno + "2\r\n" + item(1, "A", "8", "3"), false, {}},
        {"última linha por terminar", (retorno + "1\r\n" + item(1, "A", "8", "3")).chopped(2), false, {}},
        {"sem RETORNO", "[RETORNO]\r\nMESSAGE=OK\r\n", false, {}},
        {"negativa sem itens", "[RETORNO]\r\nRETORNO=401\r\nMESSAGE=CPF nao cadastrado\r\ntotalItens=3\r\n", true, {}},
    };
    for (const auto& c : casos) {
        // The same file is rewritten every case; Escreve truncates it.
        const QString arquivo = pasta.caminho("file_resp1.txt");
        Escreve(arquivo, c.texto);
        const std::optional<RespostaClube> r = Le_Resposta_Clube(arquivo);
        ASSERT_EQ(r.has_value(), c.completa) << c.nome;
        if (!r)
            continue;
        QStringList codigos;
        for (const LinhaClube& l : r->linhas)
            codigos << l.code;
        EXPECT_EQ(codigos, c.codigos) << c.nome;
    }
    // A one-row answer for the header fields: USER, ValeDesconto read into vale, and no POINT key,
    // so point stays empty.
    Escreve(pasta.caminho("r.txt"), retorno + "1\r\n" + item(1, "A", "8.5", "3"));
    const RespostaClube r = *Le_Resposta_Clube(pasta.caminho("r.txt"));
    EXPECT_EQ(r.user, "ANA");
    EXPECT_FALSE(r.point.has_value());
    EXPECT_DOUBLE_EQ(r.vale, 2.5);
    EXPECT_DOUBLE_EQ(r.linhas.at(0).unit_value, 8.5);
}

// Database text must not open sections or keys in the request. Each CR and LF becomes a space and
// square brackets become parentheses, so "789\r\n[CONF]" goes out as "789  (CONF)". The document
// is sent as digits only, and the item numbered 0 is left out, giving TOTALITENS=1.
TEST(ClubeDesconto, TextoDoBancoNaoAbreChavesNoPedido)
{
    ItemVenda i = Item(1, "789\r\n[CONF]", 2, 1.5);
    i.desc_pro = "ARROZ\r\nQUAL_OPERACAO=CANCELA_COMRA\n[ITEM9]";
    i.uni_med = "U[N]";
    const QString pedido = Pedido_Envio_Inicial("123.456.789-09", {i, Item(0, "0", 1, 1)});
    const QStringList linhas = pedido.split("\r\n", Qt::SkipEmptyParts);
    EXPECT_EQ(linhas, QStringList({"[CONF]", "QUAL_OPERACAO=ENVIO_INICIAL", "CPF_CNPJ_CADASTRO=12345678909",
                                   "TOTALITENS=1", "[ITEM1]", "category=Categoria", "subcategory=Categoria",
                                   "product_name=ARROZ  QUAL_OPERACAO=CANCELA_COMRA (ITEM9)", "code=789  (CONF)",
                                   "unit_type=U(N)", "unit_value=1.5", "quantity=2"}));
}

// Request, confirmation and answer files sit in the exchange folder and carry the till number,
// here 7.
TEST(ClubeDesconto, ArquivosDoPdv7)
{
    const TrocaClube troca("/x/clube", 7, "/x/local");
    EXPECT_EQ(troca.arquivoRequisicao(), "/x/clube/file_req7.txt");
    EXPECT_EQ(troca.arquivoConfirmacao(), "/x/clube/file_7seg7.txt");
    EXPECT_EQ(troca.arquivoResposta(), "/x/clube/file_resp7.txt");
}

#ifdef MERKAL_CLUBE

// The club of till 7 against the simulated manager, in real time with short waits.
class ClubeSimuladoTest : public ::testing::Test {
protected:
    // Short waits so each exchange with the simulated manager runs in real time without long
    // pauses; the failure cases change them per case.
    void SetUp() override
    {
        Instala_Dialogos(&dialogos);
        clube.esperas() = {150, 150, 20};
    }
    // Stops any manager the test left running before the dialogs are uninstalled.
    void TearDown() override
    {
        para();
        Instala_Dialogos(nullptr);
    }

    // Starts the program named by MERKAL_CLUBE on the exchange folder. A scenario, when given, is
    // written to a file and passed with --cenario to script the answers.
    void inicia(const QByteArray& cenario = {})
    {
        QStringList args{"--pasta", troca, "--intervalo", "20"};
        if (!cenario.isEmpty()) {
            Escreve(pasta.caminho("cenario.txt"), cenario);
            args << "--cenario" << pasta.caminho("cenario.txt");
        }
        gerenciador.start(MERKAL_CLUBE, args);
        ASSERT_TRUE(gerenciador.waitForStarted());
    }
    // Does nothing if the manager already stopped. Otherwise it kills it and waits up to 3000 ms,
    // so the next case's manager doesn't run alongside it.
    void para()
    {
        if (gerenciador.state() != QProcess::NotRunning) {
            gerenciador.kill();
            gerenciador.waitForFinished(3000);
        }
    }
    QString log() const { return QString::fromUtf8(Le(troca + "/clube.log")); }
    // The operations the manager took, in order.
    QStringList operacoes() const
    {
        QStringList r;
        for (const QString& linha : log().split('\n'))
            if (linha.startsWith("QUAL_OPERACAO="))
                r << linha.mid(14);
        return r;
    }
    // Reports not yet delivered wait under the local path in pendentes7; semPendentes is true once
    // that folder holds no files.
    QString pendentes() const { return pasta.caminho("local") + "/pendentes7"; }
    bool semPendentes() const { return QDir(pendentes()).entryList(QDir::Files).isEmpty(); }

    PastaTeste pasta;
    // Declared after pasta because members are initialized in declaration order and troca is built
    // from it.
    const QString troca = pasta.caminho("clube");
    DialogosRoteirizados dialogos;
    QProcess gerenciador;
    // The settings come from a callback, read when clube needs them, pointing at the till-7
    // exchange folder and the local folder.
    ClubeCresceVendas clube{[this] { return ConfiguracaoClube{troca, 7, pasta.caminho("local")}; }};
};

// One sale through the manager. The register look-up fills name, points and balance and formats
// the document as 123.456.789-09. The item consultation applies the scenario's 789 line (3 at 8),
// so item 1 becomes 3 units at 24 total plus a new row of 2. The final report is then logged as
// the third operation, and the purchase is cancelled with a key built from coupon, till and date.
TEST_F(ClubeSimuladoTest, ConsultaDescontosRelatorioFinalECancelamento)
{
    inicia("consulta_cadastro;USER=MARIA;POINT=120;BALANCE=15.40;ValeDesconto=3.50\n"
           "envio_inicial;item=789:8:3:2:6\n");
    clube.edtCpf_cnpj = "12345678909";
    ASSERT_TRUE(clube.consultaCadastro()) << dialogos.textos().join('|').toStdString();
    EXPECT_EQ(clube.edtCliente, "MARIA");
    EXPECT_EQ(clube.edtPontos, "120");
    EXPECT_EQ(clube.edtsaldo, "15.40");
    EXPECT_EQ(clube.edtCpf_cnpj, "123.456.789-09");
    EXPECT_TRUE(clube.consultado);

    VendaPdv venda;
    venda.tblItens().push_back(Item(1, "789", 5, 10));
    venda.tblItens().push_back(Item(2, "555", 1, 4));
    int contador = 2;
    ExtensaoClube extensao;
    extensao.proximoItem = [&contador] { return ++contador; };
    clube.consultaDescontos(venda, extensao);
    ASSERT_EQ(venda.tblItens().size(), 3u) << dialogos.textos().join('|').toStdString();
    EXPECT_DOUBLE_EQ(venda.tblItens()[0].sub_tot, 24);
    EXPECT_DOUBLE_EQ(venda.tblItens()[2].qtd_ven, 2);
    EXPECT_DOUBLE_EQ(clube.vale, 0);  // the item consultation offered none
    EXPECT_EQ(clube.edtCliente, "MARIA");  // kept: that answer names no customer
    EXPECT_TRUE(log().contains("pedido file_req7.txt")) << log().toStdString();
    EXPECT_TRUE(log().contains("product_name=PRODUTO 1\ncode=789\nunit_type=\nunit_value=10\nquantity=5"));

    // Report fields show up in the log as PDV, COUPON, DATE, hora and TOTAL, and the payments text
    // is copied as its own section.
    clube.valeUsado = true;
    DadosFinalClube final;
    final.textoPagamentos = "[PGTO1]\r\nValor=46\r\ntipo=1\r\nBin=\r\n";
    final.numeroPdv = "3";
    final.coupon = 4711;
    final.quando = QDateTime(QDate(2024, 12, 10), QTime(10, 5, 0));
    final.total = 46;
    clube.enviaFinal(final, venda.itensVendidos());
    // Polls the log until the manager has recorded its third operation.
    ASSERT_TRUE(Espera([&] { return operacoes().size() == 3; })) << log().toStdString();
    // Only the text after ENVIO_FINAL is searched, so lines from earlier requests can't satisfy
    // the checks.
    const QString relatorio = log().section("QUAL_OPERACAO=ENVIO_FINAL", 1);
    for (const char* linha : {"TOTALITENS=3", "TOTALPGTOS=1", "TOTALDESC=2", "PDV=3", "OPERADOR=Caixa 3",
                              "COUPON=4711", "DATE=2024-12-10", "hora=10:05:00", "TOTAL=46",
                              "[PGTO1]\nValor=46", "[DESC1]\ncode=789\nquantity=3", "[DESC2]\ncode=0\nquantity=1",
                              "unit_value=10\nquantity=3\ntotal_Value=24"})
        EXPECT_TRUE(relatorio.contains(linha)) << linha << "\n" << relatorio.toStdString();

    EXPECT_TRUE(clube.cancelaCompra("4711_3_2024-12-10"));
    EXPECT_EQ(operacoes(), QStringList({"CONSULTA_CADASTRO", "ENVIO_INICIAL", "ENVIO_FINAL", "CANCELA_COMRA"}));
    EXPECT_TRUE(log().contains("COUPON=4711_3_2024-12-10"));
    EXPECT_TRUE(semPendentes());
    EXPECT_TRUE(dialogos.textos().filter("Clube").isEmpty()) << dialogos.textos().join('|').toStdString();
}

// Each case runs consultaCadastro against one failure and expects false with consultado unset. A
// refusal shows the manager's MESSAGE under "Clube de descontos:". No manager, or no confirmation
// file, shows the not-responding text. A missing or unfinished answer shows the timeout text.
TEST_F(ClubeSimuladoTest, FalhasDoGerenciadorSaoMostradas)
{
    const struct {
        const char* cenario;
        bool rodando;
        const char* mensagem;
    } casos[] = {
        {"consulta_cadastro;RETORNO=404;MESSAGE=Cliente nao encontrado", true, "Clube de descontos:\r\nCliente nao encontrado"},
        {"", false, "Gerenciador Cresce Vendas não responde"},
        {"consulta_cadastro;confirmacao=nenhuma", true, "Gerenciador Cresce Vendas não responde"},
        {"consulta_cadastro;resposta=nenhuma", true, "Tempo de resposta esgotado"},
        {"consulta_cadastro;resposta=incompleta;item=1:1:1;item=2:2:2", true, "Tempo de resposta esgotado"},
    };
    for (const auto& c : casos) {
        // Clears the exchange folder and the dialog script so files and messages from the previous
        // case don't count.
        QDir(troca).removeRecursively();
        dialogos = DialogosRoteirizados();
        if (c.rodando)
            inicia(c.cenario);
        // With no manager running the first wait drops to 5 so the case fails quickly; the second
        // wait stays short in every case.
        clube.esperas() = {c.rodando ? 150 : 5, 15, 20};
        clube.edtCpf_cnpj = "12345678909";
        clube.consultado = false;
        EXPECT_FALSE(clube.consultaCadastro()) << c.cenario;
        EXPECT_FALSE(clube.consultado) << c.cenario;
        EXPECT_TRUE(dialogos.textos().contains(QString::fromUtf8(c.mensagem)))
            << c.cenario << ": " << dialogos.textos().join('|').toStdString();
        para();
    }
}

// A till that ended before its final report reached the manager leaves the report pending. The
// next ClubeCresceVendas sends it on its first look-up, ahead of the look-up itself, and empties
// the folder. The three cases expect one delivery whether the request file stayed, was lost, or
// was already confirmed by a manager that then stopped.
TEST_F(ClubeSimuladoTest, RelatorioFinalPendenteEntregueUmaVez)
{
    const struct {
        const char* nome;
        bool requisicaoPerdida;  // the crash came before the request reached the folder
        bool jaConfirmado;       // the manager took it before the crash
    } casos[] = {
        {"gerenciador parado: pedido ficou na pasta", false, false},
        {"queda antes do pedido chegar à pasta", true, false},
        {"gerenciador já tinha confirmado", false, true},
    };
    for (const auto& c : casos) {
        QDir(troca).removeRecursively();
        QDir(pendentes()).removeRecursively();
        {
            // The till that crashed: its report written, the manager not running.
            ClubeCresceVendas anterior([this] { return ConfiguracaoClube{troca, 7, pasta.caminho("local")}; });
            // Short waits, since no manager answers this report.
            anterior.esperas() = {5, 5, 20};
            DadosFinalClube final;
            final.coupon = 99;
            // With the manager stopped, the report for coupon 99 can't be delivered and stays
            // pending.
            anterior.enviaFinal(final, {Item(1, "789", 1, 2)});
        }
        ASSERT_FALSE(semPendentes()) << c.nome;
        if (c.requisicaoPerdida)
            QFile::remove(troca + "/file_req7.txt");
        if (c.jaConfirmado) {
            inicia();
            // Waits for the confirmation file, showing the manager took the request, then stops it
            // while the pending copy is still on disk.
            ASSERT_TRUE(Espera([&] { return QFile::exists(troca + "/file_7seg7.txt"); })) << c.nome;
            para();
        }

        inicia();
        clube.edtCpf_cnpj = "12345678909";
        EXPECT_TRUE(clube.consultaCadastro()) << c.nome << ": " << dialogos.textos().join('|').toStdString();
        // In all three cases ENVIO_FINAL appears exactly once, before CONSULTA_CADASTRO.
        EXPECT_EQ(operacoes(), QStringList({"ENVIO_FINAL", "CONSULTA_CADASTRO"})) << c.nome;
        EXPECT_TRUE(log().contains("COUPON=99")) << c.nome;
        EXPECT_TRUE(semPendentes()) << c.nome;
        para();
    }
}

// The dialog: Confirma looks the customer up first, and a second press
// closes whatever the lookup answered; typing the document again asks for a
// new lookup; F10 leaves.
TEST_F(ClubeSimuladoTest, DialogoConfirmaDepoisDaConsulta)
{
    // The dialog's widgets need an application object.
    garanteAplicacao();
    clube.esperas() = {3, 3, 10};  // no manager running
    TMov_pdv_cresce_Vendas dialogo(clube, nullptr);
    dialogo.show();
    auto* documento = dialogo.findChild<QLineEdit*>("edtCpf_cnpj");
    auto* confirma = dialogo.findChild<QPushButton*>("btnConfirma");
    // One key press per character, so the line edit changes as if typed and its change handling
    // runs.
    auto digita = [](QWidget* alvo, const QString& texto) {
        for (QChar c : texto) {
            QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(alvo, &k);
        }
    };
    digita(documento, "12345678909");
    // With no manager the look-up fails: the dialog stays open, shows the not-responding text, and
    // the document stays unformatted.
    confirma->click();
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_TRUE(dialogos.textos().contains("Gerenciador Cresce Vendas não responde"));
    EXPECT_EQ(clube.edtCpf_cnpj, "12345678909");
    // Changing the document clears consultado, so the next Confirma looks the customer up again.
    digita(documento, "0");
    EXPECT_FALSE(clube.consultado);
    confirma->click();
    confirma->click();
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);

    dialogo.show();
    QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialogo, &f10);
    EXPECT_EQ(dialogo.result(), QDialog::Rejected);
}

#endif

}  // namespace
