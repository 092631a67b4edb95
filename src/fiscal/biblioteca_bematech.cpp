/*
 * Implements the Bematech library calls by encoding ESC/POS into one shared encoder, then sending
 * its bytes at the end of each call. The text, QR code, cut, width and raw calls all go through
 * envia, which empties the encoder whether or not a port is open. Status instead reads the port
 * directly.
 */
#include "fiscal/biblioteca_bematech.h"

#include "fiscal/escpos/porta_impressora.h"
#include "fiscal/escpos/perfil_impressora.h"

#include <algorithm>

namespace {

constexpr int k_pronta = 24;
constexpr int k_poucoPapel = 5;
constexpr int k_semPapel = 32;
constexpr int k_semResposta = 0;

// ESC - n: ESC/POS underline, which the encoder has no call for.
QByteArray sublinhado(bool ligado) { return QByteArray("\x1b\x2d", 2) + char(ligado ? 1 : 0); }

CorrecaoQr correcaoQr(int n)
{
    // Out-of-range levels are clamped, so 7 gives H and -1 gives L; 1 falls to the default, M.
    switch (std::clamp(n, 0, 3)) {
    case 0: return CorrecaoQr::L;
    case 2: return CorrecaoQr::Q;
    case 3: return CorrecaoQr::H;
    default: return CorrecaoQr::M;
    }
}

}  // namespace

BibliotecaBematech::BibliotecaBematech() : encoder_(Perfil_Bematech()) {}

BibliotecaBematech::~BibliotecaBematech() = default;

bool BibliotecaBematech::portaAberta() const { return porta_ && porta_->aberta(); }

int BibliotecaBematech::envia()
{
    // The encoder is emptied first, so with no open port the bytes are dropped instead of going
    // out ahead of the next call's.
    const QByteArray bytes = encoder_.tira();
    if (!portaAberta())
        return 0;
    return porta_->escreve(bytes) ? 1 : 0;
}

int BibliotecaBematech::ConfiguraModeloImpressora(int modelo)
{
    modelo_ = modelo;
    return 1;
}

int BibliotecaBematech::IniciaPorta(const QString& porta)
{
    // Closing first means a failed open leaves no port, and portaAberta() is then false.
    FechaPorta();
    porta_ = Abre_Porta_Impressora(porta);
    return porta_ ? 1 : 0;
}

int BibliotecaBematech::FechaPorta()
{
    if (porta_)
        porta_->fecha();
    porta_.reset();
    return 1;
}

int BibliotecaBematech::ComandoTX(const QByteArray& comando)
{
    encoder_.bruto(comando);
    return envia();
}

int BibliotecaBematech::AjustaLarguraPapel(int milimetros)
{
    encoder_.larguraPapel(milimetros);
    return envia();
}

int BibliotecaBematech::FormataTX(const QString& texto, int tipoLetra, int /*italico*/, int sublinha,
                                  int expandido, int enfatizado)
{
    // The driver resets the printer after every text, which drops the code
    // page: each text selects CP850 again.
    encoder_.paginaCodigo();
    // Each mode switched on before the text is switched off again after it, in reverse order, so
    // no mode carries over to the next call.
    if (tipoLetra == 1)
        encoder_.condensado(true);
    if (sublinha == 1)
        encoder_.bruto(sublinhado(true));
    if (expandido == 1)
        encoder_.expandido(true);
    if (enfatizado == 1)
        encoder_.negrito(true);
    encoder_.texto(texto);
    if (enfatizado == 1)
        encoder_.negrito(false);
    if (expandido == 1)
        encoder_.expandido(false);
    if (sublinha == 1)
        encoder_.bruto(sublinhado(false));
    if (tipoLetra == 1)
        encoder_.condensado(false);
    return envia();
}

int BibliotecaBematech::ImprimeCodigoQRCODE(int correcao, int modulo, int, int, int, const QString& texto)
{
    encoder_.qrCode(texto, modulo, correcaoQr(correcao));
    // Content the encoder refused (empty, too long) prints nothing: a failure.
    if (encoder_.bytes().isEmpty())
        return 0;
    return envia();
}

int BibliotecaBematech::AcionaGuilhotina(int modo)
{
    encoder_.corte(modo == 1);
    return envia();
}

int BibliotecaBematech::Le_Status()
{
    if (!portaAberta())
        return k_semResposta;
    const StatusPorta s = porta_->status();
    if (!s.respondeu)
        return k_semResposta;
    // Out of paper is tested before online and cover, so a printer that answers offline and out of
    // paper gives 32, not 0.
    if (s.semPapel)
        return k_semPapel;
    if (!s.online || s.tampaAberta)
        return k_semResposta;
    return s.poucoPapel ? k_poucoPapel : k_pronta;
}
