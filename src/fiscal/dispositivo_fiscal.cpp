// Activation, status, information, tables, drawer and keyboard lock.
#include "fiscal/dispositivo_fiscal.h"

#include "base/arquivo_ini.h"
#include "base/caminhos.h"
#include "base/dialogos.h"
#include "base/numeros.h"
#include "base/relogio.h"
#include "fiscal/documento_spooler.h"
#include "fiscal/estado_fiscal_interno.h"
#include "fiscal/framework_daruma.h"
#include "fiscal/modelo_dispositivo.h"
#include "fiscal/tfrm_print_nfce.h"
#include "fiscal/tlib_daruma100.h"
#include "fiscal/tlib_mp40fi300.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>

QString Arquivo_Estado_Ecf()
{
    // The state file kept in the program folder.
    return QDir(Pasta_Programa()).filePath("AcbrECF001.ini");
}

namespace {

// An interrupted coupon or report of the non-fiscal model is forgotten.
void Esquece_Documento_Interrompido()
{
    ArquivoIni ini(Arquivo_Estado_Ecf());
    const QString estado = ini.le("Variaveis", "Estado");
    // Only the "Estado" values "3" to "6" are rewritten, to "2". The file is saved only in that
    // case.
    if (estado == "3" || estado == "4" || estado == "5" || estado == "6") {
        ini.grava("Variaveis", "Estado", "2");
        ini.salva();
    }
}

QString Mensagem_Retorno_Daruma(int retorno)
{
    switch (retorno) {
    case 0: return "Impressora desligada ou sem comunicação";
    case -27: return "Erro generico";
    case -50: return "Impressora OFFLINE";
    case -51: return "Impressora sem papel";
    case -52: return "Impressora inicializando";
    // Any code not listed, including ones not known here, gives the generic text.
    default: return "Retorno não esperado";
    }
}

bool Ativa_Nfce(const ModeloDispositivo& modelo, const QString& porta)
{
    TLibFiscal& lib = libFiscal();
    // The shared state is set before the printer is contacted, so NFC-e mode stays set even when
    // activation fails.
    lib.tipoDispositivo = "NFC-E";
    lib.numeroModelo = 23;
    lib.porta = porta;
    lib.nfce = true;
    lib.marcaNfce = modelo.marcaNfce;
    frmPrintNFC_E().setTipoImpressora(modelo.marcaNfce);
    if (modelo.marcaNfce == "DARUMA") {
        eDefinirProduto_Daruma("DUAL");
        regAlterarValor_Daruma("DUAL\\ControleAutomatico", "1");
        regAlterarValor_Daruma("DUAL\\PortaComunicacao", porta);
        lib.retornoDaruma = eBuscarPortaVelocidade_DUAL_DarumaFramework();
        // The framework reports success as 1. Any other code is shown to the operator and
        // activation fails.
        if (lib.retornoDaruma == 1) {
            lib.mensagemStatus = "Livre";
            return true;
        }
        lib.mensagemStatus = Mensagem_Retorno_Daruma(lib.retornoDaruma);
        Dialogos().Confirma(lib.mensagemStatus, "", 3);
        return false;
    }
    if (modelo.marcaNfce == "BEMATECH") {
        if (LibMp40fi300().InitComm(porta, "NFCE")) {
            lib.mensagemStatus = "Livre";
            return true;
        }
        lib.mensagemStatus = "Erro acesso: " + porta + " NFC-e-Bematech";
        Dialogos().Confirma(lib.mensagemStatus, "", 3);
        return false;
    }
    if (modelo.marcaNfce == "EPSON") {
        const bool ok = LibDaruma100().InitComm(porta, "NFCE");
        // Communication is opened and ended at once, which only tests that the port answers.
        LibDaruma100().EndComm("NFCE");
        lib.mensagemStatus = ok ? QStringLiteral("Livre") : "Erro acesso: " + porta + " NFC-e-Epson";
        if (!ok)
            Dialogos().Confirma(lib.mensagemStatus, "", 3);
        return ok;
    }
    // A SPOOLER brand, or any other brand not listed, is accepted without contacting anything.
    lib.mensagemStatus = "Livre"; // SPOOLER
    return true;
}

} // namespace

