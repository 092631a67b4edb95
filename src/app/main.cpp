// merkal-pdv: the checkout program.
//
//   merkal-pdv                          starts the program: splash, configuration, main window
//   merkal-pdv --captura <png>          starts, saves the main window as a picture and ends
//                                       (the demo without a display)
//   merkal-pdv --roteiro <arquivo>      starts and plays a keystroke script (app/roteiro_teclas.h)
//                                       on the screens, its answers given without showing boxes;
//                                       ends with 0, or 1 when a step failed
//   merkal-pdv --roteiro-na-tela <arquivo>
//                                       the same with the real boxes shown and answered with
//                                       key presses, as a cashier does
//   merkal-pdv --cria-banco <path>      creates an empty local database at <path> and its
//                                       electronic-invoice sibling "Danfe_PDV.kzt", then
//                                       upgrades both to the current schema
//   merkal-pdv --atualiza-banco <path>  upgrades existing databases
//   merkal-pdv --help | --version       prints the options or the version, without screens
//
// The database commands print the upgrade's report and end with 0 on success,
// 1 on failure. With MERKAL_PDV_TRACO set (and under --roteiro-na-tela) every
// box shown and every text of the till's status line is printed to stdout as
// "[caption] text" ("[Status] text" for the status line).
#include "closing/fluxo_fechamento.h"
#include "app/inicializacao.h"
#include "base/traco_operador.h"
#include "app/primeira_ativacao.h"
#include "data/modulos.h"
#include "util/tger_uteis.h"
#include "app/reprodutor_roteiro.h"
#include "app/servicos_opcoes_fiscais_programa.h"
#include "app/telas_programa.h"
#include "app/tfrm_principal.h"
#include "app/versao_programa.h"
#include "base/caminhos.h"
#include "data/criacao_banco.h"
#include "util/busca_pessoa_produto.h"
#include "util/dialogos_qt.h"
#include "util/erros_de_sistema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QtGlobal>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

int Relata(const ResultadoUpgrade& r)
{
    std::printf("%s\n", Texto_Resultado_Atualizacao(r).replace(QLatin1String("\r\n"), QLatin1String("\n")).toUtf8().constData());
    if (r.nfeExecutado)
        std::printf("Atualizações NFE = %s\n", r.nfe.executados.toUtf8().constData());
    return r.sucesso() ? 0 : 1;
}

int Comando_De_Banco(const QString& comando, const QString& caminho)
{
    try {
        // A new local database may go in a folder not made yet ("BD/PDV.KZT"
        // in a new program folder).
        const QString local = Conexao_Firebird(caminho);
        if (comando == QLatin1String("--cria-banco") && local.startsWith(QLatin1Char('/')))
            QDir().mkpath(QFileInfo(local).path());
        return Relata(comando == QLatin1String("--cria-banco") ? Cria_E_Atualiza_Bancos(caminho)
                                                               : Atualiza_Bancos(caminho));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "merkal-pdv: %s\n", e.what());
        return 1;
    }
}

const char* const USO =
    "uso: merkal-pdv [--captura <png> | --roteiro <arquivo> | --roteiro-na-tela <arquivo> | "
    "--cria-banco <caminho> | --atualiza-banco <caminho> | --help | --version]\n";

const char* const AJUDA =
    "Merkal PDV: frente de caixa.\n"
    "\n"
    "  merkal-pdv                           abre o programa (configuração, janela principal)\n"
    "  merkal-pdv --captura <png>           abre, grava a janela principal em <png> e termina\n"
    "  merkal-pdv --roteiro <arquivo>       abre e toca um roteiro de teclas, com as respostas do roteiro\n"
    "  merkal-pdv --roteiro-na-tela <arquivo>\n"
    "                                       o mesmo, com as caixas reais respondidas por teclas\n"
    "  merkal-pdv --cria-banco <caminho>    cria o banco local e o da NFC-e ao lado, atualizados\n"
    "  merkal-pdv --atualiza-banco <caminho> atualiza os bancos existentes\n"
    "  merkal-pdv --help                    mostra esta ajuda\n"
    "  merkal-pdv --version                 mostra a versão\n"
    "\n"
    "MERKAL_PDV_HOME: a pasta do programa (Config_PDV.ini, bancos, impressos, atualizações);\n"
    "  sem ela, a de um programa instalado é /var/lib/merkal-pdv.\n"
    "MERKAL_PDV_TELA_CHEIA: a janela principal ocupa a tela inteira (sessão de quiosque).\n";

// The first start of a till makes its program folder; one that cannot be
// made ends the program before any screen, saying why.
bool Pasta_Programa_Pronta()
{
    const QString erro = Garante_Pasta_Programa();
    if (!erro.isEmpty())
        std::fprintf(stderr, "merkal-pdv: %s\n", erro.toUtf8().constData());
    return erro.isEmpty();
}

int Uso()
{
    std::fputs(USO, stderr);
    return 2;
}

enum class ModoRoteiro { Nenhum, Respostas, NaTela };

