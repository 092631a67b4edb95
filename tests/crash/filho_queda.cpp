/*
 * Runs one scripted till job in a child process and raises SIGKILL once a named checkpoint has
 * been passed the requested number of times, cutting the job off at that point. Executa_Filho
 * reads the job, checkpoint, count and restore answer from argv and hands the job to Trabalha.
 * Each job builds a Caixa, which connects the databases, a simulated fiscal printer, the closing
 * service and scripted message boxes, then drives the real screens with synthesised keys, acting
 * inside modal windows through Quando_Modal. Progress goes to stderr, and the exit code tells
 * whether the job finished, failed or never reached its checkpoint.
 */
#include "filho_queda.h"

#include "base/dialogos.h"
#include "base/ponto_controle.h"
#include "checkout/servico_fechamento.h"
#include "checkout/tmov_pdv.h"
#include "closing/fluxo_fechamento.h"
#include "data/config_geral.h"
#include "data/dtm_merkal.h"
#include "data/dtm_nfe.h"
#include "data/dtm_pdv.h"
#include "fiscal/dispositivo_fiscal.h"
#include "fiscal/ecf_simulado.h"
#include "fiscal/tcad_caixa_abertura_fechamento.h"
#include "fiscal/tlib_acbr_ecf.h"
#include "util/aplicacao_qt.h"
#include "util/tger_criacao_de_arquivo.h"

#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

void Diz(const QString& texto)
{
    // Flushed at once so lines written just before SIGKILL still reach the log.
    std::fprintf(stderr, "filho: %s\n", texto.toUtf8().constData());
    std::fflush(stderr);
}

// The boxes are scripted; the restore question takes the case's answer,
// queued only when it is asked, so no other question can take it.
class DialogosFilho : public DialogosRoteirizados {
public:
    explicit DialogosFilho(QString resposta) : resposta_(std::move(resposta)) {}
    QString Caixa_Mensagem(const QString& titulo, const QString& texto, int icone, int botoes) override
    {
        if (texto.contains(QLatin1String("Deseja restaurar esta venda")))
            respondeTexto(resposta_);
        return DialogosRoteirizados::Caixa_Mensagem(titulo, texto, icone, botoes);
    }
    // CRLF becomes " | " so each box stays on one log line.
    void relata() const
    {
        for (const QString& t : textos())
            Diz(QStringLiteral("caixa: ") + QString(t).replace(QLatin1String("\r\n"), QLatin1String(" | ")));
    }

private:
    QString resposta_;
};

// Lets Falha and the checkpoint observer dump the boxes seen so far; Caixa and Atualiza_Banco set
// it.
DialogosFilho* dialogosAtivos = nullptr;

[[noreturn]] void Falha(const QString& texto)
{
    if (dialogosAtivos)
        dialogosAtivos->relata();
    Diz(QStringLiteral("FALHA: ") + texto);
    // std::_Exit skips destructors and atexit handlers, so Caixa's teardown never runs after a
    // failure.
    std::_Exit(FILHO_FALHOU);
}

QString Arquivo(const QString& nome) { return QDir(qEnvironmentVariable("MERKAL_PDV_HOME")).filePath(nome); }