bool Ativar_Impressora(const QString& porta, const QString& modeloNome, bool mostraDados, int decimaisPreco)
{
    TLibFiscal& lib = libFiscal();
    const ModeloDispositivo modelo = Modelo_Do_Nome(modeloNome);
    ComponenteEcf& ecf = Ecf();
    try {
        // An active component is deactivated first. Errors there are ignored so that activation
        // still goes on.
        if (ecf.Ativo())
            ecf.Desativar();
    } catch (const std::exception&) {
    }
    ecf.setModelo(modelo.modeloEcf);
    // These flags are reset on every activation, before the branch by model, so nothing from the
    // previous device remains.
    lib.ecfReal = true;
    lib.spooler = false;
    lib.contadorItens = 0;
    lib.relatorioAberto = false;
    if (modelo.nfce)
        return Ativa_Nfce(modelo, porta);

    lib.nfce = false;
    lib.marcaNfce.clear();
    lib.tipoDispositivo = modelo.tipo;
    lib.numeroModelo = modelo.numeroModelo;
    lib.porta = porta;
    if (modelo.modeloEcf == ModeloEcf::ecfNaoFiscal) {
        // On the non-fiscal model an interrupted document is forgotten, and tax rates are
        // programmed on demand (see Codigo_Tributario).
        Esquece_Documento_Interrompido();
        lib.ecfReal = false;
        if (Modo_Do_Dispositivo(modelo, porta) == ModoDispositivo::ReciboSpooler) {
            lib.spooler = true;
            lib.mensagemStatus = "Livre";
            frmPrintNFC_E().setTipoImpressora(TfrmPrintNFC_E::SPOOLER);
            // In spooler mode the component is pointed at a file rather than at the given port.
            ecf.setPorta(QStringLiteral("usb.txt"));
        } else {
            ecf.setPorta(porta);
        }
    } else {
        ecf.setPorta(porta);
    }
    try {
        // Speed and lines between coupons are applied only when positive, so 0 keeps the
        // component's settings.
        if (lib.velocidade > 0)
            ecf.setVelocidade(lib.velocidade);
        if (lib.linhasEntreCupons > 0)
            ecf.setLinhasEntreCupons(lib.linhasEntreCupons);
        ecf.Ativar();
        // A device that is not online fails without changing mensagemStatus. An exception's text
        // becomes the status instead.
        if (!ecf.EmLinha(1000))
            return false;
        ConfiguracaoEcf c;
        c.decimaisPreco = decimaisPreco;
        ecf.setConfiguracao(c);
        if (mostraDados)
            ecf.MostraDadosEcf();
        libAcbrEcf().atualizaEstado();
        return true;
    } catch (const std::exception& e) {
        lib.mensagemStatus = QString::fromUtf8(e.what());
        return false;
    }
}

bool Seleciona_Impressora_Windows(const QString& nome)
{
    TLibFiscal& lib = libFiscal();
    lib.carregaImpressoras();
    const QString achada = Escolhe_Impressora(lib.CBImpressoras, nome);
    // When no printer matches, impressoraAtual keeps its previous value.
    if (achada.isEmpty())
        return false;
    lib.impressoraAtual = achada;
    return true;
}

void Desativar_Impressora()
{
    TLibFiscal& lib = libFiscal();
    if (lib.nfce) {
        // In NFC-e mode the component itself is never deactivated; each brand only releases its
        // own library.
        if (lib.marcaNfce == "DARUMA")
            regAlterarValor_Daruma("START\\Produto", "FS345");
        else if (lib.marcaNfce == "EPSON")
            LibDaruma100().EndComm("NFCE");
        else if (lib.marcaNfce == "BEMATECH")
            LibMp40fi300().EndComm("NFCE");
        return;
    }
    try {
        Ecf().Desativar();
    } catch (const std::exception&) {
    }
}

void Programar_Forma_Pagamento(const QString& descricao)
{
    // NFC-e is skipped, and device errors are swallowed, so the caller gets no result.
    if (libFiscal().nfce)
        return;
    try {
        Ecf().ProgramaFormaPagamento(descricao, true, QString());
    } catch (const std::exception&) {
    }
}

void Programar_Aliquota(double aliquota)
{
    if (libFiscal().nfce)
        return;
    try {
        Ecf().ProgramaAliquota(aliquota, "T");
    } catch (const std::exception&) {
    }
}

