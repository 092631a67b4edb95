#pragma once
// Readable text of an ESC/POS byte stream, for tests and the demo: printed
// text as lines (CP850 decoded) and marks in brackets for what is not text.
// Always shown, each on a line of its own:
//   [CORTE] [CORTE PARCIAL] [GAVETA] [QR:content] [QR-IMAGEM NxN] (a raster
//   QR code, N its modules) [IMAGEM WxH] (dots) [STATUS n]
// and, inline, unknown commands as [ESC xx ..] / [GS xx ..] / [xx] with their
// hex bytes. With `estilos`, also inline: [INICIA] [PAGINA n] [CENTRO]
// [ESQUERDA] [DIREITA] [NEGRITO] [/NEGRITO] [CONDENSADO] [/CONDENSADO]
// [EXPANDIDO] [/EXPANDIDO] [ESPACAMENTO n] [LARGURA n] [QR MODULO n]
// [QR CORRECAO L|M|Q|H].
#include <QByteArray>
#include <QString>

QString Decodifica_EscPos(const QByteArray& bytes, bool estilos = false);
