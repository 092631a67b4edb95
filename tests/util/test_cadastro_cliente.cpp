// The quick customer registration: the CPF/CNPJ checks, the postal codes and
// what saving writes, through its logic and through the form's real keys.
#include "consulta_teste.h"
#include "data/config_geral.h"
#include "teclado_modal.h"
#include "util/cadastro_cliente.h"
#include "util/tcad_cadastra_cliente.h"
#include "util/tger_uteis.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace {

// Extends the ConsultaTeste fixture with a Tger_uteis and a CadastroCliente. Both are built from
// the fixture's pdv, receber and nfe, so every test works on one customer registration.
class CadastroClienteTest : public ConsultaTeste {
protected:
    void SetUp() override
    {
        // Runs before the two members are built, since both constructors below take pdv, receber
        // and nfe.
        ConsultaTeste::SetUp();
        uteis = std::make_unique<Tger_uteis>(pdv.get(), nullptr);
        cadastro = std::make_unique<CadastroCliente>(*receber, nfe.get(), *uteis);
    }

    // Declared before cadastro, so it is destroyed after it; cadastro is given *uteis when it is
    // built.
    std::unique_ptr<Tger_uteis> uteis;
    std::unique_ptr<CadastroCliente> cadastro;
};

// A FichaCliente with only the number and the name set; every other field keeps its default.
FichaCliente Ficha(const QString& cpfCnpj, const QString& nome)
{
    FichaCliente f;
    f.cpfCnpj = cpfCnpj;
    f.nome = nome;
    return f;
}

// One SQL expression that joins address, city, state, CEP, phone, mobile and active flag with '|'.
// A test can then compare all of them as a single string read through cliente().
const char* const ENDERECO_E_FONES = "endereco || '|' || cidade || '|' || uf || '|' || cep || '|' || fone1 || '|' || "
                                     "celular || '|' || ativo";
// The columns that saving an already known customer must leave as they were.
const char* const IDENTIDADE = "nome || '|' || cpf || '|' || fantasia || '|' || tipocli";

}  // namespace

