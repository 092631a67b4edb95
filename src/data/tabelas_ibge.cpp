/*
 * Holds the IBGE states, cities and countries, read from text files on first use, and answers code
 * look-ups. The state list is fixed in code, while the loaders fill vectors kept in the one
 * TabelasIBGE returned by Tabelas_IBGE(). BuscaCidade_IBGE loads both files, looks the name up in
 * memory, then falls back to the CEP table through the module's second query.
 */
#include "data/tabelas_ibge.h"

#include "base/arquivos.h"
#include "base/caminhos.h"
#include "base/dialogos.h"
#include "base/textos.h"
#include "data/dtm_nfe.h"
#include "data/importacao_nfe.h"
#include "data/sql_texto.h"

#include <algorithm>

const std::array<UnidadeFederativa, 27>& Unidades_Federativas()
{
    static const std::array<UnidadeFederativa, 27> ufs{{
        {11, "RO"}, {12, "AC"}, {13, "AM"}, {14, "RR"}, {15, "PA"}, {16, "AP"}, {17, "TO"},
        {21, "MA"}, {22, "PI"}, {23, "CE"}, {24, "RN"}, {25, "PB"}, {26, "PE"}, {27, "AL"},
        {28, "SE"}, {29, "BA"}, {31, "MG"}, {32, "ES"}, {33, "RJ"}, {35, "SP"}, {41, "PR"},
        {42, "SC"}, {43, "RS"}, {50, "MS"}, {51, "MT"}, {52, "GO"}, {53, "DF"},
    }};
    return ufs;
}

QString BuscaEstado(int codigo, const QString& uf)
{
    const QString letras = uf.trimmed().toUpper();
    for (const UnidadeFederativa& u : Unidades_Federativas()) {
        // The sign of codigo picks the direction: BuscaEstado(35, "") gives "SP", and
        // BuscaEstado(0, " sp") gives "35".
        if (codigo > 0 && u.codigo == codigo)
            return QLatin1String(u.uf);
        if (codigo <= 0 && letras == QLatin1String(u.uf))
            return QString::number(u.codigo);
    }
    return codigo > 0 ? QString() : QStringLiteral("0");
}

namespace {

bool Inteiro_Positivo(const QString& texto, int& valor)
{
    bool ok = false;
    // Zero, negative or non-numeric text fails: "0" and "x" are rejected, while " 35" gives 35.
    valor = texto.trimmed().toInt(&ok);
    return ok && valor > 0;
}

QString Nome_Filtrado(const QString& nome) { return Filtra_Texto(nome.trimmed().toUpper()); }

}  // namespace

void TabelasIBGE::CreateFileEstadoCidade()
{
    // A load counts as done only when the state list is non-empty, so a file with no usable line
    // is read again on the next call.
    if (estadosCarregados())
        return;
    const QString arquivo = Pasta_Das_Tabelas(QStringLiteral("Tabela_Cidades_IBGE.txt")) + QStringLiteral("Tabela_Cidades_IBGE.txt");
    if (!Existe_Arquivo(arquivo)) {
        Dialogos().Mensagem(QStringLiteral("Tabela de cidades não localizada"));
        return;
    }
    ArquivoDeLinhas leitor(arquivo);
    QString linha;
    int invalidas = 0;
    while (leitor.proxima(linha)) {
        if (linha.trimmed().isEmpty())
            continue;
        const QStringList campos = linha.split(QLatin1Char(';'));
        int estado = 0, cidade = 0;
        // A line is invalid when it has fewer than four ";" fields, or a state or city code that
        // is not a positive integer.
        if (campos.size() < 4 || !Inteiro_Positivo(campos[0], estado) || !Inteiro_Positivo(campos[2], cidade)) {
            ++invalidas;
            continue;
        }
        const QString uf = BuscaEstado(estado, QString());
        cidades_.push_back({estado, Nome_Filtrado(campos[3]), cidade, uf});
        // A state is added on its first valid city line only, so its name comes from that line and
        // later lines cannot change it.
        const bool novo = std::none_of(estados_.begin(), estados_.end(),
                                       [&](const EstadoIBGE& e) { return e.Estado == estado; });
        if (novo)
            estados_.push_back({estado, campos[1].trimmed(), uf});
    }
    // Stable sorts keep file order among equal keys, so two cities with one name in different
    // states stay in the order read.
    std::stable_sort(estados_.begin(), estados_.end(),
                     [](const EstadoIBGE& a, const EstadoIBGE& b) { return a.Estado < b.Estado; });
    std::stable_sort(cidades_.begin(), cidades_.end(),
                     [](const CidadeIBGE& a, const CidadeIBGE& b) { return a.Cidade < b.Cidade; });
    linhasInvalidas_ += invalidas;
    if (invalidas > 0)
        Dialogos().Mensagem(Aviso_Linhas_Invalidas(QStringLiteral("Tabela_Cidades_IBGE.txt"), invalidas));
}

