/*
 * Brings the program up in a fixed order: splash, configuration check, main window, global data
 * modules, then device forms, and only then hides the splash and shows the main window.
 * Encerra_Programa deletes those globals and sets each back to null.
 */
#include "fiscal/tfrm_print_nfce.h"
#include "fiscal/tlib_acbr_ecf.h"
#include "fiscal/tlib_daruma100.h"
#include "fiscal/tlib_fiscal.h"
#include "fiscal/tlib_mp40fi300.h"
#include "app/inicializacao.h"

#include "app/config_pdv.h"
#include "app/tfrm_splash.h"
#include "app/tger_path_banco_dados.h"
#include "base/dialogos.h"
#include "data/dtm_merkal.h"
#include "data/dtm_nfe.h"
#include "data/dtm_pdv.h"
#include "data/dtm_receber.h"
#include "data/modulos.h"
#include "util/erros_de_sistema.h"
#include "util/tger_uteis.h"

#include <QCoreApplication>
#include <QWidget>

namespace {

// Reports an error of the start the way the program reports every error.
void Relata() { erros_de_sistema(nullptr, std::current_exception()); }

}  // namespace

InicioPrograma Inicia_Programa(const std::function<QWidget*()>& criaJanelaPrincipal)
{
    TfrmSplash splash;
    splash.show();
    // The splash is drawn at once, because nothing else runs the event loop before the main window
    // is up; user input is held back meanwhile.
    splash.repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    if (!Existe_Config_PDV()) {
        Dialogos().Caixa_Mensagem(QString(), QStringLiteral("Arquivo de configuração Config_PDV.ini não encontrado"), 0, 0);
        auto dialogo = Cria_Dialogo_Path_Banco();
        dialogo->exec();
        // Only CANCEL ends the start; any other result goes on.
        if (dialogo->resultado() == QLatin1String("CANCEL"))
            return InicioPrograma::Encerrar;
    }

    // The main window is built before any data module is created.
    QWidget* principal = criaJanelaPrincipal ? criaJanelaPrincipal() : nullptr;
    dtmPDV = new TdtmPDV();
    dtmMerkal = new TdtmMerkal();
    dtmReceber = new TdtmReceber();
    dtmPDV->ligaReceber(dtmReceber);
    try {
        dtmNFE = new TdtmNFE();
    } catch (...) {
        // dtmNFE is not assigned and the start goes on; Conecta_Bancos_Do_Checkout tests it for
        // null.
        Relata();
    }
    try {
        ger_uteis = new Tger_uteis(dtmPDV, dtmMerkal);
    } catch (...) {
        Relata();
    }
    // The device layer's forms live for the run, made in this order.
    libAcbrEcf();
    libFiscal();
    frmPrintNFC_E();
    LibMp40fi300();
    LibDaruma100();
    splash.hide();
    if (principal)
        principal->show();
    return InicioPrograma::Continuar;
}

void Encerra_Programa()
{
    // ger_uteis goes first because it was built over dtmPDV and dtmMerkal.
    delete ger_uteis;
    ger_uteis = nullptr;
    delete dtmNFE;
    dtmNFE = nullptr;
    delete dtmPDV;  // its destructor rolls back and detaches
    dtmPDV = nullptr;
    delete dtmReceber;
    dtmReceber = nullptr;
    delete dtmMerkal;
    dtmMerkal = nullptr;
}
