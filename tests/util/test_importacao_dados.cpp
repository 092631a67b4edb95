// The data-update import on a local database made by the schema upgrade.
#include "base/cp1252.h"
#include "base/dialogos.h"
#include "base/relogio.h"
#include "data/atualizacao_pdv.h"
#include "data/config_geral.h"
#include "data/dtm_pdv.h"
#include "data/script_sql.h"
#include "data/senhas.h"
#include "support/banco_teste.h"
#include "util/importacao_dados.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// What the group and the others may do with a file.
constexpr QFileDevice::Permissions SO_OUTROS = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                               QFileDevice::ReadOther | QFileDevice::WriteOther;

// The import is expected to write this month-first text into both last-update references.
const QString MARCA_AGORA = "01/15/2024 10:00:00";  // the fake clock's start

// Each test gets a copy of an upgraded local database, three products (1, 5, 9), customer 7 and an
// old release password; MERKAL_PDV_HOME points at the test folder, where the data file and trigger
// are written.
class ImportacaoDadosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(Banco_Local_Atualizado(), pasta.caminho("pdv.kzt")));
        qputenv("MERKAL_PDV_HOME", pasta.caminho("").toUtf8());
        Instala_Dialogos(&dialogos);
        instalaRelogio(&relogioFalso);
        pdv = std::make_unique<TdtmPDV>(pasta.caminho("pdv.kzt"));
        sql("insert into produto (pro_cod, pro_nom, pro_vlr_1, at_reg) values (1, 'ARROZ', 10, 1);"
            "insert into produto (pro_cod, pro_nom, pro_vlr_1, at_reg) values (5, 'FEIJAO', 8, 1);"
            "insert into produto (pro_cod, pro_nom, pro_vlr_1, at_reg) values (9, 'SAL', 2, 1);"
            "insert into Pessoa (pes_cod, pes_nom, at_reg) values (7, 'ANA', 1);"
            "insert into CONFIG_GERAL (CAMPO_REF, CAMPO_VALOR) values ('SENHA_LIBERACAO', 'antiga');");
    }
    void TearDown() override
    {
        // The database object goes first, before the clock and dialogs are uninstalled, in the
        // reverse order of SetUp.
        pdv.reset();
        instalaRelogio(nullptr);
        Instala_Dialogos(nullptr);
        qunsetenv("MERKAL_PDV_HOME");
    }

    void sql(const QString& script) { Executa_Script(pdv->ibtPDV, script); }
    QStringList coluna(const QString& select) { return Primeira_Coluna(pdv->ibtPDV, select); }
    QStringList produtos() { return coluna("select pro_cod from produto order by pro_cod"); }
    QString arquivo(const QString& nome) const { return pasta.caminho(nome); }

    // The update file and its trigger, as the store's program leaves them.
    void prepara(const QStringList& linhas)
    {
        // The lines are written in CP1252 with CRLF endings, the last line included.
        QFile dados(arquivo("Atualizacao.Txt"));
        ASSERT_TRUE(dados.open(QIODevice::WriteOnly));
        dados.write(Para_Cp1252(linhas.join("\r\n") + "\r\n"));
        dados.close();
        QFile gatilho(arquivo("AtualizarDados.txt"));
        // Opening for writing creates the trigger file empty; its content is never read by these
        // tests.
        ASSERT_TRUE(gatilho.open(QIODevice::WriteOnly));
    }
    // A missing file gives an empty list; the trailing CRLF leaves an empty last element.
    QStringList linhasDe(const QString& nome) const
    {
        QFile f(arquivo(nome));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return De_Cp1252(f.readAll()).split("\r\n");
    }

    PastaTeste pasta;
    DialogosRoteirizados dialogos;
    RelogioFalso relogioFalso;
    std::unique_ptr<TdtmPDV> pdv;
};

}  // namespace

