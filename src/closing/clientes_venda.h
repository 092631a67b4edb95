#pragma once
// The customer of a sale as the payment screen finds it: the record in the
// receivables database, look-ups by loyalty card and by CPF/CNPJ, and the
// credit check of an amount on account with its release password.
#include <QString>
#include <optional>

class TdtmPDV;
class TdtmReceber;

struct DadosCliente {
    qint64 codigo = 0;
    QString cpfCnpj;     // CNPJ for a company ("J"), else the CPF
    QString nome;
    QString endereco;    // street and number
    QString cidade;      // "city / UF" when the state is known
    bool ativo = true;
    qint64 cartaoFidelidade = 0;
};

// The customer `codigo` of the receivables database, or nullopt.
std::optional<DadosCliente> Le_Cliente(TdtmReceber& receber, qint64 codigo);

// The customer code of a loyalty card number, or 0.
qint64 Cliente_Por_Cartao(TdtmReceber& receber, qint64 cartao);

// The condition that finds a typed CPF or CNPJ: "1=2" for a length other
// than 11 or 14 digits or one digit repeated, else the masked document.
QString Filtro_Documento(const QString& digitado);
// The customer code of a typed CPF or CNPJ, or 0.
qint64 Cliente_Por_Documento(TdtmReceber& receber, const QString& digitado);

// What the credit class decides.
enum class DecisaoCredito { Recusado, PedeSenha, Aceito };
DecisaoCredito Decide_Credito(const QString& cre_vd_lib, const QString& cre_vd_blo, bool senhaOuLimite);

// May the customer buy `valor` on account? Shows the class's notices and asks
// the release password when the class says so.
bool Verifica_credito_cliente(TdtmReceber& receber, TdtmPDV& pdv, qint64 codigo, double valor);
