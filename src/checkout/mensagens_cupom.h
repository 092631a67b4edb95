#pragma once
// The free texts that go on a closed sale: the coupon message ("CF"), the
// additional receipt ("C_ADC") and the copy of the coupon ("COPIA_CF"),
// built from the message settings, the customer, the payment screen and the
// sale, with the template fields written "^name^". Pure: the caller gathers
// everything into a ContextoMensagens first.
#include "checkout/item_venda.h"

#include <QString>
#include <vector>

// The message settings, read once when the till screen opens
// ("tem_Cartao_Fidelidade" is read again by the caller before each build).
struct ConfigMensagens {
    QString chkTipoMensCF;     // "padrao" = standard coupon message
    QString MemoCF;            // configured message, sale with instalments
    QString MemoCFVista;       // configured message, sale without instalments
    QString chkTipoMensCAdc;   // "padrao", "configurada" or "nao_emite_adc"
    QString memoCupomADC;
    QString memoRodape;        // footer of every message
    bool chkPrintCopiaCupom = false;
    bool tem_Cartao_Fidelidade = false;
};

// The customer record chosen by the closing flow (pes_cod <= 0: none).
struct ClienteMensagem {
    qint64 pes_cod = 0;
    QString pes_nom;
    QString pes_fan;
    QString pes_tipo;          // "J" company, otherwise person
    QString pes_cnpj;
    QString pes_cpf;
    QString pes_ie;
    QString pes_end;
    QString pes_bai;
    QString pes_cid;
    QString pes_uf;
    QString pes_cep;
    QString pes_fon1;
    QString pes_cel1;
    double pes_lim_cre = 0;
    double pes_saldo_total = 0;
};

struct PagamentoMensagem {
    QString nome_merkal;
    double valor = 0;
};

// What the payment screen holds.
struct TelaPagamentoMensagem {
    QString edtCliente;
    QString edtCpfCnpj;
    QString edtEndereco;
    QString edtCidade;
    double total = 0;
    std::vector<PagamentoMensagem> pagamentos;
    double troco = 0;
};

// Set by the closing flow before the messages are built.
struct EstadoMensagem {
    QString numero_coo;
    QString data_cupom;
    double valor_total = 0;
    double valor_prazo = 0;
};

// How the item description is printed ("ecfPrintDescricao").
enum class ModoDescricao { Nome, Apelido };

struct ContextoMensagens {
    ConfigMensagens config;
    ClienteMensagem cliente;
    TelaPagamentoMensagem tela;
    EstadoMensagem estado;
    QString operador_caixa = QStringLiteral("Operador:");
    std::vector<ItemVenda> itens;
    ModoDescricao modo_descricao = ModoDescricao::Apelido;
};

// Computed from the customer and the sale at each build.
struct SaldosMensagem {
    double saldo_devedor = 0;
    double saldo_mais_venda = 0;
};
SaldosMensagem Calcula_Saldos(const ContextoMensagens& ctx);

// The text with every "^name^" replaced by its value; the name is compared in
// lower case, an unknown one adds nothing, and a last "^" that is not closed
// takes the rest of the text as the name.
QString Expande_Modelo(const QString& texto, const ContextoMensagens& ctx, const SaldosMensagem& saldos);

// "CF", "C_ADC" or "COPIA_CF" (any case); any other kind gives "".
QString Trata_Mensagem_do_ECF(const ContextoMensagens& ctx, const QString& tipo, bool aPrazo);

// The code and the description an item is printed with: the barcode, or the
// product code when there is none; the name or the short name by the mode.
QString Codigo_Impresso(const ItemVenda& item);
QString Descricao_Impressa(const ItemVenda& item, ModoDescricao modo);

// The payment screen's document masked as CPF (up to 11 digits) or CNPJ.
QString Documento_Mascarado(const QString& documento);