// Each number goes through both checks: the one run when the box is left, which only shows a
// notice, and the required-field check that blocks saving.
TEST_F(CadastroClienteTest, NumerosInvalidosSaoRecusadosEMostrados)
{
    // Eleven or fourteen equal digits fit their check digits and still are no number.
    const struct {
        const char* numero;
        const char* aviso;        // notice of the check when the box is left
        const char* obrigatorio;  // line of the required fields ("" for none)
    } casos[] = {
        {"111.111.111-11", "CPF ou CPNj inválido.", "CPF / CNPJ inválido"},
        {"11111111111111", "CPF ou CPNj inválido.", "CPF / CNPJ inválido"},
        {"529.982.247-26", "CPF inválido.", "CPF inválido"},
        {"11.222.333/0001-82", "CNPJ inválido.", "CNPJ inválido"},
        {"12345", "", "CPF / CNPJ inválido"},
        {"", "", "CPF / CNPJ inválido"},
        {"123.456.789-09", "", ""},
        {"11.222.333/0001-81", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        dialogos.limpa();
        FichaCliente ficha = Ficha(c.numero, "NOVO CLIENTE");
        // Testa_Cpf_Cnpj returns true for every case, invalid ones included. Its verdict shows
        // only in the notice it leaves in dialogos.
        EXPECT_TRUE(cadastro->Testa_Cpf_Cnpj(ficha, true));
        // An empty aviso means the check must show nothing at all.
        EXPECT_EQ(dialogos.textos(), QString(c.aviso).isEmpty() ? QStringList() : QStringList{c.aviso});

        dialogos.limpa();
        // testa_campos_digitados passes exactly for the cases with no required-field line.
        EXPECT_EQ(cadastro->testa_campos_digitados(ficha), QString(c.obrigatorio).isEmpty());
        if (QString(c.obrigatorio).isEmpty())
            continue;
        // A single notice lists every missing field, each one ending in CRLF.
        ASSERT_EQ(dialogos.textos().size(), 1);
        EXPECT_TRUE(dialogos.textos()[0].startsWith("Campos obrigatórios devem ser informados:"));
        EXPECT_TRUE(dialogos.textos()[0].contains(QString(c.obrigatorio) + "\r\n"));

        // Nothing of it reaches the customer list.
        EXPECT_FALSE(cadastro->salvar(ficha));
        EXPECT_EQ(clientes(), 2);
    }
}

// A new customer gets the next code, 11. Names and addresses are stored upper-cased and the CPF
// keeps its mask, with cnpj left empty and type F. The empty CEP is stored as the bare mask ".-".
TEST_F(CadastroClienteTest, ClienteNovoGravaAsColunasDoCadastro)
{
    FichaCliente ficha{"123.456.789-09",      "joão d'avila de souza", "rua das flores, 15", "", "pelotas",
                       "rs",                  "5333334444",            "53988887777"};
    ASSERT_TRUE(cadastro->salvar(ficha));
    EXPECT_EQ(cadastro->codigoResultado(), "11");
    EXPECT_EQ(cliente(11, "nome || '|' || cpf || '|' || cnpj || '|' || tipocli || '|' || endereco || '|' || cidade"
                          " || '|' || uf || '|' || cep || '|' || fone1 || '|' || celular || '|' || ativo"),
              QString("JOÃO D'AVILA DE SOUZA|123.456.789-09||F|RUA DAS FLORES, 15|PELOTAS|RS|.-|5333334444|53988887777|A"));
    // The default columns are concatenated with no separator and compared as one string.
    EXPECT_EQ(cliente(11, "cod_cidade || cod_ven || credito || limite || categoria || imprime || cod_pais || nome_pais"),
              "0010.001F1058BRASIL");
    // data_cad is the database's own current date, not the machine clock.
    EXPECT_EQ(cliente(11, "data_cad"), cliente(11, "current_date"));

    // A company: its CNPJ masked, no CPF.
    FichaCliente empresa = Ficha("11222333000181", "Mercado Central");
    ASSERT_TRUE(cadastro->salvar(empresa));
    EXPECT_EQ(cliente(12, "tipocli || '|' || cpf || '|' || cnpj"), "J||11.222.333/0001-81");
}

// Busca_Cep tries the whole code first, then its first six digits. City and state change only when
// one of the two is found, and a masked code is accepted.
TEST_F(CadastroClienteTest, CepPeloCodigoCompletoOuPelosSeisPrimeiros)
{
    const struct {
        const char* cep;
        const char* cidadeUf;
    } casos[] = {
        {"96010000", "PELOTAS/RS"},        // by Cep_10
        {"95.000-123", "CAXIAS DO SUL/RS"},  // by Cep_6
        {"11111111", "DIGITADA/XX"},       // in neither: left as typed
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cep);
        // City and state start as DIGITADA/XX, so a lookup that finds nothing leaves a visible,
        // unchanged result.
        FichaCliente ficha;
        ficha.cep = c.cep;
        ficha.cidade = "DIGITADA";
        ficha.uf = "XX";
        cadastro->Busca_Cep(ficha);
        EXPECT_EQ(ficha.cidade + "/" + ficha.uf, c.cidadeUf);
    }
}

