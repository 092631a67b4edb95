#pragma once
// The frame of a non-fiscal receipt on a spooler printer: header (logo and
// the header lines of the state file, the receipt number, "Comprovante * Não
// Fiscal *"), column titles, footer and the cancel. Lines go as groups of
// four texts (position, text, mark, alignment) through the extra-document
// printing.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

// One group: position, text, line mark ("+", "=", "L"), alignment ("E", "D", "C").
QStringList Grupo(int posicao, const QString& texto, const QString& marca, const QString& alinhamento);
bool Imprime_Grupos(const QStringList& grupos);
void Fonte_Recibo(int tamanho, bool negrito);

// Opens the document on the layer's printer and prints the header; the
// receipt number grows by one and is returned (0 when the printer is missing).
int Abre_Recibo_Nao_Fiscal(std::optional<QDate> data = std::nullopt, std::optional<QTime> hora = std::nullopt);
void Titulos_Recibo_Venda();
void Rodape_Recibo_Nao_Fiscal();
bool Fecha_Recibo_Nao_Fiscal();
// Blank line, " Cupom cancelado", the footer, then the document is dropped.
void Cancela_Recibo_Nao_Fiscal();
