#pragma once
// The quick registration of a store customer, without the screen: the
// CPF/CNPJ check against the customer list, the required fields, the postal
// code look-up and the saving into `clientes` of the receivables database.
#include <QString>

class TdtmNFE;
class TdtmReceber;
class Tger_uteis;

// What the form's boxes hold.
struct FichaCliente {
    QString cpfCnpj;
    QString nome;
    QString endereco;
    QString cep;
    QString cidade;
    QString uf;
    QString fone;
    QString celular;
};

class CadastroCliente {
public:
    // `nfe` may be null: the postal code look-up then finds nothing.
    CadastroCliente(TdtmReceber& receber, TdtmNFE* nfe, Tger_uteis& uteis);

    // Looks the CPF/CNPJ of the form up in the customer list. An invalid
    // number is told and finds nobody. A customer found is told ("Cliente já
    // cadastrado.") and fails the check; with `preencher` the form takes its
    // data and the name is locked. Remembers the code found (0 for none).
    bool Testa_Cpf_Cnpj(FichaCliente& ficha, bool preencher);

    // The required fields (a valid CPF or CNPJ and the name); the missing ones
    // are shown together and fail the check.
    bool testa_campos_digitados(const FichaCliente& ficha);

    // City and state of the postal code: by the masked code, else by its first
    // six characters. True when found (the form took them).
    bool Busca_Cep(FichaCliente& ficha);

    // Updates the customer found by the last check, while the form still
    // holds its CPF/CNPJ (address, city, state, postal code and phones only);
    // otherwise inserts a new customer when the checks pass. Commits. True
    // when saved.
    bool salvar(const FichaCliente& ficha);

    // Code of the customer found by the last check (0 for none).
    qint64 codigoCliente() const { return codigoCliente_; }
    // Code saved, "0" until a save.
    const QString& codigoResultado() const { return codigoResultado_; }
    // True while the form shows a customer already on file.
    bool nomeTravado() const { return nomeTravado_; }

private:
    qint64 codigoDoDocumento(const QString& condicao);
    bool atualiza(qint64 codigo, const FichaCliente& ficha);
    bool inclui(const FichaCliente& ficha);

    TdtmReceber& receber_;
    TdtmNFE* nfe_;
    Tger_uteis& uteis_;
    qint64 codigoCliente_ = 0;
    QString codigoResultado_ = QStringLiteral("0");
    bool nomeTravado_ = false;
};

// The search condition of a CPF/CNPJ typed in any form: "1=3" without digits,
// "cpf=" or "cnpj=" and the masked number quoted for a valid one, "1=2"
// otherwise. `aviso` gets the notice an invalid number deserves ("" for none).
QString Condicao_Cpf_Cnpj(const QString& cpfCnpj, QString* aviso = nullptr);
