#pragma once
// The steps of the local upgrade and the small set of schema operations they
// are written in. Every creating operation asks the catalogue first and every
// DDL statement is committed on its own, so data statements that follow can use
// what it made.
#include <QString>
#include <QVariant>
#include <vector>

class TdtmPDV;

class ContextoPasso {
public:
    explicit ContextoPasso(TdtmPDV& pdv) : pdv(pdv) {}

    void criaTabela(const QString& tabela, const QString& colunas);
    void adicionaColuna(const QString& tabela, const QString& coluna, const QString& tipo);
    void criaIndice(const QString& indice, const QString& tabela, const QString& colunas);
    void criaGerador(const QString& gerador);
    void criaTrigger(const QString& trigger, const QString& ddl);
    // A data statement (not committed until commit()).
    void executa(const QString& sql);
    // Writes a setting of the configuration store and commits.
    void configura(const QString& chave, const QString& tipo, const QVariant& valor);
    // Commits; a failure throws so the step is reported.
    void commit();

    TdtmPDV& pdv;

private:
    void ddl(const QString& sql);
};

struct PassoPDV {
    int numero;
    void (*executa)(ContextoPasso&);
    // The last step does nothing and leaves the marker as it is.
    bool registra = true;
};

// The steps in the order they run.
const std::vector<PassoPDV>& Passos_PDV();