QString Status_Impressora()
{
    TLibFiscal& lib = libFiscal();
    // NFC-e answers the message stored at activation.
    if (lib.nfce)
        return lib.mensagemStatus;
    try {
        QString estado = libAcbrEcf().atualizaEstado();
        // On the non-fiscal model, a state requiring a Z reduction triggers one automatically, and
        // the state is read again.
        if (!lib.ecfReal && estado == Texto_Estado_Ecf(EstadoEcf::estRequerZ)) {
            Ecf().ReducaoZ(std::nullopt);
            estado = libAcbrEcf().atualizaEstado();
        }
        return estado;
    } catch (const std::exception& e) {
        // An error's text is returned as the status itself.
        return QString::fromUtf8(e.what());
    }
}

QString Info_Impressora(const QString& nomeInformado)
{
    TLibFiscal& lib = libFiscal();
    // Names are matched without case or surrounding spaces, so " NroCupom" works.
    const QString nome = nomeInformado.trimmed().toLower();
    if (lib.nfce) {
        if (nome == "nroserie" || nome == "nroseriemfd") return "nfce-serie-000";
        if (nome == "nroecf" || nome == "nroloja") return "1";
        if (nome == "nromodelo") return "nfce";
        if (nome == "nroversao") return "nfc-e3.10";
        if (nome == "nroitem") return QString::number(lib.contadorItens);
        if (nome == "data") return relogio().agora().date().toString("dd/MM/yyyy");
        if (nome == "hora") return relogio().agora().time().toString("hh:mm:ss");
        if (nome == "formaspagamento") return "00^";
        // NFC-e answers fixed values; an unknown name gives "0".
        return "0";
    }
    try {
        ComponenteEcf& ecf = Ecf();
        if (nome == "nrocupom" || nome == "nrocoo") return ecf.NumCupom();
        if (nome == "nroccf" || nome == "nrocvc") return ecf.NumCCF();
        if (nome == "subtotal") return Valor_Com_Virgula(ecf.Subtotal());
        if (nome == "nroecf") return ecf.NumECF();
        if (nome == "nroloja") return ecf.NumLoja();
        if (nome == "nroserie") return ecf.NumSerie();
        if (nome == "nroseriemfd") return ecf.NumSerieMFD();
        if (nome == "nromodelo")
            return ecf.modelo() == ModeloEcf::ecfNaoFiscal ? QStringLiteral("ecfnaofiscal") : ecf.SubModeloECF();
        if (nome == "nroversao") return ecf.NumVersao();
        if (nome == "nroitem")
            return QString::number(lib.ecfReal ? ecf.NumUltItem() : lib.contadorItens);
        if (nome == "data") return ecf.DataHora().date().toString("dd/MM/yyyy");
        if (nome == "hora") return ecf.DataHora().time().toString("hh:mm:ss");
        if (nome == "formaspagamento") {
            QString r;
            // Each payment form with a non-blank description adds "index=description^".
            for (const FormaPagamentoEcf& f : ecf.FormasPagamento(true))
                if (!f.descricao.trimmed().isEmpty())
                    r += f.indice + "=" + f.descricao + "^";
            return r;
        }
    } catch (const std::exception&) {
    }
    // An unknown name or any device error gives an empty string.
    return QString();
}

void Abrir_Gaveta()
{
    // Only in ECF mode; NFC-e and the spooler open no drawer.
    if (!Modo_Ecf())
        return;
    try {
        Ecf().AbreGaveta();
    } catch (const std::exception&) {
    }
}

namespace {

// Eats what the operator typed or clicked while the device was busy.
class DescartaEntrada : public QObject {
public:
    // Returning true swallows keyboard, mouse and wheel input; every other event passes on.
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress: case QEvent::KeyRelease: case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: case QEvent::MouseMove: case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

void Travar_Teclado(bool travar)
{
    // Only the Daruma call receives the flag. The draining below runs whether locking or
    // unlocking.
    eTravarTeclado_Daruma(travar);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    DescartaEntrada filtro;
    // Events are processed for up to 50 ms while the filter drops queued input. The filter lives
    // on the stack and is removed before it goes out of scope.
    app->installEventFilter(&filtro);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    app->removeEventFilter(&filtro);
}
