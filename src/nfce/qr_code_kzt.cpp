/*
 * Draws NFC-e QR codes with libqrencode, or leaves the file to the Daruma framework.
 * Imagem_Qr_Code encodes the UTF-8 bytes at error level M and copies the modules into a monochrome
 * bitmap with a quiet zone. Gerar_qr_code_KZT saves that bitmap as BMP.
 */
#include "nfce/qr_code_kzt.h"

#include "base/caminhos.h"
#include "fiscal/framework_daruma.h"

#include <QColor>

#include <qrencode.h>

#include <algorithm>

namespace {

constexpr int k_lado = 100;
constexpr int k_zonaLivre = 4;  // blank modules around the symbol, as readers expect
constexpr int k_escala = 2;

}  // namespace

QImage Imagem_Qr_Code(const QString& conteudo)
{
    const QByteArray dados = conteudo.toUtf8();
    if (dados.isEmpty())
        return {};
    // Version 0 lets the library pick the smallest version that fits.
    QRcode* qr = QRcode_encodeData(static_cast<int>(dados.size()),
                                   reinterpret_cast<const unsigned char*>(dados.constData()), 0, QR_ECLEVEL_M);
    if (!qr)
        return {};
    // A 33-module symbol needs 41 pixels, so the 100 minimum holds and the image is 200 x 200; a
    // 97-module symbol needs 105, giving 210 x 210.
    const int lado = std::max(k_lado, qr->width + 2 * k_zonaLivre);
    QImage modulos(lado, lado, QImage::Format_Mono);
    modulos.setColor(0, QColor(Qt::white).rgb());
    modulos.setColor(1, QColor(Qt::black).rgb());
    modulos.fill(0);
    for (int y = 0; y < qr->width; ++y)
        for (int x = 0; x < qr->width; ++x)
            if (qr->data[y * qr->width + x] & 1)
                modulos.setPixel(x + k_zonaLivre, y + k_zonaLivre, 1);
    QRcode_free(qr);
    // Stretched without smoothing: every module stays a sharp square.
    return modulos.scaled(lado * k_escala, lado * k_escala, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

bool Gerar_qr_code_KZT(const QString& tipo, const QString& arquivo, const QString& conteudo)
{
    if (tipo.trimmed().compare(QLatin1String("DARUMA"), Qt::CaseInsensitive) == 0)
        return eGerarQrCodeArquivo_DUAL_DarumaFramework(arquivo, conteudo) == 1;
    const QImage imagem = Imagem_Qr_Code(conteudo);
    if (imagem.isNull() || arquivo.trimmed().isEmpty())
        return false;
    return imagem.save(Caminho_Local(arquivo), "BMP");
}