TEST_F(ImportacaoDadosTest, WithoutTriggerNothingHappens)
{
    // A line with an empty condition is used here only to have a data file in place.
    prepara({"1=produto^^pro_cod=2"});
    QFile::remove(arquivo("AtualizarDados.txt"));
    // With no trigger the call still returns true, shows nothing, changes no row and leaves the
    // data file where it was.
    EXPECT_TRUE(AtualizarPrecos(*pdv));
    EXPECT_TRUE(dialogos.mostrados().empty());
    EXPECT_EQ(produtos(), QStringList({"1", "5", "9"}));
    EXPECT_TRUE(QFile::exists(arquivo("Atualizacao.Txt")));
}

TEST_F(ImportacaoDadosTest, FullImportLeavesExactlyTheRowsOfTheFile)
{
    // Each line is number=table^condition^column=value..., the condition possibly empty; the blank
    // line still counts toward the total, and "#13#10" turns into CRLF in the stored name.
    const QStringList linhas{
        "1=produto^pro_cod=1^pro_cod=1^pro_nom=ARROZ 5KG^pro_vlr_1=21.9",
        "",
        "2=produto^pro_cod=2^pro_cod=2^pro_nom=OLEO#13#10SOJA^pro_vlr_1=7.5",
        "3=Pessoa^pes_cod=8^pes_cod=8^pes_nom=BRUNO D'AVILA",
        "4=formaPagamento^for_cod=17 and for_cod_pdv=1^for_cod=17^for_nom=OUTRO^for_cod_pdv=1",
        "5=formaPagamento^for_cod=30^for_cod=30^for_nom=VALE^for_cod_pdv=1",
        "6=CONFIG_GERAL^CAMPO_REF='SENHA_LIBERACAO'^CAMPO_REF=SENHA_LIBERACAO^CAMPO_VALOR=4321",
        "7=CONFIG_GERAL^CAMPO_REF='EDTPESQUISA'^CAMPO_REF=EDTPESQUISA^CAMPO_VALOR=X",
    };
    prepara(linhas);
    std::vector<std::pair<int, int>> progresso;
    EXPECT_TRUE(AtualizarPrecos(*pdv, [&](int linha, int total) { progresso.emplace_back(linha, total); }));

    // A full import leaves only the products of the file: 5 and 9 go, 1 is updated and 2 is added;
    // customer 7 likewise gives way to customer 8.
    EXPECT_EQ(produtos(), QStringList({"1", "2"}));
    EXPECT_EQ(coluna("select pro_nom || '|' || pro_vlr_1 from produto order by pro_cod"),
              QStringList({"ARROZ 5KG|21.9000", "OLEO\r\nSOJA|7.5000"}));
    EXPECT_EQ(coluna("select pes_nom from Pessoa"), QStringList({"BRUNO D'AVILA"}));
    EXPECT_EQ(coluna("select for_nom from formaPagamento where for_cod_pdv=1 order by for_cod"),
              QStringList({"PIX", "VALE"}));
    EXPECT_EQ(Busca_Valor_Referencia(*pdv, "data_ult_at_vlr_do_bd", "S").toString(), MARCA_AGORA);
    EXPECT_EQ(Busca_Valor_Referencia(*pdv, "data_ult_at_vlr_do_bd_cli", "S").toString(), MARCA_AGORA);
    // The file writes CAMPO_REF=EDTPESQUISA, yet the lookup by "edtPesquisa" finds it.
    EXPECT_EQ(Busca_Valor_Referencia(*pdv, "edtPesquisa", "S").toString(), "X");
    const QString senha = Busca_Valor_Referencia(*pdv, "SENHA_LIBERACAO", "S").toString();
    // The password is stored as a hash of 4321, not as the text of the file.
    EXPECT_TRUE(E_Hash_Senha(senha));
    EXPECT_TRUE(Confere_Senha("4321", senha));

    EXPECT_FALSE(QFile::exists(arquivo("AtualizarDados.txt")));
    EXPECT_FALSE(QFile::exists(arquivo("Atualizacao.Txt")));
    // The kept copy equals the file line for line; the added empty element comes from the final
    // CRLF.
    EXPECT_EQ(linhasDe("UltimaAtualizacao.Txt"), linhas + QStringList{""});
    // The kept file holds the passwords in the clear: the till's account only.
    EXPECT_EQ(QFile::permissions(arquivo("UltimaAtualizacao.Txt")) & SO_OUTROS, QFileDevice::Permissions());
    // Two texts are expected, a title and then an empty one, and no wait message may be left open
    // afterwards.
    EXPECT_EQ(dialogos.textos(), QStringList({"Atualização de banco de dados.", ""}));
    EXPECT_FALSE(dialogos.aguardeAberto());
    // Eight lines, the blank one included, stay below the 500-line step, so progress is reported
    // once, at the end.
    EXPECT_EQ(progresso, (std::vector<std::pair<int, int>>{{8, 8}}));

    // The same clock again (rows already carry this second): a file with
    // fewer products still leaves exactly its own.
    prepara({"1=produto^^pro_cod=3^pro_nom=NOVO"});
    // Only product 3 may remain; customer 8 stays because this file has no customer lines.
    EXPECT_TRUE(AtualizarPrecos(*pdv));
    EXPECT_EQ(produtos(), QStringList({"3"}));
    EXPECT_EQ(coluna("select pes_cod from Pessoa"), QStringList({"8"}));  // no customer lines: kept
    // A file without the passwords keeps them: empty would mean no check at all.
    EXPECT_EQ(Busca_Valor_Referencia(*pdv, "SENHA_LIBERACAO", "S").toString(), senha);
}

