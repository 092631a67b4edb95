#pragma once
// The discount club of the till without its screen: the customer of the
// current sale (CPF/CNPJ, name, points, balance), the voucher, the club list
// the manager returned, and the operations that talk to the manager — the
// customer lookup, the discount consultation at closing, the final report of
// a recorded sale and the cancellation of a purchase. Every message goes
// through Dialogos(); a file error is shown and never thrown at the caller.
#include "checkout/clube_desconto.h"
#include "checkout/troca_clube.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TdtmMerkal;
class TdtmPDV;
class VendaPdv;

struct ConfiguracaoClube {
    QString pasta;      // exchange folder, as a local path
    int numero = 0;     // "edtPdvCresceVendas"
    QString pastaLocal; // the till's copies and pending final reports
};

// The store settings "pathCresceVendas1" + "pathCresceVendas2" (with a
// trailing backslash, mapped to this machine) and the local setting
// "edtPdvCresceVendas"; the till's folder is "CresceVendas" in the program folder.
ConfiguracaoClube Configuracao_Clube(TdtmPDV& pdv, TdtmMerkal& merkal);

class ClubeCresceVendas {
public:
    // `configuracao` is read at every request (the settings may change).
    explicit ClubeCresceVendas(std::function<ConfiguracaoClube()> configuracao);

    EsperasClube& esperas() { return esperas_; }

    // The dialog's fields.
    QString edtCpf_cnpj;
    QString edtCliente;
    QString edtPontos = QStringLiteral("0");
    QString edtsaldo = QStringLiteral("0");
    bool consultado = false;
    double vale = 0;         // voucher the club offers
    bool valeUsado = false;  // set by the closing
    std::vector<LinhaClube> tblItens;

    // Sends a request; with `espera` waits for the answer, reads the customer
    // and the club list from it and tells the operator what went wrong.
    bool enviar_file_txt(const QString& texto, bool espera);

    // The customer lookup by the CPF/CNPJ field ("Consulta cadastro."); the
    // field is masked as CPF or CNPJ and the consulted flag set on success.
    bool consultaCadastro();
    // A customer chosen elsewhere: its document and name, not yet consulted.
    void defineCliente(const QString& cpfCnpj, const QString& nome);

    // Reset for a new sale.
    void ZeraCresceVendas();

    // At closing: empties the club list and, for a consulted customer, asks
    // the club's discounts for the sale's items and applies them.
    void consultaDescontos(VendaPdv& venda, const ExtensaoClube& extensao);

    // After the sale is recorded: the final report, sent without waiting (and
    // kept until the manager takes it).
    void enviaFinal(DadosFinalClube dados, const std::vector<ItemVenda>& itens);

    // The club's cancellation of a purchase ("<coupon>_<device>_<date>").
    bool cancelaCompra(const QString& cupom);

private:
    TrocaClube troca() const;
    void mostraErro(const TrocaClube::Envio& envio);

    std::function<ConfiguracaoClube()> configuracao_;
    EsperasClube esperas_;
};

// The club of this program, made at start-up when the store takes part and
// the till has its club number (null otherwise).
ClubeCresceVendas* Clube_Cresce_Vendas();
void Instala_Clube_Cresce_Vendas(std::unique_ptr<ClubeCresceVendas> clube);
