/*
 * Keeps the customer file behind the customer form. A CPF or CNPJ typed in the form is turned into
 * an SQL condition, checked against the clients table and reported to the operator. A CEP is
 * looked up to fill in city and state. The form is saved as an update or an insert. The customer
 * found by the last number check is remembered in codigoCliente_, and salvar() uses it only while
 * the box still holds that number. A successful save leaves the code in codigoResultado_.
 */
#include "util/cadastro_cliente.h"

#include "base/datas.h"
#include "base/dialogos.h"
#include "base/documentos.h"
#include "base/relogio.h"
#include "base/textos.h"
#include "data/consulta.h"
#include "data/dtm_nfe.h"
#include "data/dtm_receber.h"
#include "data/sql_texto.h"
#include "util/tger_uteis.h"

namespace {

// Eleven or fourteen times the same digit: check digits that fit, yet no real number.
bool Digito_Repetido(const QString& digitos)
{
    // The size test runs first, so front() is read only when there are 11 or 14 digits.
    return (digitos.size() == 11 || digitos.size() == 14) && digitos.count(digitos.front()) == digitos.size();
}

void Avisa(const QString& texto) { Dialogos().Confirma(texto, QStringLiteral("Mensagem"), 3); }

// Trims and cuts to the column width, then upper-cases, e.g. " rua a " with 60 gives "RUA A".
QString Corta(const QString& texto, int tamanho) { return texto.trimmed().left(tamanho).toUpper(); }

}  // namespace

QString Condicao_Cpf_Cnpj(const QString& cpfCnpj, QString* aviso)
{
    const QString digitos = Apenas_Digitos(cpfCnpj);
    QString texto;
    // Both fallbacks are always-false conditions, so a blank, repeated, invalid or wrong-length
    // number matches no client.
    QString condicao = digitos.isEmpty() ? QStringLiteral("1=3") : QStringLiteral("1=2");
    if (Digito_Repetido(digitos)) {
        texto = QStringLiteral("CPF ou CPNj inválido.");
    } else if (digitos.size() == 11) {
        // A valid number is matched in its masked form in the cpf or cnpj column.
        if (Valida_Cpf_Cnpj(digitos, QStringLiteral("F"), false))
            condicao = QStringLiteral("cpf=") + Aspas(Mascara(digitos, QStringLiteral("CPF")));
        else
            texto = QStringLiteral("CPF inválido.");
    } else if (digitos.size() == 14) {
        if (Valida_Cpf_Cnpj(digitos, QStringLiteral("J"), false))
            condicao = QStringLiteral("cnpj=") + Aspas(Mascara(digitos, QStringLiteral("CNPJ")));
        else
            texto = QStringLiteral("CNPJ inválido.");
    }
    if (aviso)
        *aviso = texto;
    return condicao;
}

CadastroCliente::CadastroCliente(TdtmReceber& receber, TdtmNFE* nfe, Tger_uteis& uteis)
    : receber_(receber), nfe_(nfe), uteis_(uteis)
{
}

bool CadastroCliente::Testa_Cpf_Cnpj(FichaCliente& ficha, bool preencher)
{
    QString aviso;
    const QString condicao = Condicao_Cpf_Cnpj(ficha.cpfCnpj, &aviso);
    if (!aviso.isEmpty())
        Avisa(aviso);
    nomeTravado_ = false;
    fb::Consulta q(receber_.ibtReceber);
    q.SQL = {QStringLiteral("Select * from clientes where ") + condicao};
    q.abre();
    // No match, including any invalid number whose condition is always false, counts as a free
    // number and clears the remembered customer.
    if (q.eof()) {
        codigoCliente_ = 0;
        return true;
    }
    // Filling is optional; when it happens nomeTravado_ is set, while the customer code is
    // recorded either way.
    if (preencher) {
        nomeTravado_ = true;
        ficha.nome = q.campo(QStringLiteral("Nome")).asString();
        ficha.endereco = q.campo(QStringLiteral("endereco")).asString();
        ficha.cidade = q.campo(QStringLiteral("cidade")).asString();
        ficha.uf = q.campo(QStringLiteral("uf")).asString();
        ficha.cep = q.campo(QStringLiteral("cep")).asString();
        ficha.fone = q.campo(QStringLiteral("fone1")).asString();
        ficha.celular = q.campo(QStringLiteral("celular")).asString();
    }
    codigoCliente_ = q.campo(QStringLiteral("codigo")).asInteger();
    Avisa(QStringLiteral("Cliente já cadastrado."));
    return false;
}

