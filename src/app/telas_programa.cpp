/*
 * Supplies the main window's real screens, built from the program's global modules. Where a needed
 * module such as dtmPDV is missing, a method falls back to the TelasPrincipal default. The idle
 * duties report progress on the status bar and log of principal_. When principal_ is null, that
 * progress is dropped.
 */
#include "app/telas_programa.h"

#include "checkout/balanca_checkout.h"

#include "data/modulos.h"
#include "checkout/tmov_pdv.h"
#include "fiscal/componente_ecf.h"
#include "fiscal/tcad_caixa_abertura_fechamento.h"
#include "fiscal/tlib_acbr_ecf.h"
#include "fiscal/tmrg_opcoes_fiscais.h"
#include "util/atualizacao_web.h"
#include "util/tger_configura_geral.h"
#include "util/tger_uteis.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QStatusBar>

QWidget* TelasPrograma::CriaConfiguraGeral()
{
    if (!dtmPDV)
        return TelasPrincipal::CriaConfiguraGeral();
    ServicosConfiguraGeral servicos;
    servicos.modelosEcf = Nomes_Modelos_Ecf();
    // The serial ports among the device layer's ports; the window adds the fixed names.
    for (const QString& porta : libAcbrEcf().portas())
        if (porta.startsWith(QLatin1String("/dev/tty")))
            servicos.portasSeriais << porta;
    // "Testar leitura da balança": one reading of the checkout scale with the values on the screen.
    servicos.lePesoBalanca = [](const ParametrosBalanca& p) -> std::optional<QString> {
        // The scale test answers "0 (<error>)" when the scale will not start; otherwise the weight
        // in up to 10 significant digits with a decimal comma, e.g. 1.25 gives "1,25".
        TGer_balanca_checkout& balanca = Balanca_Checkout();
        if (!balanca.AtivaBalcanca(p.modelo, p.handShaking, p.paridade, p.stopBits, p.dataBits, p.baudRate, p.porta,
                                   p.layout))
            return QStringLiteral("0 (") + balanca.ultimoErro() + QLatin1Char(')');
        // A timeout of zero or less on the screen falls back to 2000.
        const double peso = balanca.Ler_Peso_Balcanca(p.timeout > 0 ? p.timeout : 2000);
        balanca.DesativaBalcanca();
        return QString::number(peso, 'g', 10).replace(QLatin1Char('.'), QLatin1Char(','));
    };
    return new Tger_configura_geral(dtmPDV, servicos);
}

QWidget* TelasPrograma::CriaCaixaAberturaFechamento()
{
    return Abre_Caixa_Abertura_Fechamento();
}

QWidget* TelasPrograma::CriaOpcoesFiscais()
{
    return Abre_Opcoes_Fiscais();
}

bool TelasPrograma::EntraNoPdv(const QString& numero)
{
    if (!dtmPDV || !dtmMerkal)
        return false;
    // The number is converted with toInt, so "01" opens till 1.
    Abre_Tmov_PDV(numero.toInt(), principal_);
    // True once Abre_Tmov_PDV returns, which the caller takes as a normal close.
    return true;  // the till was shown and closed
}

bool TelasPrograma::AtualizarPrecos()
{
    if (!ger_uteis)
        return false;
    QStatusBar* barra = principal_ ? principal_->statusBar() : nullptr;
    const bool ok = ger_uteis->AtualizarPrecos([barra](int linha, int total) {
        if (barra) {
            barra->showMessage(QStringLiteral("Atualização de banco de dados: linha %1 de %2").arg(linha).arg(total));
            barra->repaint();
        }
        // Events are processed without user input: the bar repaints and timers run during the
        // import, while keystrokes wait in the queue.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    if (barra)
        barra->clearMessage();
    return ok;
}

QString TelasPrograma::ProcuraAtualizacaoWeb(const QString& versao, const QString& cnpj)
{
    if (!dtmPDV)
        return TelasPrincipal::ProcuraAtualizacaoWeb(versao, cnpj);
    // Found by the object name "memoLog" that TfrmPrincipal gives its hidden log.
    QPlainTextEdit* memo = principal_ ? principal_->findChild<QPlainTextEdit*>(QStringLiteral("memoLog")) : nullptr;
    QStatusBar* barra = principal_ ? principal_->statusBar() : nullptr;
    Procura_Atualizacao_Web(
        *dtmPDV, versao, cnpj,
        [memo](const QString& linha) {
            if (memo)
                memo->appendPlainText(linha);
        },
        [barra](const QString& texto) {
            if (barra) {
                // An empty status text clears the bar.
                if (texto.isEmpty())
                    barra->clearMessage();
                else
                    barra->showMessage(texto);
                barra->repaint();
            }
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    // Empty, because the lines already reached memoLog through the callback; the caller has
    // nothing to add.
    return {};
}
