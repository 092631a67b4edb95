#pragma once
// A document on a spooler printer (CUPS through Qt PrintSupport), or a PDF
// file when no printer is named. Positions are printer units: 580 across the
// line (the dots of a 72 mm thermal line at 203 dpi), measured down from the
// top. Pages are recorded as the caller draws and sent only when the document
// ends, so a cancelled document prints nothing and leaves no file.
#include <QFont>
#include <QPicture>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;

// The printer of `nomes` that `nome` names (case-insensitive, trimmed): the
// one of that very name, else the first whose name contains it; empty when
// none does. A longer name listed first never hides the exact one.
QString Escolhe_Impressora(const QStringList& nomes, const QString& nome);

class DocumentoSpooler {
public:
    DocumentoSpooler();
    ~DocumentoSpooler();

    // The printers the spooler knows (errors give an empty list).
    static QStringList Impressoras();
    // The printer a setting names, chosen by Escolhe_Impressora from the
    // spooler's list. An empty name or a path ending in ".pdf" names the PDF
    // output and answers "PDF".
    static QString Localiza_Impressora(const QString& nome);
    // Where a PDF goes when the name is empty: the folder "impressos" of the
    // program folder, one file per document.
    static QString Pasta_Pdf();

    // Starts a portrait document: pen width 2, "Times New Roman" size 8,
    // position 10. False when the printer is not found.
    bool abre(const QString& nomeImpressora);
    bool aberto() const { return aberto_; }
    void fonte(int tamanho, bool negrito);
    void larguraCaneta(int largura);
    // The line routine: a new page at 5 when the position passes the page
    // height minus 25; "E" prints at the position, "C" centred on 580 (at
    // least 5), "D" ending at the position (starting at least at 5). Mark "+"
    // moves down by the font height plus 5, "L" draws a rule from 0 to 600
    // across the middle of a line of its own and moves down like "+", "="
    // stays on the line.
    void linha(int posicao, const QString& texto, const QString& marca, const QString& alinhamento);
    // Text at a point (card receipts draw line by line themselves).
    void textoEm(int x, int y, const QString& texto);
    // A picture stretched to 5..565 across and `altura` down; moves down by it.
    // One that would be cut by the page end starts a new page; a missing or
    // unreadable file draws nothing and does not move.
    void imagem(const QString& arquivo, int altura = 160);
    // Ends the page; the next one starts at position 5.
    void novaPagina();
    int posicao() const { return posicao_; }
    void setPosicao(int y) { posicao_ = y; }
    int alturaFonte() const;
    int alturaPagina() const;
    // Ends the document: the pages go to the printer or the PDF. False when
    // the printer refused it or the PDF could not be written.
    bool fecha();
    // Drops the document: nothing is printed, no file is written.
    void cancela();

    // The PDF file of the last document ended on the PDF output.
    QString arquivoPdf() const { return arquivoPdf_; }
    QString impressora() const { return impressora_; }

private:
    void comecaPagina();
    void terminaPagina();
    bool enviaPaginas(QPrinter& saida);
    void descarta();

    bool aberto_ = false;
    QString impressora_;
    QString destinoPdf_;  // a named PDF file; empty: a new file in Pasta_Pdf()
    QString arquivoPdf_;
    QFont fonte_;
    int caneta_ = 2;
    int posicao_ = 10;
    int alturaPagina_ = 0;   // in units
    double escala_ = 1.0;    // device pixels per unit
    std::unique_ptr<QPrinter> spooler_;  // the spooler printer; the PDF output is made in fecha()
    std::vector<QPicture> paginas_;
    std::unique_ptr<QPicture> pagina_;
    std::unique_ptr<QPainter> pintor_;
};