// However the lines of one product are ordered in a file, the product is
// there once afterwards, with the values of its last lines.
TEST_F(ImportacaoDadosTest, AProductAppearsOnceWhateverTheOrderOfItsLines)
{
    // Each case holds the lines of one file and the single row expected in produto afterwards, as
    // code|name|price.
    struct Caso {
        QStringList linhas;
        QString esperado;
    };
    // In the expected rows a produto line with a condition (NAO USAR, 99) never wins over values
    // already given for that code; in case 3 the empty-condition line after it sets ARROZ TIPO 1
    // at 12.
    const Caso casos[] = {
        {{"1=produto^^pro_cod=2^pro_nom=NOVO^pro_vlr_1=3",
          "2=produto_so_precos^pro_cod=2^pro_vlr_1=4",
          "3=produto^pro_cod=2^pro_cod=2^pro_nom=NAO USAR^pro_vlr_1=99"},
         "2|NOVO|4.0000"},
        {{"1=produto^^pro_cod=1^pro_nom=ARROZ 5KG^pro_vlr_1=21",
          "2=produto_so_precos^pro_cod=1^pro_vlr_1=22",
          "3=produto^pro_cod=1^pro_cod=1^pro_nom=NAO USAR^pro_vlr_1=99"},
         "1|ARROZ 5KG|22.0000"},
        {{"1=produto_so_precos^pro_cod=1^pro_vlr_1=11",
          "2=produto^pro_cod=1^pro_cod=1^pro_nom=NAO USAR^pro_vlr_1=99",
          "3=produto^^pro_cod=1^pro_nom=ARROZ TIPO 1^pro_vlr_1=12"},
         "1|ARROZ TIPO 1|12.0000"},
        {{"1=produto^^pro_cod=2^pro_nom=A^pro_vlr_1=1", "2=produto^^pro_cod=2^pro_nom=B^pro_vlr_1=2"},
         "2|B|2.0000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linhas.join(" / ").toStdString());
        prepara(c.linhas);
        // On failure the dialog texts are printed, to show why the import refused the file.
        ASSERT_TRUE(AtualizarPrecos(*pdv)) << dialogos.textos().join("|").toStdString();
        EXPECT_EQ(coluna("select pro_cod || '|' || pro_nom || '|' || pro_vlr_1 from produto"),
                  QStringList{c.esperado});
    }
}

// A file that brings one password replaces that one and keeps the others.
TEST_F(ImportacaoDadosTest, OnlyThePasswordsAFileBringsAreReplaced)
{
    // A second password is seeded so the test can tell whether the file also touches passwords it
    // does not bring.
    sql("insert into CONFIG_GERAL (CAMPO_REF, CAMPO_VALOR) values ('SENHA_CANCELA_CF', 'cancela');");
    prepara({"1=CONFIG_GERAL^CAMPO_REF='SENHA_LIBERACAO'^CAMPO_REF=SENHA_LIBERACAO^CAMPO_VALOR=4321",
             "2=produto_so_precos^pro_cod=1^pro_vlr_1=11"});
    ASSERT_TRUE(AtualizarPrecos(*pdv));
    EXPECT_TRUE(Confere_Senha("4321", Busca_Valor_Referencia(*pdv, "SENHA_LIBERACAO", "S").toString()));
    EXPECT_TRUE(Confere_Senha("cancela", Busca_Valor_Referencia(*pdv, "SENHA_CANCELA_CF", "S").toString()));
    // Two rows means the replaced password was not added as a duplicate.
    EXPECT_EQ(coluna("select count(*) from CONFIG_GERAL where upper(CAMPO_REF) like 'SENHA%'"), QStringList{"2"});
}

TEST_F(ImportacaoDadosTest, FileWithoutProductLinesKeepsTheProducts)
{
    // The file has no produto lines, so the products stay apart from the one the DELETE-produto
    // line removes (5).
    prepara({"1=formaPagamento^for_cod=30^for_cod=30^for_nom=VALE", "2=DELETE-produto^pro_cod=5"});
    EXPECT_TRUE(AtualizarPrecos(*pdv));
    EXPECT_EQ(produtos(), QStringList({"1", "9"}));
    EXPECT_EQ(coluna("select pes_cod from Pessoa"), QStringList({"7"}));
    EXPECT_EQ(coluna("select for_nom from formaPagamento where for_cod=30"), QStringList({"VALE"}));
    EXPECT_EQ(Busca_Valor_Referencia(*pdv, "data_ult_at_vlr_do_bd", "S").toString(), MARCA_AGORA);
    // No Pessoa line was imported, so only the product stamp is written and the customer one stays
    // empty.
    EXPECT_EQ(Busca_Valor_Referencia(*pdv, "data_ult_at_vlr_do_bd_cli", "S").toString(), "");
}

TEST_F(ImportacaoDadosTest, PricesOnlyLineUpdatesAnExistingProductOrTakesTheFullLine)
{
    // Product 1 exists, so its prices-only line updates it and the conditional line is ignored;
    // product 2 does not, so its full line is taken, with NOVO at 3.
    prepara({
        "1=produto_so_precos^pro_cod=1^pro_vlr_1=11.5",
        "2=produto^pro_cod=1^pro_cod=1^pro_nom=NAO USAR^pro_vlr_1=99",
        "3=produto_so_precos^pro_cod=2^pro_vlr_1=3",
        "4=produto^pro_cod=2^pro_cod=2^pro_nom=NOVO^pro_vlr_1=3",
    });
    EXPECT_TRUE(AtualizarPrecos(*pdv));
    EXPECT_EQ(coluna("select pro_cod || '|' || pro_nom || '|' || pro_vlr_1 from produto order by pro_cod"),
              QStringList({"1|ARROZ|11.5000", "2|NOVO|3.0000"}));
}

TEST_F(ImportacaoDadosTest, FailingLineLeavesTheDatabaseAsBeforeAndIsReported)
{
    const QString inicio = "1=produto^pro_cod=1^pro_cod=1^pro_nom=TROCADO";
    struct Caso {
        QString linha;
        int numero;
        QString erro;
    };
    QStringList muitas;  // past the 500-line pause: nothing of it may be kept either
    for (int i = 1; i <= 600; ++i)
        muitas << QString("%1=produto^^pro_cod=%1^pro_nom=P").arg(100 + i);
    // Line number 603 of the first case is 1 start line + 1 blank + 600 inserts + the failing
    // line; the last case asks for prices of product 3, which neither the database nor the file
    // holds.
    const Caso casos[] = {
        {muitas.join("\r\n") + "\r\n3=DELETE-produto^pro_cod=1;", 603, "Condição recusada"},
        {"3=DELETE-produto^pro_cod=1; drop table produto", 3, "Condição recusada"},
        {"3=DELETE-produto^pro_cod=1 -- tudo", 3, "Condição recusada"},
        {"3=DELETE-produto^pro_cod=1 /* tudo */", 3, "Condição recusada"},
        {"3=RDB$RELATIONS^1=1^RDB$DESCRIPTION=x", 3, "RDB$RELATIONS"},
        {"3=produto^^pro_cod=2^coluna_inexistente=1", 3, "COLUNA_INEXISTENTE"},  // found when the block runs
        {"3=produto_so_precos^pro_cod=3^pro_vlr_1=1", 3, "faltou a linha do produto"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha.toStdString());
        dialogos.limpa();
        prepara({inicio, "", c.linha});
        EXPECT_FALSE(AtualizarPrecos(*pdv));

        EXPECT_EQ(coluna("select pro_cod || pro_nom from produto order by pro_cod"),
                  QStringList({"1ARROZ", "5FEIJAO", "9SAL"}));
        EXPECT_EQ(Busca_Valor_Referencia(*pdv, "SENHA_LIBERACAO", "S").toString(), "antiga");
        // The stamp stays empty, so a failed import leaves no last-update date behind.
        EXPECT_EQ(Busca_Valor_Referencia(*pdv, "data_ult_at_vlr_do_bd", "S").toString(), "");

        const QStringList relatorio = linhasDe("UltimaAtualizacao.Txt");
        ASSERT_GE(relatorio.size(), 5);
        EXPECT_EQ(QFile::permissions(arquivo("UltimaAtualizacao.Txt")) & SO_OUTROS, QFileDevice::Permissions());
        // The report starts with the failing line number, then the block header, then the block's
        // own statements.
        EXPECT_EQ(relatorio[0], QString("deu erro de atualizacao na linha: %1").arg(c.numero));
        EXPECT_EQ(relatorio[1], "comando sql em bloco");
        EXPECT_EQ(relatorio[2], " EXECUTE BLOCK AS BEGIN ");
        // A prices line runs what the block holds before it looks the product up.
        if (!c.linha.contains("produto_so_precos")) {
            EXPECT_TRUE(relatorio[3].startsWith("Insert into produto ( pro_cod,pro_nom,at_reg )"));
        }
        EXPECT_TRUE(relatorio.join("\n").contains(c.erro)) << relatorio.join("\n").toStdString();

        // Three dialogs are expected; the middle one is the error, with three buttons and the same
        // line message followed by CRLF.
        ASSERT_EQ(dialogos.mostrados().size(), 3u);
        const auto& aviso = dialogos.mostrados()[1];
        EXPECT_EQ(aviso.tipo, "Confirma");
        EXPECT_EQ(aviso.titulo, "Erro de importação de dados");
        EXPECT_EQ(aviso.botoes, 3);
        EXPECT_TRUE(aviso.texto.startsWith(QString("deu erro de atualizacao na linha: %1\r\n").arg(c.numero)));
        EXPECT_FALSE(dialogos.aguardeAberto());
        // After a failure the data file stays and the trigger is gone.
        EXPECT_TRUE(QFile::exists(arquivo("Atualizacao.Txt")));
        EXPECT_FALSE(QFile::exists(arquivo("AtualizarDados.txt")));
    }
}

TEST_F(ImportacaoDadosTest, ScreenRepaintsEvery500Lines)
{
    QStringList linhas;
    for (int i = 1; i <= 1100; ++i)
        linhas << QString("%1=Pessoa^^pes_cod=%1^pes_nom=CLIENTE %1").arg(i);
    prepara(linhas);
    std::vector<std::pair<int, int>> progresso;
    EXPECT_TRUE(AtualizarPrecos(*pdv, [&](int linha, int total) { progresso.emplace_back(linha, total); }));
    // Progress is reported at 500 and 1000 and once more at the end, 1100 of 1100.
    EXPECT_EQ(progresso, (std::vector<std::pair<int, int>>{{500, 1100}, {1000, 1100}, {1100, 1100}}));
    EXPECT_EQ(coluna("select count(*) from Pessoa"), QStringList({"1100"}));
    // No produto lines, so the products are untouched.
    EXPECT_EQ(produtos(), QStringList({"1", "5", "9"}));
}
