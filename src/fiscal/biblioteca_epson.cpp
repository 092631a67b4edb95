/*
 * Implements the Epson tagged-text calls by building each call's bytes in a fresh ESC/POS encoder.
 * The bytes are written through escreve, which also records the result that ultimaEscrita()
 * reports.
 */
#include "fiscal/biblioteca_epson.h"

#include "fiscal/escpos/encoder_escpos.h"
#include "fiscal/escpos/perfil_impressora.h"
#include "fiscal/escpos/porta_impressora.h"
#include "fiscal/escpos/texto_marcado.h"

namespace {

constexpr int k_pronta = 24;
constexpr int k_semPapel = 32;
constexpr int k_semResposta = 0;

}  // namespace

BibliotecaEpson::BibliotecaEpson() = default;

BibliotecaEpson::~BibliotecaEpson() = default;

bool BibliotecaEpson::portaAberta() const { return porta_ && porta_->aberta(); }

int BibliotecaEpson::IniciaPorta(const QString& porta)
{
    FechaPorta();
    porta_ = Abre_Porta_Impressora(porta);
    return porta_ ? 1 : 0;
}

int BibliotecaEpson::FechaPorta()
{
    if (porta_)
        porta_->fecha();
    porta_.reset();
    return 1;
}

int BibliotecaEpson::escreve(const QByteArray& bytes)
{
    if (!portaAberta())
        return ultimaEscrita_ = 0;
    // An empty write returns 1 without touching ultimaEscrita_, which keeps the previous write's
    // result.
    if (bytes.isEmpty())
        return 1;
    return ultimaEscrita_ = porta_->escreve(bytes) ? 1 : 0;
}

int BibliotecaEpson::ImprimeTextoTag(const QString& textoMarcado)
{
    ultimoTexto_ = textoMarcado;
    EncoderEscPos texto(Perfil_Epson());
    Renderiza_Texto_Marcado(texto, textoMarcado);
    // Rendering into a separate encoder first shows whether the text produced any bytes, before
    // the code page is put in front.
    if (texto.bytes().isEmpty())
        return escreve({});
    // Each text selects CP850 itself: the printer may have been reset since.
    EncoderEscPos saida(Perfil_Epson());
    saida.paginaCodigo().bruto(texto.bytes());
    return escreve(saida.bytes());
}

int BibliotecaEpson::Gaveta()
{
    EncoderEscPos encoder(Perfil_Epson());
    return escreve(encoder.gaveta().bytes());
}

int BibliotecaEpson::Le_Status()
{
    if (!portaAberta())
        return k_semResposta;
    const StatusPorta s = porta_->status();
    if (!s.respondeu)
        return k_semResposta;
    if (s.semPapel)
        return k_semPapel;
    // Out of paper is tested before the online state, so it is reported even when the printer is
    // offline.
    return s.online && !s.tampaAberta ? k_pronta : k_semResposta;
}
