// Keystroke scripts: the parser, and the real program playing one.
#include "../util/aplicacao_qt.h"
#include "app/reprodutor_roteiro.h"
#include "app/roteiro_teclas.h"
#include "util/dialogos_qt.h"
#include "data/config_geral.h"
#include "data/criacao_banco.h"
#include "data/dtm_pdv.h"
#include "data/script_sql.h"
#include "support/banco_teste.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <gtest/gtest.h>

using Tipo = PassoRoteiro::Tipo;

TEST(RoteiroTeclas, EachCommandBecomesItsStep)
{
    const auto passos = Le_Roteiro(QStringLiteral(
        "# comentário\n"
        "\n"
        "tecla Ctrl+F3\n"
        "texto Pão de queijo\n"
        "codigo 7891234567895\r\n"
        "responde sim\n"
        "responde nao\n"
        "responde-texto 1234\n"
        "responde-texto\n"
        "responde-cancela\n"
        "espera 250\n"
        "captura /tmp/tela.png\n"
        "fim\n"
        "operador\n"));
    struct Esperado {
        Tipo tipo;
        int linha;
        QString texto;
    };
    // A null text ({}) means "not checked". "responde-texto" alone is valid and carries an empty
    // text, whereas "texto" alone is rejected.
    const std::vector<Esperado> tabela = {
        {Tipo::Tecla, 3, {}},           {Tipo::Texto, 4, "Pão de queijo"}, {Tipo::Codigo, 5, "7891234567895"},
        {Tipo::Responde, 6, {}},        {Tipo::Responde, 7, {}},           {Tipo::RespondeTexto, 8, "1234"},
        {Tipo::RespondeTexto, 9, ""},   {Tipo::RespondeCancela, 10, {}},   {Tipo::Espera, 11, {}},
        {Tipo::Captura, 12, "/tmp/tela.png"}, {Tipo::Fim, 13, {}},   {Tipo::Operador, 14, {}},
    };
    ASSERT_EQ(passos.size(), tabela.size());
    for (std::size_t i = 0; i < tabela.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(passos[i].tipo, tabela[i].tipo);
        EXPECT_EQ(passos[i].linha, tabela[i].linha);
        if (!tabela[i].texto.isNull()) {
            EXPECT_EQ(passos[i].texto, tabela[i].texto);
        }
    }
    // Keys are parsed into a QKeyCombination, "sim"/"nao" become a flag, and "espera" keeps its
    // milliseconds.
    EXPECT_EQ(passos[0].tecla, QKeyCombination(Qt::ControlModifier, Qt::Key_F3));
    EXPECT_TRUE(passos[3].sim);
    EXPECT_FALSE(passos[4].sim);
    EXPECT_EQ(passos[8].ms, 250);
}

TEST(RoteiroTeclas, ABadLineIsNamedByItsNumber)
{
    // The bad lines include a missing argument, an unknown or doubled key, an unknown answer, an
    // extra word after a command that takes none, a negative or non-numeric wait, and an unknown
    // command.
    const std::vector<QString> ruins = {
        "tecla", "tecla Ctrl+Nada", "tecla A,B", "texto", "codigo", "responde talvez", "responde-cancela x",
        "espera", "espera -1", "espera logo", "captura", "fim agora", "operador ja", "aperta Enter",
    };
    for (const QString& ruim : ruins) {
        SCOPED_TRACE(ruim.toStdString());
        try {
            Le_Roteiro("# primeira\ntecla Enter\n" + ruim + "\n");
            // Reached only when no ErroRoteiro was thrown.
            ADD_FAILURE() << "accepted";
        } catch (const ErroRoteiro& e) {
            EXPECT_EQ(e.linha(), 3);
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains("linha 3")) << e.what();
        }
    }
}

TEST(RoteiroTeclas, KeysCarryTheTextATillKeyboardSends)
{
    // Return and Escape carry their control characters, and a letter is lower case unless Shift is
    // held. Ctrl combinations and function keys carry no text.
    const std::vector<std::pair<QKeyCombination, QString>> tabela = {
        {QKeyCombination(Qt::Key_Return), "\r"},
        {QKeyCombination(Qt::Key_Escape), "\x1b"},
        {QKeyCombination(Qt::Key_A), "a"},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_A), "A"},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_A), ""},
        {QKeyCombination(Qt::Key_F3), ""},
    };
    for (const auto& [tecla, texto] : tabela)
        EXPECT_EQ(Texto_Da_Tecla(tecla), texto) << tecla.toCombined();
}

