#pragma once
// The one door to the printer on the counter. Each routine decides by the
// mode of the last activation whether it drives the fiscal-printer component,
// prints a non-fiscal receipt on the spooler, or does nothing because the
// sale is an NFC-e. No routine throws: component errors become the result.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>
#include <vector>

bool Ativar_Impressora(const QString& porta, const QString& modelo, bool mostraDados, int decimaisPreco);
bool Seleciona_Impressora_Windows(const QString& nome);
void Desativar_Impressora();
void Programar_Forma_Pagamento(const QString& descricao);
void Programar_Aliquota(double aliquota);
QString Status_Impressora();
QString Info_Impressora(const QString& nome);

bool Abrir_Cupom(std::optional<QDate> data = std::nullopt, std::optional<QTime> hora = std::nullopt);
bool Vender_Item(const QString& codigo, const QString& descricao, const QString& complemento,
                 const QString& unidade, bool legenda, double desconto, double valorUnitario,
                 double quantidade, double aliquota, const QString& situacaoTributaria);

struct PagamentoCupom {
    QString nome;     // the device's payment name
    double valor = 0;
    QString marca;    // "Sim", "Nao" or "TEF"
    QString indice;   // the device's payment index
};

struct FechamentoCupom {
    int numeroRodape = 0;
    QString mensagem;            // the coupon message
    QString comprovante;         // the additional receipt
    double totalPago = 0;
    double acrescimo = 0;
    double desconto = 0;
    double impostoFederal = 0;
    double impostoEstadual = 0;
    double troco = 0;
    double subtotal = 0;
    QString copia;               // the coupon copy
    QString listaDescontos;      // lines "description^quantity^value"
    QString documentoConsumidor;
    QString nomeConsumidor;
    QString cidadeConsumidor;
    std::vector<PagamentoCupom> pagamentos;
};

// Coupon number (fiscal printer), receipt number (spooler) or -1000 (NFC-e).
int Fechar_Cupom(const FechamentoCupom& dados);
bool Cancelar_Cupom();
bool Cancelar_Item(const QString& numeroItem);
bool Relatorio_Fiscal(const QString& comando, const QString& argumentos = QString());
// Linked receipt ("sim") or management report; throws ErroEcf on a fiscal
// printer's refusal, so that the caller can fall back. Elsewhere the receipt
// goes to the NFC-e printer or the spooler: false when it did not print.
bool Imprimir_Comprovante(const QString& coo, const QString& indicePagamento, const QString& texto,
                          const QString& vinculado, double valor);
void Abrir_Gaveta();
// A cash withdrawal ("sangria") or supply registered on the device: 1 when
// the fiscal printer registered it (and printed its own document), 0 when
// it did not happen on the device: the printer refused, or the device is no
// fiscal printer (spooler, NFC-e), so the caller prints its own receipt.
int Sangria_Suprimento(const QString& tipo, const QString& descricao, double valor);
void Travar_Teclado(bool travar);

// Card-receipt services: 0 = done, other = failed (the two checks answer true/false).
bool Impressora_Ativa_TEF();
bool Fim_de_Papel_TEF();
int Abrir_Vinculado_TEF(const QString& indicePagamento, const QString& valor, const QString& coo);
int Abrir_Gerencial_TEF();
int Imprimir_Gerencial_TEF(const QString& texto, int tamanhoFonte = 8);
int Imprimir_Vinculado_TEF(const QString& texto);
int Fechar_Relatorio_TEF();

// The text cut at line breaks into blocks of 30 lines (3 for "TEF"), each
// without its final line break.
QStringList Blocos_De_Texto(const QString& texto, const QString& dispositivo);
