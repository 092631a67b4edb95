/*
 * Drives the checkout scale over a TSerialPort. AtivaBalcanca turns configuration values into line
 * settings and opens the device; Ler_Peso_Balcanca sends an ENQ when the model needs one, polls
 * the input until a complete reply or the time-out, and parses the weight by reply kind in KZT
 * mode or by family in ACBR mode. Le_Configuracao_Balanca reads the settings and Balanca_Checkout
 * hands out one shared instance. A scale that is not active reads 0.
 */
#include "checkout/balanca_checkout.h"

#include "base/relogio.h"
#include "data/config_geral.h"
#include "fiscal/escpos/porta_impressora.h"

namespace {

constexpr int k_passoEsperaMs = 20;

// The leading "0" makes a text with no digits give 0 instead of a failed conversion; e.g. "8 bits"
// gives "08", which is 8.
int Numero_Dos_Digitos(const QString& texto)
{
    QString d = QStringLiteral("0");
    for (const QChar c : texto)
        if (c.isDigit())
            d += c;
    return d.toInt();
}

}  // namespace

TParityType Paridade_Da_Configuracao(int posicao)
{
    // Position 1 is odd and 2 is even, not the order of TParityType; 0 and any unknown position
    // mean no parity.
    switch (posicao) {
    case 1: return pcOdd;
    case 2: return pcEven;
    case 3: return pcMark;
    case 4: return pcSpace;
    default: return pcNone;
    }
}

TBaudRate Velocidade_Da_Configuracao(const QString& texto, bool* valida)
{
    bool numero = false;
    const int bps = texto.trimmed().toInt(&numero);
    // E.g. "19200" gives br19200; "abc" or a rate outside the list gives br9600 with *valida
    // false.
    const std::optional<TBaudRate> taxa = numero ? BaudRate_De_Bps(bps) : std::nullopt;
    if (valida)
        *valida = taxa.has_value();
    return taxa.value_or(br9600);
}

QString Dispositivo_Da_Balanca(const QString& porta)
{
    const QString t = porta.trimmed();
    // An absolute path is used as it is; otherwise only serial, device and USB port kinds yield a
    // path, and any other kind gives an empty one, which activation rejects.
    if (t.startsWith(QLatin1Char('/')))
        return t;
    const EnderecoPorta e = Interpreta_Porta(t);
    return e.tipo == TipoPorta::Serial || e.tipo == TipoPorta::Dispositivo || e.tipo == TipoPorta::Usb ? e.caminho
                                                                                                       : QString();
}

bool TGer_balanca_checkout::AtivaBalcanca(int modelo, int handShake, int paridade, int stopBits,
                                          const QString& dataBits, const QString& baud, const QString& porta,
                                          const QString& modo)
{
    // Anything other than "KZT" in any case selects ACBR.
    modo_ = modo.trimmed().compare(QLatin1String("KZT"), Qt::CaseInsensitive) == 0 ? QStringLiteral("KZT")
                                                                                    : QStringLiteral("ACBR");
    erro_.clear();
    // With the port closed, the setters below only store their values and Open applies them all to
    // the new device.
    DesativaBalcanca();
    // A model without a reply kind or family reads nothing, whatever an
    // earlier activation chose.
    tipoResposta_ = modo_ == QLatin1String("KZT") ? Tipo_Resposta_Balanca(modelo) : QString();
    familia_ = modo_ == QLatin1String("KZT") ? FamiliaBalanca::Nenhuma : Familia_Da_Balanca(modelo);
    if (modo_ == QLatin1String("ACBR") && familia_ == FamiliaBalanca::Nenhuma) {
        erro_ = QStringLiteral("Modelo de balança não informado.");
        return false;
    }

    const QString dispositivo = Dispositivo_Da_Balanca(porta);
    if (dispositivo.isEmpty()) {
        erro_ = QStringLiteral("Porta da balança inválida: ") + porta;
        return false;
    }
    bool velocidadeValida = false;
    serial_.setDevicePath(dispositivo);
    serial_.setBaudRate(Velocidade_Da_Configuracao(baud, &velocidadeValida));
    const int bits = Numero_Dos_Digitos(dataBits);
    // Only 5 to 8 data bits are accepted, since Linux has no 4-bit setting.
    if (!velocidadeValida || bits < 5 || bits > 8) {
        erro_ = QStringLiteral("Velocidade ou bits de dados da balança inválidos: ") + baud + QStringLiteral(" / ") +
                dataBits;
        return false;
    }
    // Maps 5 to db5 through 8 to db8, which sit one to four places after db4.
    serial_.setDataBits(static_cast<TDataBits>(bits - 4));
    serial_.setParityType(Paridade_Da_Configuracao(paridade));
    // Setting 1 means one and a half stop bits, 2 means two, anything else one.
    serial_.setStopBits(stopBits == 1 ? sbOnePtFive : stopBits == 2 ? sbTwo : sbOne);
    // Settings 0 to 3 follow the order of TFlowControl: none, XON/XOFF, RTS/CTS, DSR/DTR.
    serial_.setFlowControl(handShake >= 0 && handShake <= 3 ? static_cast<TFlowControl>(handShake) : fcNone);
    if (!serial_.Open()) {
        erro_ = serial_.LastError();
        return false;
    }
    // Drops bytes that were waiting in the device before activation.
    serial_.DiscardInput();
    return true;
}

