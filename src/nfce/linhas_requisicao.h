#pragma once
// The lines of a request to the emitter: section headers "[nome]" and value
// lines "<indent><key padded to 15> = <value>". The text goes to the file in
// CP1252 with CRLF line ends. The same lines can be read back as
// (section, name, value) rows for the emitter's tables.
#include <QByteArray>
#include <QString>
#include <vector>

struct LinhaTabelaNfce {
    QString secao;  // the last header before the line, without brackets
    QString nome;
    QString valor;
};

class LinhasRequisicao {
public:
    // "[nome]" at indent 0, or at `recuo` inside an item block.
    void secao(const QString& nome, int recuo = 0);
    // A value line; an empty key writes the indent and the value alone. CR and
    // LF are taken out of the value, so a value never breaks its line.
    void valor(int recuo, const QString& chave, const QString& valor);
    void linhaVazia();
    // Appends the other writer's lines (item blocks written apart).
    void acrescenta(const LinhasRequisicao& outras);

    QString texto() const;      // lines joined with CRLF, each ended by CRLF
    QByteArray bytes() const;   // the same in CP1252
    std::vector<LinhaTabelaNfce> linhasTabela() const;

private:
    struct Linha {
        bool ehSecao = false;
        int recuo = 0;
        QString chave;
        QString valor;
    };
    std::vector<Linha> linhas_;
};