// Leaving the number box with a known CPF fills the form and locks the name. Saving then rewrites
// only address and phones and sets the customer active again.
TEST_F(CadastroClienteTest, CpfConhecidoPreencheTravaEAtualizaSoEnderecoEFones)
{
    // Customer 1 is made inactive first, so the 'A' read back after saving shows that saving
    // reactivated it.
    Executa_Script(receber->ibtReceber, "UPDATE CLIENTES SET ATIVO = 'I' WHERE CODIGO = 1;");
    const QString identidade = cliente(1, IDENTIDADE);
    Tcad_cadastra_cliente form(pdv.get(), *receber, nfe.get());
    form.show();
    // Without an active window, the Tab below would not fire the box's leave check.
    ativaJanela(&form);
    form.edtCNPJCPF->setFocus();
    // Typed unmasked; the check matches it to customer 1 all the same.
    digita(&form, "52998224725");
    tecla(&form, Qt::Key_Tab);  // leaves the box

    EXPECT_TRUE(dialogos.textos().contains("Cliente já cadastrado."));
    EXPECT_EQ(form.edtNome->text(), "MARIA DA SILVA");
    EXPECT_TRUE(form.edtNome->isReadOnly());
    EXPECT_EQ(form.edtEndereco->text(), "RUA A 10");
    EXPECT_EQ(form.edtCelular->text(), "53999990000");

    form.edtNome->setText("OUTRO NOME");  // locked on screen; saving would ignore it anyway
    form.edtEndereco->setText("Av. Brasil 99");
    // No state is typed; the RS read back comes from this CEP, which is stored masked as
    // 95.000-000.
    form.edtCep->setText("95000000");
    form.edtCidade->setText("caxias do sul");
    form.edtfone->setText("5430301010");
    // The found customer is updated: the dialog is accepted and returns code "1". No row is added
    // and the mobile number, untouched on screen, is kept.
    form.btnSave->click();

    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.codigoResultado(), "1");
    EXPECT_EQ(cliente(1, ENDERECO_E_FONES), "AV. BRASIL 99|CAXIAS DO SUL|RS|95.000-000|5430301010|53999990000|A");
    // The name typed over the locked field never reaches the database.
    EXPECT_EQ(cliente(1, IDENTIDADE), identidade);
    EXPECT_EQ(clientes(), 2);
}

// A lookup ties the form to customer 1. A number changed afterwards, with the box never left, must
// make a new customer rather than overwrite customer 1.
TEST_F(CadastroClienteTest, NumeroTrocadoDepoisDeAchadoNaoAtualizaOClienteAntigo)
{
    const QString antes = cliente(1, ENDERECO_E_FONES);
    Tcad_cadastra_cliente form(pdv.get(), *receber, nfe.get());
    form.show();
    ativaJanela(&form);
    form.edtCNPJCPF->setFocus();
    digita(&form, "52998224725");
    tecla(&form, Qt::Key_Return);  // leaves the box: customer 1 found
    // cadastro() exposes the customer the lookup found.
    ASSERT_EQ(form.cadastro().codigoCliente(), 1);

    // Another number typed, and "Salvar" pressed without leaving the box.
    form.edtCNPJCPF->setFocus();
    // The focus stays in the box from here to the click, so no second lookup runs for the new
    // number.
    form.edtCNPJCPF->clear();
    digita(&form, "98765432100");
    form.edtEndereco->setText("RUA NOVA 1");
    form.btnSave->click();

    // Customer 1 keeps its old address; the new number, masked, and the address go to new customer
    // 11.
    EXPECT_EQ(cliente(1, ENDERECO_E_FONES), antes);
    EXPECT_EQ(form.codigoResultado(), "11");
    EXPECT_EQ(cliente(11, "cpf || '|' || endereco"), "987.654.321-00|RUA NOVA 1");
}

// The form starts from stored reference values. Enter moves to the next field and F10 closes the
// form without saving.
TEST_F(CadastroClienteTest, TeclasDoFormulario)
{
    // These three stored values give the form its starting city, state and CEP, which are checked
    // before it is shown.
    Grava_Valor_Referencia(*pdv, "EDTCABCIDADE", "S", "PELOTAS");
    Grava_Valor_Referencia(*pdv, "EDTCABUF", "S", "RS");
    Grava_Valor_Referencia(*pdv, "EDTCABCEP", "S", "96.010-000");
    Tcad_cadastra_cliente form(pdv.get(), *receber, nfe.get());
    EXPECT_EQ(form.edtCidade->text() + "/" + form.edtUf->text() + "/" + form.edtCep->text(), "PELOTAS/RS/96.010-000");
    form.show();
    ativaJanela(&form);
    form.edtCep->setFocus();
    form.edtCep->clear();
    digita(&form, "95000001");
    tecla(&form, Qt::Key_Return);  // Enter moves on, and leaving the CEP fills city and state
    EXPECT_EQ(form.focusWidget(), form.edtCidade);
    EXPECT_EQ(form.edtCidade->text(), "CAXIAS DO SUL");

    // F10 rejects the form: the result code is "0" and the customer count is unchanged.
    tecla(&form, Qt::Key_F10);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.codigoResultado(), "0");
    EXPECT_EQ(clientes(), 2);
}