bool CadastroCliente::testa_campos_digitados(const FichaCliente& ficha)
{
    // Clears the list of missing fields, adds one entry per problem, and lets the final TESTAR
    // call decide the result.
    uteis_.MensagemObrigatorio(QStringLiteral("LIMPAR"));
    const QString digitos = Apenas_Digitos(ficha.cpfCnpj);
    if (Digito_Repetido(digitos) || (digitos.size() != 11 && digitos.size() != 14))
        uteis_.MensagemObrigatorio(QStringLiteral("MONTAR"), QStringLiteral("CPF / CNPJ inválido"));
    else if (digitos.size() == 11 && !Valida_Cpf_Cnpj(digitos, QStringLiteral("F"), false))
        uteis_.MensagemObrigatorio(QStringLiteral("MONTAR"), QStringLiteral("CPF inválido"));
    else if (digitos.size() == 14 && !Valida_Cpf_Cnpj(digitos, QStringLiteral("J"), false))
        uteis_.MensagemObrigatorio(QStringLiteral("MONTAR"), QStringLiteral("CNPJ inválido"));
    if (ficha.nome.trimmed().isEmpty())
        uteis_.MensagemObrigatorio(QStringLiteral("MONTAR"), QStringLiteral("Nome do cliente"));
    return uteis_.MensagemObrigatorio(QStringLiteral("TESTAR"),
                                      QStringLiteral("Campos obrigatórios devem ser informados:"));
}

bool CadastroCliente::Busca_Cep(FichaCliente& ficha)
{
    // Without the NFE module no CEP look-up is possible, so the form keeps its city and state.
    if (!nfe_)
        return false;
    nfe_->dtmConectBanco(true);
    const QString cep = Mascara(ficha.cep, QStringLiteral("CEP"));
    fb::Consulta q(nfe_->ibtNFE);
    // Tries the full masked CEP first, then only its first six characters; the first row found
    // wins.
    for (const QString& condicao : {QStringLiteral("Cep_10=") + Aspas(cep), QStringLiteral("Cep_6=") + Aspas(cep.left(6))}) {
        q.fecha();
        q.SQL = {QStringLiteral("Select Nom_cid, uf_cid from Cep where ") + condicao};
        q.abre();
        if (!q.eof()) {
            ficha.cidade = q.campo(QStringLiteral("Nom_cid")).asString();
            ficha.uf = q.campo(QStringLiteral("uf_cid")).asString();
            return true;
        }
    }
    return false;
}

qint64 CadastroCliente::codigoDoDocumento(const QString& condicao)
{
    fb::Consulta q(receber_.ibtReceber);
    q.SQL = {QStringLiteral("Select codigo from clientes where ") + condicao};
    q.abre();
    // Zero means no client matches, which also happens for any invalid number.
    return q.eof() ? 0 : q.campo(0).asInteger();
}

bool CadastroCliente::salvar(const FichaCliente& ficha)
{
    // The code found when the box was left may belong to a number typed
    // before: a customer is updated only while the box still holds its number.
    if (codigoCliente_ > 0 && codigoDoDocumento(Condicao_Cpf_Cnpj(ficha.cpfCnpj)) == codigoCliente_)
        return atualiza(codigoCliente_, ficha);
    codigoCliente_ = 0;
    FichaCliente conferida = ficha;
    // Testa_Cpf_Cnpj is given a copy only because it takes a non-const record; with filling off
    // the copy stays unchanged. It returns false when the number is already on file, so a
    // duplicate number is never inserted.
    if (!testa_campos_digitados(ficha) || !Testa_Cpf_Cnpj(conferida, false))
        return false;
    return inclui(ficha);
}