void TabelasIBGE::CreateFilePais()
{
    if (paisesCarregados())
        return;
    const QString arquivo = Pasta_Das_Tabelas(QStringLiteral("tabela_de_paises.txt")) + QStringLiteral("tabela_de_paises.txt");
    if (!Existe_Arquivo(arquivo)) {
        Dialogos().Mensagem(QStringLiteral("Tabela de paises não localizada"));
        return;
    }
    ArquivoDeLinhas leitor(arquivo);
    QString linha;
    while (leitor.proxima(linha)) {
        // A line without a tab gets an empty name from value(1). Lines whose first field gives no
        // positive code are skipped without being counted, unlike in the city file.
        const QStringList campos = linha.split(QLatin1Char('\t'));
        bool ok = false;
        const int codigo = Apenas_Digitos(campos[0]).toInt(&ok);
        if (!ok || codigo <= 0)
            continue;
        paises_.push_back({codigo, Nome_Filtrado(campos.value(1))});
    }
    std::stable_sort(paises_.begin(), paises_.end(),
                     [](const PaisIBGE& a, const PaisIBGE& b) { return a.nome_pais < b.nome_pais; });
}

QString TabelasIBGE::BuscaCidade_IBGE(TdtmNFE& dtm, const QString& cidade, const QString& uf, const QString& cep)
{
    CreateFileEstadoCidade();
    CreateFilePais();
    const QString nome = cidade.trimmed().toUpper();
    const QString letras = uf.trimmed().toUpper();
    // Unknown letters give state 0, which no loaded city carries because the loader keeps only
    // positive codes. The result is then "0" on both paths.
    const int estado = BuscaEstado(0, letras).toInt();

    auto codigoDe = [&](const QString& nomeCidade) -> int {
        for (const CidadeIBGE& c : cidades_)
            if (c.Estado == estado && c.Cidade == nomeCidade)
                return c.cod_ibge;
        return 0;
    };
    if (const int codigo = codigoDe(nome))
        return QString::number(codigo);

    int codigo = 0;
    if (dtm.SelectFile(QStringLiteral("2"), QStringLiteral("CEP"),
                       QStringLiteral("cep_10=%1 and uf_cid=%2").arg(Aspas(cep), Aspas(letras)))) {
        // Rows are read until one city name matches the table; the first match wins and the
        // remaining rows are left unread.
        for (fb::Consulta& q = dtm.qrySelect2; !q.eof() && codigo == 0; q.proximo())
            codigo = codigoDe(q.campo(QStringLiteral("Nom_Cid")).asString().trimmed().toUpper());
    }
    // Closed even when SelectFile fails, so the shared query is not left open for its next user.
    dtm.qrySelect2.fecha();
    return QString::number(codigo);
}

TabelasIBGE& Tabelas_IBGE()
{
    static TabelasIBGE tabelas;
    return tabelas;
}