TEST(RoteiroTeclas, ThePlayerTypesIntoTheFocusAndQueuesAnswers)
{
    garanteAplicacao();
    QLineEdit campo;
    campo.show();
    campo.activateWindow();
    campo.setFocus();
    int enters = 0;
    QObject::connect(&campo, &QLineEdit::returnPressed, [&] { ++enters; });
    DialogosRoteirizados dialogos;
    // "Ab 1" is typed and Backspace removes the "1". "codigo 789" types the digits and then Enter,
    // giving one returnPressed and "Ab 789". No box opens, so the queued "responde sim" stays
    // pending.
    ReprodutorRoteiro reprodutor(Le_Roteiro("texto Ab 1\ntecla Backspace\ncodigo 789\nresponde sim\n"), dialogos, &campo);
    int resultado = -1;
    reprodutor.aoTerminar = [&](int r) { resultado = r; };
    reprodutor.inicia();
    // At most 1000 rounds of up to 10 ms each, so a stuck player cannot hang the run.
    for (int i = 0; i < 1000 && !reprodutor.terminado(); ++i)  // a guard, not a timing
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    EXPECT_EQ(resultado, 0);
    EXPECT_EQ(campo.text(), "Ab 789");
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(dialogos.respostasPendentes(), 1u);
}

TEST(RoteiroTeclas, OnTheRealBoxesEachBoxIsAnsweredWithKeys)
{
    garanteAplicacao();
    // The real Qt boxes are installed and the player gets no dialog object, so every answer must
    // reach a box as keystrokes.
    DialogosQt dialogos;
    Instala_Dialogos(&dialogos);
    QLineEdit campo;
    campo.show();
    campo.activateWindow();
    campo.setFocus();
    // Each code typed into the field opens one kind of box, as the till does.
    QStringList respostas;
    QObject::connect(&campo, &QLineEdit::returnPressed, [&] {
        // The code is read and the field cleared before the box opens, so the next "codigo" starts
        // from an empty field.
        const QString codigo = campo.text();
        campo.clear();
        if (codigo == "1")
            respostas << (Dialogos().Confirma("Gravar?", "Pergunta", 12) ? "sim" : "nao");
        else if (codigo == "2")
            respostas << (Dialogos().Confirma("Produto não localizado.", "", 3) ? "sim" : "fechada");
        else if (codigo == "3")
            respostas << Dialogos().Pede_Texto({"Quantidade", "Quantidade:", ""}).value_or("cancelada");
        else if (codigo == "4")
            respostas << Dialogos().Caixa_Mensagem("Pergunta", "Cupom fiscal aberto.\r\nDeseja cancelar?", 2, 4);
        else if (codigo == "5")
            respostas << (Dialogos().Confirma("Finalizar o sistema?", "Pergunta", 12) ? "sim" : "nao");
    });
    // Trace: "nao" answers the first question. The "42" waits while box 2, a notice, is closed by
    // Enter, so Confirma is false and gives "fechada". The "42" then fills the quantity prompt.
    // Box 4 returns its button text, and the last question gets "sim".
    ReprodutorRoteiro reprodutor(Le_Roteiro("responde nao\ncodigo 1\n"
                                            "responde-texto 42\n"  // kept for the prompt after the notice
                                            "codigo 2\n"  // informs: Enter closes it
                                            "codigo 3\n"
                                            "responde nao\ncodigo 4\n"
                                            "responde sim\ncodigo 5\n"),
                                 &campo);
    int resultado = -1;
    reprodutor.aoTerminar = [&](int r) { resultado = r; };
    reprodutor.inicia();
    for (int i = 0; i < 1000 && !reprodutor.terminado(); ++i)  // a guard, not a timing
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    Instala_Dialogos(nullptr);
    EXPECT_EQ(resultado, 0);
    // Caixa_Mensagem returns the chosen button's caption, which is "NAO" in capitals.
    EXPECT_EQ(respostas, (QStringList{"nao", "fechada", "42", "NAO", "sim"}));
}