// The program with its screens; with `captura` the main window is saved as a
// picture once it is up and the program ends. With a script in the mode
// Respostas its dialogs answer from the script instead of showing boxes that
// would wait for a person; NaTela shows them and answers with keys.
int Programa(int argc, char** argv, const QString& captura, const std::vector<PassoRoteiro>* roteiro = nullptr,
             ModoRoteiro modo = ModoRoteiro::Nenhum)
{
    AplicacaoMerkal app(argc, argv);
    DialogosQt dialogos;
    if (modo == ModoRoteiro::NaTela || qEnvironmentVariableIsSet("MERKAL_PDV_TRACO")) {
        Define_Traco_Operador([](const QString& titulo, const QString& texto) {
            std::printf("[%s] %s\n", titulo.toUtf8().constData(), texto.toUtf8().constData());
            std::fflush(stdout);
        });
    }
    DialogosDoRoteiro dialogosDoRoteiro;
    if (modo == ModoRoteiro::Respostas)
        Instala_Dialogos(&dialogosDoRoteiro);
    else
        Instala_Dialogos(&dialogos);
    // A script starts playing before the start itself, so it can answer the
    // start's own boxes (the database-path dialog when Config_PDV.ini is missing).
    std::unique_ptr<ReprodutorRoteiro> reprodutor;
    if (roteiro) {
        reprodutor = modo == ModoRoteiro::NaTela
                         ? std::make_unique<ReprodutorRoteiro>(*roteiro, nullptr)
                         : std::make_unique<ReprodutorRoteiro>(*roteiro, dialogosDoRoteiro, nullptr);
        reprodutor->inicia();
    }
    // The till reaches the closing of a sale through this service.
    FechamentoVenda fechamento;
    Instala_Servico_Fechamento(&fechamento);
    // The fiscal options window reaches the till, the notes and the store through these.
    ServicosOpcoesFiscaisPrograma servicosFiscais;
    Instala_Servicos_Opcoes_Fiscais(&servicosFiscais);
    // The customer and product search windows, over the data modules the start brings up.
    BuscaPessoaProduto buscaPessoaProduto;
    Instala_Busca_Dados_Padrao(&buscaPessoaProduto);
    TfrmPrincipal* principal = nullptr;
    TelasPrograma telas;
    const InicioPrograma inicio = Inicia_Programa([&] {
        principal = new TfrmPrincipal;
        telas.setPrincipal(principal);
        principal->setTelas(&telas);
        return principal;
    });
    int resultado = 0;
    if (inicio == InicioPrograma::Continuar && principal) {
        Primeira_Ativacao(*principal, ger_uteis, dtmMerkal);
        // The keyboard starts here even on a till whose X runs no window manager.
        principal->activateWindow();
        if (!captura.isEmpty()) {
            QTimer::singleShot(0, principal, [principal, captura] {
                const bool salvo = principal->grab().save(captura);
                if (!salvo)
                    std::fprintf(stderr, "merkal-pdv: não foi possível gravar %s\n", captura.toUtf8().constData());
                QCoreApplication::exit(salvo ? 0 : 1);
            });
        }
        if (reprodutor)
            reprodutor->definePrincipal(principal);
        // A script that already ended during the start has nothing left to play.
        resultado = reprodutor && reprodutor->terminado() ? reprodutor->resultado() : app.exec();
    } else if (reprodutor && reprodutor->terminado()) {
        resultado = reprodutor->resultado();
    }
    reprodutor.reset();
    delete principal;
    // The search windows read the data modules: they go first.
    Instala_Busca_Dados_Padrao(nullptr);
    buscaPessoaProduto.descarta();
    Encerra_Programa();
    Instala_Servicos_Opcoes_Fiscais(nullptr);
    Instala_Servico_Fechamento(nullptr);
    Instala_Dialogos(nullptr);
    return resultado;
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Answered before any screen or database is touched.
    if (args.size() == 2 && args[1] == QLatin1String("--version")) {
        std::printf("merkal-pdv %s\n", VERSAO_PROGRAMA);
        return 0;
    }
    if (args.size() == 2 && args[1] == QLatin1String("--help")) {
        std::fputs(AJUDA, stdout);
        return 0;
    }
    if (!Pasta_Programa_Pronta())
        return 1;
    if (args.size() == 3 && (args[1] == QLatin1String("--cria-banco") || args[1] == QLatin1String("--atualiza-banco"))) {
        QCoreApplication app(argc, argv);
        return Comando_De_Banco(args[1], args[2]);
    }
    if (args.size() == 3 && args[1] == QLatin1String("--captura"))
        return Programa(argc, argv, args[2]);
    const bool naTela = args.size() == 3 && args[1] == QLatin1String("--roteiro-na-tela");
    if (args.size() == 3 && (args[1] == QLatin1String("--roteiro") || naTela)) {
        try {
            const std::vector<PassoRoteiro> roteiro = Le_Arquivo_Roteiro(args[2]);
            return Programa(argc, argv, QString(), &roteiro, naTela ? ModoRoteiro::NaTela : ModoRoteiro::Respostas);
        } catch (const ErroRoteiro& e) {
            std::fprintf(stderr, "merkal-pdv: %s\n", e.what());
            return 1;
        }
    }
    if (args.size() > 1)
        return Uso();
    return Programa(argc, argv, QString());
}
