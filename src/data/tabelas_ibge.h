#pragma once
// States, cities and countries with their IBGE codes, loaded once per run
// from the files beside the program ("Tabela_Cidades_IBGE.txt",
// "tabela_de_paises.txt"), and the look-ups the invoice screens use.
#include <QString>
#include <array>
#include <vector>

class TdtmNFE;

struct UnidadeFederativa {
    int codigo;        // IBGE code of the state
    const char* uf;    // its two letters
};
// The 27 federative units, by code.
const std::array<UnidadeFederativa, 27>& Unidades_Federativas();

// With a code above 0: the letters of that state ("" for an unknown code).
// Otherwise: the IBGE code of the letters (any case) as text, "0" when unknown.
QString BuscaEstado(int codigo, const QString& uf);

struct EstadoIBGE {
    int Estado = 0;
    QString Nome;
    QString UF;
};
struct CidadeIBGE {
    int Estado = 0;
    QString Cidade;    // upper case, Filtra_Texto
    int cod_ibge = 0;
    QString uf;
};
struct PaisIBGE {
    int cod_pais = 0;
    QString nome_pais;  // upper case, Filtra_Texto
};

class TabelasIBGE {
public:
    // States and cities from "Tabela_Cidades_IBGE.txt" (fields ";": state
    // code, state name, city code, city name), when not yet loaded. Missing
    // file: "Tabela de cidades não localizada".
    void CreateFileEstadoCidade();
    // Countries from "tabela_de_paises.txt" (code, tab, name; codes not above
    // 0 skipped), when not yet loaded. Missing file: "Tabela de paises não localizada".
    void CreateFilePais();

    bool estadosCarregados() const { return !estados_.empty(); }
    bool paisesCarregados() const { return !paises_.empty(); }
    const std::vector<EstadoIBGE>& estados() const { return estados_; }      // by Estado
    const std::vector<CidadeIBGE>& cidades() const { return cidades_; }      // by Cidade
    const std::vector<PaisIBGE>& paises() const { return paises_; }          // by nome_pais
    // Lines of the files that could not be used.
    int linhasInvalidas() const { return linhasInvalidas_; }

    // The IBGE code of the city of that state, as text; when the name is not
    // in the table, the first CEP row of the postal code and state whose city
    // is in the table; "0" when none.
    QString BuscaCidade_IBGE(TdtmNFE& dtm, const QString& cidade, const QString& uf, const QString& cep);

private:
    std::vector<EstadoIBGE> estados_;
    std::vector<CidadeIBGE> cidades_;
    std::vector<PaisIBGE> paises_;
    int linhasInvalidas_ = 0;
};

// The tables of the running program (loaded on first use).
TabelasIBGE& Tabelas_IBGE();