namespace {

// A program folder with a fresh local database and its configuration file.
struct PastaDoPrograma {
    PastaTeste pasta;
    PastaDoPrograma()
    {
        const QString banco = pasta.caminho("PDV.KZT");
        // The local database is made and brought up to date, and PATH_BD holds its bare path with
        // no server prefix.
        if (!Cria_E_Atualiza_Bancos(banco).sucesso())
            ADD_FAILURE() << "the local database was not made";
        QFile ini(pasta.caminho("Config_PDV.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            ADD_FAILURE() << "no Config_PDV.ini";
        ini.write("[CONFIG]\r\nPATH_BD=" + banco.toUtf8() + "\r\n");
    }
};

struct Execucao {
    int saida = -1;
    QString impresso;
};

// Writes the script into the folder and runs the program with MERKAL_PDV_HOME pointing there on
// the offscreen platform. The exit code becomes -1 when the process did not end normally, and an
// empty Execucao comes back when the script cannot be written.
Execucao Executa(const PastaDoPrograma& programa, const QString& roteiro)
{
    const QString arquivo = programa.pasta.caminho("roteiro.txt");
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    f.write(roteiro.toUtf8());
    f.close();

    QProcess processo;
    auto ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("MERKAL_PDV_HOME", programa.pasta.caminho(""));
    ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    processo.setProcessEnvironment(ambiente);
    processo.setProcessChannelMode(QProcess::SeparateChannels);
    processo.start(QCoreApplication::applicationDirPath() + "/../merkal-pdv", {"--roteiro", arquivo});
    // On timeout the process is killed and reaped so it does not outlive the test.
    if (!processo.waitForFinished(60000)) {  // a guard against hanging, not a timing
        processo.kill();
        processo.waitForFinished();
        ADD_FAILURE() << "the program did not end: " << processo.readAllStandardError().toStdString();
        return {};
    }
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            QString::fromUtf8(processo.readAllStandardOutput())};
}

}  // namespace

TEST(RoteiroTeclas, TheProgramPlaysAScriptOnItsScreens)
{
    garanteAplicacao();
    ASSERT_TRUE(QFileInfo::exists(QCoreApplication::applicationDirPath() + "/../merkal-pdv"));
    PastaDoPrograma programa;
    const QString png = programa.pasta.caminho("tela.png");
    struct Caso {
        QString roteiro;
        int saida;
        bool gravaTela;
    };
    // A capture into an existing folder ends with 0 and writes the picture. A capture into a
    // missing folder ends with 1 and writes nothing. With no store path set, both print the Merkal
    // connection message on standard output.
    const std::vector<Caso> casos = {
        {"tecla Ctrl+F3\ncaptura " + png + "\nfim\n", 0, true},
        {"tecla Ctrl+F3\ncaptura " + programa.pasta.caminho("nao/existe/x.png") + "\n", 1, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.roteiro.toStdString());
        // The picture is removed before each case so its existence reflects only that run.
        QFile::remove(png);
        const Execucao e = Executa(programa, caso.roteiro);
        EXPECT_EQ(e.saida, caso.saida);
        EXPECT_TRUE(e.impresso.contains("Não foi possivel conexao com Banco de dados Merkal.")) << e.impresso.toStdString();
        EXPECT_EQ(QFileInfo::exists(png), caso.gravaTela);
    }
}

TEST(RoteiroTeclas, CtrlF3OnAConfiguredTillReachesTheCheckoutEntry)
{
    garanteAplicacao();
    PastaDoPrograma programa;
    const PastaTeste& p = programa.pasta;
    Cria_Banco_Fixture(p.caminho("MERKAL.KZT"), {"merkal.sql"});
    Cria_Banco_Fixture(p.caminho("RECEBER.KZT"), {"receber.sql"});
    Cria_Banco_Fixture(p.caminho("DANFE_LOJA.KZT"), {"nfe_merkal.sql"});
    {
        // The local database is released before the program opens it.
        TdtmPDV pdv(p.caminho("PDV.KZT"));
        pdv.dtmConectBanco(true);
        Grava_Valor_Referencia(pdv, "edt_path_BD_Merkal", "S", p.caminho("MERKAL.KZT"));
        Grava_Valor_Referencia(pdv, "edt_path_BD_Danfe", "S", p.caminho("DANFE_LOJA.KZT"));
        Grava_Valor_Referencia(pdv, "edt_path_BD_Receber", "S", p.caminho("RECEBER.KZT"));
        ASSERT_TRUE(pdv.dtmPdvCommit());
    }
    // With the three store paths set, Ctrl+F3 must print neither "não disponível" nor any "Não foi
    // possivel".
    const Execucao e = Executa(programa, "tecla Ctrl+F3\nfim\n");
    EXPECT_EQ(e.saida, 0);
    // The store side connected and the till screen came up (no device configured: entry stays locked).
    EXPECT_FALSE(e.impresso.contains("não disponível")) << e.impresso.toStdString();
    EXPECT_FALSE(e.impresso.contains("Não foi possivel")) << e.impresso.toStdString();
}

TEST(RoteiroTeclas, AScriptAlsoAnswersTheStartsOwnDialog)
{
    garanteAplicacao();
    PastaDoPrograma programa;
    // Without Config_PDV.ini the start asks for the database path; the script pictures that box,
    // closes it with Esc, and the program still ends with 0.
    QFile::remove(programa.pasta.caminho("Config_PDV.ini"));
    const QString png = programa.pasta.caminho("caminho.png");
    // The database-path dialog comes up; the script pictures it and closes it with Esc.
    const Execucao e = Executa(programa, "captura " + png + "\ntecla Escape\nfim\n");
    EXPECT_EQ(e.saida, 0);
    EXPECT_TRUE(e.impresso.contains("Arquivo de configuração Config_PDV.ini não encontrado")) << e.impresso.toStdString();
    EXPECT_TRUE(QFileInfo::exists(png));
}

TEST(RoteiroTeclas, TheDemoSaleIsPaidPrintedAndRecorded)
{
    garanteAplicacao();
    PastaDoPrograma programa;
    const PastaTeste& p = programa.pasta;
    // The demo's own store, customers and till settings, and its script.
    Cria_Banco_Fixture(p.caminho("MERKAL.KZT"), {"merkal.sql", "merkal_produtos.sql", "merkal_vendas.sql",
                                                 "merkal_bandeiras.sql", "../../demo/loja.sql"});
    Cria_Banco_Fixture(p.caminho("RECEBER.KZT"), {"receber.sql", "../../demo/receber.sql"});
    Cria_Banco_Fixture(p.caminho("DANFE_LOJA.KZT"), {"nfe_merkal.sql"});
    const QString impressora = p.caminho("ecf.prn");
    // The small data files the invoice database's upgrade reads, as the demo has them.
    QDirIterator dados(QStringLiteral(MERKAL_FIXTURES_DIR "/dados_nfe"), QDir::Files, QDirIterator::Subdirectories);
    while (dados.hasNext()) {
        const QString origem = dados.next();
        const QString destino = p.caminho(QDir(QStringLiteral(MERKAL_FIXTURES_DIR "/dados_nfe")).relativeFilePath(origem));
        QDir().mkpath(QFileInfo(destino).path());
        ASSERT_TRUE(QFile::copy(origem, destino)) << destino.toStdString();
    }
    {
        TdtmPDV pdv(p.caminho("PDV.KZT"));
        pdv.dtmConectBanco(true);
        Executa_Script(pdv.ibtPDV, Texto_Fixture("../../demo/pdv.sql"));
        Grava_Valor_Referencia(pdv, "edt_path_BD_Merkal", "S", p.caminho("MERKAL.KZT"));
        Grava_Valor_Referencia(pdv, "edt_path_BD_Danfe", "S", p.caminho("DANFE_LOJA.KZT"));
        Grava_Valor_Referencia(pdv, "edt_path_BD_Receber", "S", p.caminho("RECEBER.KZT"));
        // A Bematech model whose port is a plain file, so everything printed lands in ecf.prn.
        Grava_Valor_Referencia(pdv, "ecfModelo1", "S", "ecfBematech");
        Grava_Valor_Referencia(pdv, "ecfPorta1", "S", impressora);
        ASSERT_TRUE(pdv.dtmPdvCommit());
    }
    QString roteiro = Texto_Fixture("../../demo/roteiro_demo.txt");
    // The script's @CAPTURAS@ marker becomes the program folder, which is where "3-pagamento.png"
    // is expected.
    roteiro.replace("@CAPTURAS@", p.caminho(""));
    const Execucao e = Executa(programa, roteiro);
    EXPECT_EQ(e.saida, 0) << e.impresso.toStdString();

    QFile impresso(impressora);
    ASSERT_TRUE(impresso.open(QIODevice::ReadOnly));
    const QByteArray bytes = impresso.readAll();
    EXPECT_TRUE(bytes.contains("TROCO R$")) << bytes.toStdString() << e.impresso.toStdString();
    EXPECT_TRUE(bytes.contains("4,15"));
    EXPECT_TRUE(QFileInfo::exists(p.caminho("3-pagamento.png")));

    TdtmPDV pdv(p.caminho("PDV.KZT"));
    pdv.dtmConectBanco(true);
    // The receipt records a total of 45.85 and change of 4.15, so 50.00 was paid, and it is marked
    // as synchronised. The temporary pre-sale items are emptied.
    EXPECT_EQ(Primeira_Coluna(pdv.ibtPDV, "select cup_vlr_tot || ':' || cup_vlr_tro || ':' || cup_sinc from ecf_cupom"),
              QStringList({"45.8500:4.1500:1"}));
    EXPECT_EQ(Primeira_Coluna(pdv.ibtPDV, "select count(*) from tmp_prevenda_item"), QStringList({"0"}));
    // The store database is opened directly to check that the sale reached cupom_fiscal with type
    // V and 3 items.
    fb::Banco loja;
    loja.setNome(p.caminho("MERKAL.KZT"));
    fb::Transacao t(loja);
    EXPECT_EQ(Primeira_Coluna(t, "select sub_tot || ':' || tip_ven from cupom_fiscal"), QStringList({"45.85:V"}));
    EXPECT_EQ(Primeira_Coluna(t, "select count(*) from itenscupom"), QStringList({"3"}));
}

