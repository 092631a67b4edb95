#pragma once
// An INI file read and written the way Windows' TIniFile does it, for the
// files the program shares with the rest of the suite (Config_PDV.ini, the
// simulated fiscal printer's AcbrECF001.ini, exchange files).
//
// - The file is CP1252 text with CRLF lines (LF alone is read too); it is
//   always written with CRLF.
// - Section and key names match without regard to case; blanks around names
//   and values are dropped; a value enclosed in a pair of double or single
//   quotes loses them when read, as Windows does. Anything else in the value
//   (backslashes, ';', '=') is kept as-is.
// - Every line the program does not change (comments, blank lines, keys it
//   does not know, lines before the first section) is written back byte for
//   byte; a changed key keeps its place; a new key goes after the last key
//   of its section; a new section goes to the end.
// - Changes stay in memory until salva(), which writes a temporary file in
//   the same folder and renames it over the file, creating the folder when
//   missing, so a crash never leaves half a file.
// - When a section name appears twice, reading looks through both in order.
#include <QString>
#include <QStringList>
#include <vector>

class ArquivoIni {
public:
    // The path goes through Caminho_Local; the file is read when it exists.
    explicit ArquivoIni(const QString& caminho);

    // The mapped Linux path of the file.
    const QString& caminho() const { return caminho_; }
    // Reads the file again, dropping unsaved changes; false when it does not exist or cannot be read.
    bool recarrega();
    // Writes the file; false when the folder, the temporary file or the rename fails.
    bool salva();
    // True when there are changes not yet written.
    bool alterado() const { return alterado_; }

    QString le(const QString& secao, const QString& chave, const QString& padrao = QString()) const;
    // TIniFile.ReadInteger: decimal, "0x"/"$" hexadecimal, else the default.
    int leInteiro(const QString& secao, const QString& chave, int padrao = 0) const;
    // TIniFile.ReadBool: an integer value other than 0 is true; not an integer gives the default.
    bool leBool(const QString& secao, const QString& chave, bool padrao = false) const;

    // Line breaks in the value become blanks (a value is one line).
    void grava(const QString& secao, const QString& chave, const QString& valor);
    void gravaInteiro(const QString& secao, const QString& chave, int valor);
    // Writes "1" or "0".
    void gravaBool(const QString& secao, const QString& chave, bool valor);

    bool existeSecao(const QString& secao) const;
    bool existeChave(const QString& secao, const QString& chave) const;
    // Key names of the section in file order (each once, as first written).
    QStringList chaves(const QString& secao) const;
    // Section names in file order (each once, as first written).
    QStringList secoes() const;

    void apagaChave(const QString& secao, const QString& chave);
    // Removes the section with everything under it (comments included).
    void apagaSecao(const QString& secao);
    // Keeps the section's header line (each one, when it appears twice) and
    // drops every line under it, keys and comments alike.
    void esvaziaSecao(const QString& secao);

private:
    enum class Tipo { Outra, Secao, Chave };
    struct Linha {
        Tipo tipo = Tipo::Outra;
        QString texto;  // the line as read (or as written by grava)
        QString nome;   // section or key name, trimmed
        QString valor;  // key value, trimmed (quotes kept)
    };

    void interpreta(const QString& conteudo);
    // Index of the first key line with that name under a section with that name, or -1.
    qsizetype achaChave(const QString& secao, const QString& chave) const;
    // Index just past the last line of the section that starts at `inicio`.
    qsizetype fimDaSecao(qsizetype inicio) const;

    QString caminho_;
    std::vector<Linha> linhas_;
    bool alterado_ = false;
};