// sendEvent delivers both events synchronously, so the key is handled before this returns.
void Tecla(QWidget* alvo, int codigo, const QString& texto = {})
{
    QKeyEvent aperta(QEvent::KeyPress, codigo, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(alvo, &aperta);
    QKeyEvent solta(QEvent::KeyRelease, codigo, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(alvo, &solta);
}

// A code typed into the till's code field, ended by Enter.
void Digita(QLineEdit* barras, const QString& codigo)
{
    for (const QChar c : codigo)
        Tecla(barras, c.toUpper().unicode(), QString(c));
    Tecla(barras, Qt::Key_Return);
}

// Runs `acao` on the modal window the next step opens (scheduled before it).
void Quando_Modal(std::function<void(QWidget*)> acao, int tentativas = 400)
{
    QTimer::singleShot(5, [acao, tentativas] {
        if (QWidget* modal = QApplication::activeModalWidget())
            acao(modal);
        else if (tentativas > 0)
            Quando_Modal(acao, tentativas - 1);
        else
            Falha(QStringLiteral("nenhuma janela modal abriu"));
    });
}

// The till of the program folder, as the program opens it.
class Caixa {
public:
    // Boxes are installed before anything connects, so a question during connection is scripted
    // too; the store path comes from a reference value in the till database, and both store
    // connections must succeed.
    explicit Caixa(const QString& resposta) : dialogos_(resposta)
    {
        dialogosAtivos = &dialogos_;
        Instala_Dialogos(&dialogos_);
        pdv_ = std::make_unique<TdtmPDV>(Arquivo(QStringLiteral("pdv.kzt")));
        pdv_->dtmConectBanco(true);
        const QString loja =
            Busca_Valor_Referencia(*pdv_, QStringLiteral("edt_path_BD_Merkal"), QStringLiteral("S")).toString();
        if (!merkal_.dtmConectBanco(true, loja) || !merkal_.dtmConectBancoCx(true))
            Falha(QStringLiteral("loja fora de alcance: ") + loja);
        libAcbrEcf().defineComponente(std::make_unique<EcfSimulado>(Arquivo(QStringLiteral("AcbrECF001.ini"))));
        Instala_Servico_Fechamento(&fechamento_);
        // Without Danfe_PDV.kzt nfe_ stays null and the screen is given a null pointer.
        if (QFile::exists(Arquivo(QStringLiteral("Danfe_PDV.kzt"))))
            nfe_ = std::make_unique<TdtmNFE>(Arquivo(QStringLiteral("Danfe_PDV.kzt")));
    }
    ~Caixa()
    {
        // The screen goes first, before the printer is deactivated and the services it uses are
        // uninstalled; the boxes are reported last.
        tela_.reset();
        Desativar_Impressora();
        Instala_Servico_Fechamento(nullptr);
        Instala_Dialogos(nullptr);
        dialogos_.relata();
        dialogosAtivos = nullptr;
    }

    // Opens the till: its first activation settles what a crash left.
    QLineEdit* abre()
    {
        tela_ = std::make_unique<Tmov_PDV>(1, *pdv_, merkal_, nfe_.get());
        tela_->show();
        return tela_->findChild<QLineEdit*>(QStringLiteral("edtBarras"));
    }
    // Opens the till, which must then take codes.
    QLineEdit* abreParaVender()
    {
        QLineEdit* barras = abre();
        if (!barras || barras->isReadOnly())
            Falha(QStringLiteral("o caixa não liberou a entrada de produtos"));
        return barras;
    }
    TdtmPDV& pdv() { return *pdv_; }
    Tmov_PDV& tela() { return *tela_; }

private:
    // Declared first, so it exists before the constructor body installs it and is destroyed after
    // every other member.
    DialogosFilho dialogos_;
    std::unique_ptr<TdtmPDV> pdv_;
    TdtmMerkal merkal_;
    std::unique_ptr<TdtmNFE> nfe_;
    FechamentoVenda fechamento_;
    std::unique_ptr<Tmov_PDV> tela_;
};

// F4, and the payment screen confirmed with the cash row holding the total.
void Fecha_Em_Dinheiro(QLineEdit* barras)
{
    // Scheduled before F4 because F4 opens the payment screen modally; F9 then confirms it.
    Quando_Modal([](QWidget* pagamento) { Tecla(pagamento, Qt::Key_F9); });
    Tecla(barras, Qt::Key_F4);
}

// The payment screen's total, which Ctrl+F2 put on the first card form
// (code 5), split: 10,00 go to the second card form (code 6).
void Divide_Entre_Cartoes(QWidget* pagamento)
{
    auto* grade = pagamento->findChild<QTableWidget*>(QStringLiteral("gridPgto"));
    // Finds a form's row by the code in column 0; Falha never returns, so a missing code ends the
    // process rather than leaving the lambda.
    const auto linha = [grade](const QString& codigo) {
        for (int r = 0; grade && r < grade->rowCount(); ++r)
            if (grade->item(r, 0) && grade->item(r, 0)->text() == codigo)
                return r;
        Falha(QStringLiteral("a forma de pagamento %1 não está na tela de pagamento").arg(codigo));
    };
    const int primeiro = linha(QStringLiteral("5")), segundo = linha(QStringLiteral("6"));
    // Column 2 holds the amount with a decimal comma: a total of 45,85 becomes 35,85 on the first
    // form and 10,00 on the second.
    const double total = grade->item(primeiro, 2)->text().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    grade->item(segundo, 2)->setText(QStringLiteral("10,00"));
    grade->item(primeiro, 2)->setText(QString::number(total - 10, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
}

void Vende_Dois_Itens(QLineEdit* barras)
{
    Digita(barras, QStringLiteral("7891000100103"));
    Digita(barras, QStringLiteral("20"));
}

void Lanca_No_Caixa(TdtmPDV& pdv, bool suprimento)
{
    Tcad_caixa_abertura_fechamento tela(&pdv);
    // The screen lives on the stack, so it must not delete itself when closed.
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    tela.show();
    auto* atalhos = tela.findChild<QTreeWidget*>(QStringLiteral("treeAtalhos"));
    if (!atalhos || atalhos->topLevelItemCount() < 2)
        Falha(QStringLiteral("menu rápido do caixa sem suprimento e sangria"));
    // The box the shortcut opens gets 50 when suprimento is true and 20 otherwise, plus the text
    // "troco", and is confirmed.
    Quando_Modal([suprimento](QWidget* d) {
        d->findChild<QLineEdit*>(QStringLiteral("edtVlr1"))
            ->setText(suprimento ? QStringLiteral("50") : QStringLiteral("20"));
        d->findChild<QLineEdit*>(QStringLiteral("edtString1"))->setText(QStringLiteral("troco"));
        d->findChild<QPushButton*>(QStringLiteral("btnConfirma"))->click();
    });
    emit atalhos->itemActivated(atalhos->topLevelItem(suprimento ? 0 : 1), 0);
}

int Atualiza_Banco()
{
    DialogosFilho dialogos(QStringLiteral("NAO"));
    dialogosAtivos = &dialogos;
    Instala_Dialogos(&dialogos);
    TdtmPDV pdv(Arquivo(QStringLiteral("pdv.kzt")));
    auto* janela = new Tger_criacao_de_arquivo(&pdv, nullptr);
    janela->show();
    janela->findChild<QPushButton*>(QStringLiteral("btnAtualiza"))->click();
    // The report is read before the window is deleted; one containing "não foi concluída" ends the
    // child as failed.
    const QString relatorio = janela->ultimoRelatorio();
    delete janela;
    Instala_Dialogos(nullptr);
    if (relatorio.contains(QLatin1String("não foi concluída")))
        Falha(relatorio);
    return FILHO_CONCLUIDO;
}

// Each job builds its own Caixa, whose destructor runs on return; a SIGKILL at the checkpoint or a
// Falha skips it.
int Trabalha(const PedidoFilho& p)
{
    switch (p.trabalho) {
    case Trabalho::Venda: {
        Caixa caixa(p.resposta);
        QLineEdit* barras = caixa.abreParaVender();
        Vende_Dois_Itens(barras);
        Fecha_Em_Dinheiro(barras);
        return FILHO_CONCLUIDO;
    }
    case Trabalho::VendaCartao: {
        Caixa caixa(p.resposta);
        QLineEdit* barras = caixa.abreParaVender();
        Vende_Dois_Itens(barras);
        Quando_Modal([](QWidget* pagamento) { Tecla(pagamento, Qt::Key_F9); });
        // Ctrl+F2 opens the payment screen with the total on the first card form; the modal
        // scheduled just before confirms it with F9.
        QKeyEvent ctrlF2(QEvent::KeyPress, Qt::Key_F2, Qt::ControlModifier);
        QCoreApplication::sendEvent(barras, &ctrlF2);
        return FILHO_CONCLUIDO;
    }
    case Trabalho::VendaDoisCartoes: {
        Caixa caixa(p.resposta);
        QLineEdit* barras = caixa.abreParaVender();
        Vende_Dois_Itens(barras);
        Quando_Modal([](QWidget* pagamento) {
            Divide_Entre_Cartoes(pagamento);
            Tecla(pagamento, Qt::Key_F9);
        });
        QKeyEvent ctrlF2(QEvent::KeyPress, Qt::Key_F2, Qt::ControlModifier);
        QCoreApplication::sendEvent(barras, &ctrlF2);
        return FILHO_CONCLUIDO;
    }
    case Trabalho::CancelaItem: {
        Caixa caixa(p.resposta);
        QLineEdit* barras = caixa.abreParaVender();
        Vende_Dois_Itens(barras);
        // F5 opens the item list modally, and Enter there acts on the last item, which is
        // selected.
        Quando_Modal([](QWidget* lista) { Tecla(lista, Qt::Key_Return); });  // the last item is selected
        Tecla(barras, Qt::Key_F5);
        return FILHO_CONCLUIDO;
    }
    case Trabalho::Suprimento:
    case Trabalho::Sangria: {
        Caixa caixa(p.resposta);
        Lanca_No_Caixa(caixa.pdv(), p.trabalho == Trabalho::Suprimento);
        return FILHO_CONCLUIDO;
    }
    case Trabalho::Importacao:
    case Trabalho::Reinicio: {
        Caixa caixa(p.resposta);
        caixa.abre();
        return FILHO_CONCLUIDO;
    }
    case Trabalho::ReinicioFecha: {
        Caixa caixa(p.resposta);
        QLineEdit* barras = caixa.abre();
        // Closes in cash only when the opening left a sale with items and a positive total on a
        // field that takes codes.
        if (barras && !barras->isReadOnly() && caixa.tela().venda().temItens() && caixa.tela().venda().total() > 0)
            Fecha_Em_Dinheiro(barras);
        return FILHO_CONCLUIDO;
    }
    case Trabalho::Atualizacao:
        return Atualiza_Banco();
    }
    // Reached only for a value outside the listed jobs.
    return FILHO_FALHOU;
}

}  // namespace

QString Nome_Trabalho(Trabalho t)
{
    switch (t) {
    case Trabalho::Venda: return QStringLiteral("venda");
    case Trabalho::VendaCartao: return QStringLiteral("venda-cartao");
    case Trabalho::VendaDoisCartoes: return QStringLiteral("venda-dois-cartoes");
    case Trabalho::CancelaItem: return QStringLiteral("cancela-item");
    case Trabalho::Suprimento: return QStringLiteral("suprimento");
    case Trabalho::Sangria: return QStringLiteral("sangria");
    case Trabalho::Importacao: return QStringLiteral("importacao");
    case Trabalho::Atualizacao: return QStringLiteral("atualizacao");
    case Trabalho::Reinicio: return QStringLiteral("reinicio");
    case Trabalho::ReinicioFecha: return QStringLiteral("reinicio-fecha");
    }
    return {};
}

int Executa_Filho(int argc, char** argv)
{
    // argv[2] to argv[5] are read, so six arguments are needed; a name matching no job leaves
    // p.trabalho as PedidoFilho sets it.
    if (argc < 6)
        return FILHO_FALHOU;
    PedidoFilho p;
    const QString trabalho = QString::fromUtf8(argv[2]);
    for (Trabalho t : {Trabalho::Venda, Trabalho::VendaCartao, Trabalho::VendaDoisCartoes, Trabalho::CancelaItem,
                       Trabalho::Suprimento, Trabalho::Sangria, Trabalho::Importacao, Trabalho::Atualizacao,
                       Trabalho::Reinicio, Trabalho::ReinicioFecha})
        if (Nome_Trabalho(t) == trabalho)
            p.trabalho = t;
    p.ponto = QString::fromUtf8(argv[3]);
    p.vez = std::atoi(argv[4]);
    p.resposta = QString::fromUtf8(argv[5]);

    garanteAplicacao();
    int vistos = 0;
    Define_Observador_Pontos([&](const QString& nome) {
        Diz(QStringLiteral("ponto: ") + nome);
        // Every checkpoint is logged; the kill comes on the vez-th pass of the named one: vez 2
        // returns at vistos 1 and kills at vistos 2, and vez 0 or 1 kills on the first pass.
        if (nome != p.ponto || ++vistos < p.vez)
            return;
        if (dialogosAtivos)
            dialogosAtivos->relata();
        Diz(QStringLiteral("SIGKILL"));
        // SIGKILL cannot be caught, so no destructor or flush runs after this; the boxes were
        // dumped just before.
        std::raise(SIGKILL);
    });
    const int r = Trabalha(p);
    // A job that ended normally although a checkpoint was asked for never reached it vez times,
    // and reports that with its own exit code; an empty ponto skips this.
    if (r == FILHO_CONCLUIDO && !p.ponto.isEmpty()) {
        Diz(QStringLiteral("o ponto \"%1\" não foi alcançado %2 vez(es)").arg(p.ponto).arg(p.vez));
        return FILHO_PONTO_NAO_ALCANCADO;
    }
    return r;
}
