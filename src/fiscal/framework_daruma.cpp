/*
 * Stands in for the Daruma framework's calls, using the program's own ESC/POS layer. A single
 * process-wide Framework keeps a case-insensitive key/value store, used by the reg* and eDefinir
 * calls. It also holds the printer port opened from the DUAL\PortaComunicacao value. Each printing
 * or status call goes through portaAberta(), which reuses the open port while that value is
 * unchanged and reopens it otherwise; eFecharSerial and eBuscarPortaVelocidade drop it. Results
 * follow the framework's codes: 1 success, 0 no communication, negative for errors.
 */
#include "fiscal/framework_daruma.h"

#include "base/caminhos.h"
#include "fiscal/escpos/encoder_escpos.h"
#include "fiscal/escpos/perfil_impressora.h"
#include "fiscal/escpos/porta_impressora.h"
#include "fiscal/escpos/texto_marcado.h"

#include <QColor>
#include <QHash>
#include <QImage>

#include <qrencode.h>

#include <memory>

namespace {

constexpr int k_sucesso = 1;
constexpr int k_semComunicacao = 0;
constexpr int k_erroGenerico = -27;
constexpr int k_offline = -50;
constexpr int k_semPapel = -51;
// Blank modules around the QR picture, as readers expect.
constexpr int k_margemQr = 4;

const QString k_chavePorta = QStringLiteral("DUAL\\PortaComunicacao");

struct Framework {
    QHash<QString, QString> valores;
    std::unique_ptr<PortaImpressora> porta;
    QString nomePorta;  // the setting the open port was made from
};

Framework& framework()
{
    static Framework f;
    return f;
}

// Keys are compared as the framework's registry does: without regard to case.
QString chave(const QString& c) { return c.trimmed().toUpper(); }

void fechaPorta()
{
    Framework& f = framework();
    if (f.porta)
        f.porta->fecha();
    f.porta.reset();
    f.nomePorta.clear();
}

// The port of the current setting, opened; nullptr when it does not open.
PortaImpressora* portaAberta()
{
    Framework& f = framework();
    const QString nome = regLerValor_Daruma(k_chavePorta);
    // A changed setting, such as regAlterarValor_Daruma on the port key, makes the next call close
    // the old port and open the new one.
    if (f.porta && f.porta->aberta() && f.nomePorta == nome)
        return f.porta.get();
    fechaPorta();
    f.porta = Abre_Porta_Impressora(nome);
    if (!f.porta)
        return nullptr;
    f.nomePorta = nome;
    return f.porta.get();
}

int codigoStatus(const StatusPorta& s)
{
    // The order sets precedence: a printer out of paper reports k_semPapel even when it is also
    // offline.
    if (!s.respondeu)
        return k_semComunicacao;
    if (s.semPapel)
        return k_semPapel;
    if (!s.online || s.tampaAberta)
        return k_offline;
    return k_sucesso;
}

}  // namespace

int eDefinirProduto_Daruma(const QString& produto)
{
    framework().valores.insert(chave(QStringLiteral("START\\Produto")), produto);
    return k_sucesso;
}

int regAlterarValor_Daruma(const QString& c, const QString& valor)
{
    framework().valores.insert(chave(c), valor);
    return k_sucesso;
}

QString regLerValor_Daruma(const QString& c) { return framework().valores.value(chave(c)); }

int eBuscarPortaVelocidade_DUAL_DarumaFramework()
{
    // Closing first forces a fresh open and a real status query, even when a port is already held.
    fechaPorta();
    PortaImpressora* porta = portaAberta();
    if (!porta)
        return k_semComunicacao;
    const int r = codigoStatus(porta->status());
    // A printer that does not answer leaves no port held.
    if (r == k_semComunicacao)
        fechaPorta();
    return r;
}

int iImprimirTexto_DUAL_DarumaFramework(const QString& textoMarcado, int tamanho)
{
    PortaImpressora* porta = portaAberta();
    if (!porta)
        return k_semComunicacao;
    // A size above 0 prints only that many characters of the text.
    EncoderEscPos texto(Perfil_Daruma());
    // The text is cut before rendering, so tags inside the kept part still apply.
    Renderiza_Texto_Marcado(texto, tamanho > 0 ? textoMarcado.left(tamanho) : textoMarcado);
    if (texto.bytes().isEmpty())
        return k_sucesso;
    // Each text selects CP850 itself: the printer may have been reset since.
    EncoderEscPos saida(Perfil_Daruma());
    // The rendered bytes follow the code page command in the same buffer, so both go out in one
    // write.
    saida.paginaCodigo().bruto(texto.bytes());
    return porta->escreve(saida.bytes()) ? k_sucesso : k_semComunicacao;
}

int eGerarQrCodeArquivo_DUAL_DarumaFramework(const QString& arquivo, const QString& conteudo)
{
    const QByteArray dados = conteudo.toUtf8();
    if (dados.isEmpty() || arquivo.trimmed().isEmpty())
        return k_erroGenerico;
    // Version 0 lets the library choose the smallest symbol that fits at error level M. A failure
    // to encode returns k_erroGenerico.
    QRcode* qr = QRcode_encodeData(static_cast<int>(dados.size()),
                                   reinterpret_cast<const unsigned char*>(dados.constData()), 0, QR_ECLEVEL_M);
    if (!qr)
        return k_erroGenerico;
    // One module is one pixel.
    const int lado = qr->width + 2 * k_margemQr;
    QImage imagem(lado, lado, QImage::Format_Mono);
    imagem.setColor(0, QColor(Qt::white).rgb());
    imagem.setColor(1, QColor(Qt::black).rgb());
    imagem.fill(0);
    // Bit 0 of each module byte marks a dark module. Example: a 21-module symbol gives a 29-pixel
    // square, drawn from (4,4).
    for (int y = 0; y < qr->width; ++y)
        for (int x = 0; x < qr->width; ++x)
            if (qr->data[y * qr->width + x] & 1)
                imagem.setPixel(x + k_margemQr, y + k_margemQr, 1);
    QRcode_free(qr);
    // The file name goes through Caminho_Local; a failed save returns k_erroGenerico.
    return imagem.save(Caminho_Local(arquivo), "BMP") ? k_sucesso : k_erroGenerico;
}

int rStatusImpressora_DUAL_DarumaFramework()
{
    PortaImpressora* porta = portaAberta();
    return porta ? codigoStatus(porta->status()) : k_semComunicacao;
}

int rConsultaStatusImpressora_DUAL_DarumaFramework(const QString& indice, const QString& /*tipo*/,
                                                   QString& resposta)
{
    resposta.clear();
    // Only the paper query ("4") is used by the program.
    if (indice.trimmed() != QLatin1String("4"))
        return k_erroGenerico;
    PortaImpressora* porta = portaAberta();
    if (!porta)
        return k_semComunicacao;
    const StatusPorta s = porta->status();
    if (!s.respondeu)
        return k_semComunicacao;
    // "1" means out of paper; "0" means anything else, low paper included.
    resposta = s.semPapel ? QStringLiteral("1") : QStringLiteral("0");
    return k_sucesso;
}

int eTravarTeclado_Daruma(bool) { return k_sucesso; }

int eFecharSerial_Daruma()
{
    fechaPorta();
    return k_sucesso;
}