bool CadastroCliente::atualiza(qint64 codigo, const FichaCliente& ficha)
{
    fb::Consulta q(receber_.ibtReceber);
    // An update also sets Ativo to 'A'; the name and document number are not changed.
    q.SQL = {QStringLiteral("Update clientes set Ativo='A', endereco=") + Aspas(Corta(ficha.endereco, 60)) +
                 QStringLiteral(", cidade=") + Aspas(Corta(ficha.cidade, 49)) + QStringLiteral(", uf=") +
                 Aspas(Corta(ficha.uf, 2)) + QStringLiteral(", cep=") + Aspas(Mascara(ficha.cep, QStringLiteral("CEP"))) +
                 QStringLiteral(", fone1=") + Aspas(Corta(ficha.fone, 20)) + QStringLiteral(", celular=") +
                 Aspas(Corta(ficha.celular, 20)),
             QStringLiteral("where codigo=") + Inteiro_Sql(codigo)};
    q.executa();
    // codigoResultado_ is set only after the commit succeeds, so a failed save leaves the earlier
    // result.
    if (!receber_.dtmReceberCommit())
        return false;
    codigoResultado_ = QString::number(codigo);
    return true;
}

bool CadastroCliente::inclui(const FichaCliente& ficha)
{
    const QString digitos = Apenas_Digitos(ficha.cpfCnpj);
    const bool pessoaFisica = digitos.size() == 11;
    // The new code comes from the database generator before the insert.
    const qint64 codigo = receber_.BuscaGerador(QStringLiteral("GERA_CODIGO_CLIENTE"));
    const QString zero = QStringLiteral("0");
    // Column names and values come from one list of pairs, so the two lists built below always
    // stay in the same order.
    const QList<std::pair<const char*, QString>> colunas{
        {"codigo", Inteiro_Sql(codigo)},
        {"nome", Aspas(Corta(ficha.nome, 59))},
        {"endereco", Aspas(Corta(ficha.endereco, 60))},
        {"cidade", Aspas(Corta(ficha.cidade, 49))},
        {"uf", Aspas(Corta(ficha.uf, 2))},
        {"cod_cidade", zero},
        {"cep", Aspas(Mascara(ficha.cep, QStringLiteral("CEP")))},
        {"cod_ven", zero},
        {"cnpj", Aspas(digitos.size() == 14 ? Mascara(digitos, QStringLiteral("CNPJ")) : QString())},
        {"cpf", Aspas(pessoaFisica ? Mascara(digitos, QStringLiteral("CPF")) : QString())},
        {"tipocli", Aspas(pessoaFisica ? QStringLiteral("F") : QStringLiteral("J"))},
        {"fone1", Aspas(ficha.fone.trimmed().left(20))},
        {"celular", Aspas(ficha.celular.trimmed().left(20))},
        {"credito", QStringLiteral("1")},
        {"data_cad", Aspas(Formata_Data(QStringLiteral("MM/DD/AAAA"), relogio().hoje()))},
        {"limite", zero}, {"renda", zero}, {"renda_c", zero}, {"cod_cid_emp", zero},
        {"categoria", QStringLiteral("1")},
        {"dia_cli", zero}, {"mes_cli", zero}, {"dia_con", zero}, {"mes_con", zero}, {"desconto", zero},
        {"salario", zero},
        {"imprime", Aspas(QStringLiteral("F"))},
        {"Ativo", Aspas(QStringLiteral("A"))},
        {"cod_pais", QStringLiteral("1058")},
        {"nome_pais", Aspas(QStringLiteral("BRASIL"))}};
    QStringList nomes, valores;
    for (const auto& [nome, valor] : colunas) {
        nomes << QLatin1String(nome);
        valores << valor;
    }
    fb::Consulta q(receber_.ibtReceber);
    q.SQL = {QStringLiteral("Insert into clientes (") + nomes.join(QStringLiteral(", ")) + QStringLiteral(")"),
             QStringLiteral("values (") + valores.join(QStringLiteral(", ")) + QStringLiteral(")")};
    q.executa();
    if (!receber_.dtmReceberCommit())
        return false;
    codigoResultado_ = QString::number(codigo);
    return true;
}