double TGer_balanca_checkout::Ler_Peso_Balcanca(int timeoutMs)
{
    if (!serial_.Active())
        return 0;
    double peso = 0;
    if (modo_ == QLatin1String("KZT")) {
        peso = Ler_Peso_KZT(timeoutMs);
    } else {
        if (Pede_Com_Enq(familia_))
            libTimerBalSendData();
        peso = Peso_Resposta_Familia(familia_, libTimerBalGetBarra(timeoutMs));
    }
    // A negative parsed weight is reported as 0.
    return peso > 0 ? peso : 0;
}

void TGer_balanca_checkout::DesativaBalcanca() { serial_.Close(); }

double TGer_balanca_checkout::Ler_Peso_KZT(int timeoutMs)
{
    if (tipoResposta_.isEmpty())
        return 0;
    if (Pede_Com_Enq(tipoResposta_))
        libTimerBalSendData();
    return Peso_Resposta_Direta(tipoResposta_, libTimerBalGetBarra(timeoutMs));
}

void TGer_balanca_checkout::libTimerBalSendData()
{
    // An answer to an earlier request that came too late is not this one.
    serial_.DiscardInput();
    serial_.Send(QByteArray(1, ENQ_BALANCA));
}

QByteArray TGer_balanca_checkout::libTimerBalGetBarra(int timeoutMs)
{
    QByteArray recebido;
    // A negative time-out is taken as 0, which still allows one poll before the limit is reached.
    const qint64 limite = relogio().monotonicoMs() + qMax(0, timeoutMs);
    for (;;) {
        // Replies split across polls build up in recebido until Resposta_Completa_Balanca accepts
        // them.
        if (serial_.InputCount() > 0)
            recebido += serial_.Receive();
        if (Resposta_Completa_Balanca(recebido) || relogio().monotonicoMs() >= limite)
            break;
        esperador().espera(k_passoEsperaMs);
    }
    // Bytes that arrive after a complete reply are dropped so the next read starts empty.
    serial_.DiscardInput();
    return recebido;
}

ConfiguracaoBalanca Le_Configuracao_Balanca(TdtmPDV& pdv)
{
    auto valor = [&](const char* chave, const char* tipo) {
        return Busca_Valor_Referencia(pdv, QString::fromLatin1(chave), QString::fromLatin1(tipo));
    };
    ConfiguracaoBalanca c;
    c.ativa = valor("edtBal_Checkout_atv", "B").toBool();
    c.modo = valor("cmbModelo_Ler", "S").toString();
    c.modelo = valor("cmbBalanca", "I").toInt();
    c.porta = valor("cmbPortaSerial", "S").toString();
    c.velocidade = valor("cmbBaudRate", "S").toString();
    c.dataBits = valor("cmbDataBits", "S").toString();
    c.paridade = valor("cmbParity", "I").toInt();
    c.stopBits = valor("cmbStopBits", "I").toInt();
    c.handShake = valor("cmbHandShaking", "I").toInt();
    // A time-out of 0 would never wait for the scale's answer.
    const int timeout = valor("cmbTimeout", "I").toInt();
    // E.g. a stored 0 or a negative value becomes a 2000 ms time-out.
    c.timeoutMs = timeout > 0 ? timeout : 2000;
    const int intervalo = valor("cmbIntervalo", "I").toInt();
    // An interval below 1 ms becomes 1000 ms.
    c.intervaloMs = intervalo >= 1 ? intervalo : 1000;
    return c;
}

TGer_balanca_checkout& Balanca_Checkout()
{
    // Every caller shares this one instance, and with it one serial port.
    static TGer_balanca_checkout balanca;
    return balanca;
}
