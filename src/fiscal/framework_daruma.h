#pragma once
// The Daruma printers' framework calls, as the device layer and the NFC-e
// printing use them, written as our own layer over a printer port and the
// ESC/POS encoder (tagged text rendered by texto_marcado.h). Values set with
// regAlterarValor_Daruma live in memory for the run.
// Return codes: 1 success; 0 no communication; -27 generic error;
// -50 printer offline; -51 out of paper; -52 initialising.
#include <QString>

int eDefinirProduto_Daruma(const QString& produto);
int regAlterarValor_Daruma(const QString& chave, const QString& valor);
QString regLerValor_Daruma(const QString& chave);
// Opens the port named by "DUAL\PortaComunicacao" and asks the printer's
// status: 1 when it is ready.
int eBuscarPortaVelocidade_DUAL_DarumaFramework();
// Prints tagged text (tags of texto_marcado.h); 1 when written.
int iImprimirTexto_DUAL_DarumaFramework(const QString& textoMarcado, int tamanho);
// Writes a QR picture (BMP) of the content to the file.
int eGerarQrCodeArquivo_DUAL_DarumaFramework(const QString& arquivo, const QString& conteudo);
// Printer status: 1 ready, else one of the codes above.
int rStatusImpressora_DUAL_DarumaFramework();
// Status query by number; "4" answers "1" when the paper is out.
int rConsultaStatusImpressora_DUAL_DarumaFramework(const QString& indice, const QString& tipo,
                                                   QString& resposta);
// Keyboard lock of the framework: on Linux nothing to lock at the device.
int eTravarTeclado_Daruma(bool travar);
int eFecharSerial_Daruma();
