#pragma once
// Tagged receipt text as the Epson and Daruma libraries take it, rendered to
// ESC/POS by our own layer. Tags understood:
//   <ce>..</ce> centre   <c>..</c> condensed   <b>..</b> bold
//   <e>..</e> expanded   <qrcode>content<lmodulo>n</lmodulo></qrcode>
//   <gui></gui> cut      <g></g> drawer pulse   <ggg></ggg> logo (skipped)
//   <sl>n</sl> n blank lines
// Tags in any case. Styles nest: the outermost close switches the style off;
// a close with nothing open is dropped. Unknown tags are printed as text.
// &lt; &gt; &amp; stand for < > & (in the QR content too). Lines end in LF.
#include "fiscal/escpos/encoder_escpos.h"

#include <QString>

// Appends the bytes of the tagged text to the encoder.
void Renderiza_Texto_Marcado(EncoderEscPos& encoder, const QString& marcado);

// Text from data made safe for a tagged stream: control characters removed
// (line breaks kept when linhas is true) and <, > and & written as entities,
// so a name like "<gui></gui>" prints as it is and cuts nothing.
QString Escapa_Texto_Marcado(const QString& texto, bool linhas = true);
