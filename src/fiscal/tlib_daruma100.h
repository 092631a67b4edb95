#pragma once
// TLibDaruma100: the Epson receipt printer (TM-T20/T88 family), which takes
// text with formatting tags. The vendor library's calls are our own small
// layer (BibliotecaEpson in biblioteca_epson.h) that renders the tags to
// ESC/POS on a printer port; this class keeps the driver's behaviour.
#include <QString>
#include <memory>

class BibliotecaEpson;

class TLibDaruma100 {
public:
    TLibDaruma100();
    ~TLibDaruma100();

    bool InitComm(const QString& porta, const QString& tipo);   // kind "NFCE" only
    void EndComm(const QString& tipo);
    // Styles "N", "n", "qrc", "gui", "gav" ("gav" sends the drawer pulse).
    // Returns the sent flag; text from data is escaped before it is tagged.
    int ComandoTX_Epson(const QString& estilo, const QString& texto, const QString& alinhamento);
    int AbreRelatorioGerencial_NFC_e();                 // 0 done, 1 failed
    int RelatorioGerencial_NFC_e(const QString& texto); // always 0
    int FechaRelatorioGerencial_NFC_e();                // 0
    bool Fim_de_Papel_TEF();                            // true = out of paper
    bool ImpressoraEstaAtiva_TEF(const QString& porta); // true when the status was 24

    QString porta() const { return porta_; }
    bool relatorioAberto() const { return relatorioAberto_; }
    // The last result of writing to the printer (1 = written).
    int ultimoEnvio() const;
    BibliotecaEpson& biblioteca() { return *biblioteca_; }

private:
    QString porta_;
    bool relatorioAberto_ = false;
    QString buffer_;
    int enviado_ = 0;
    std::unique_ptr<BibliotecaEpson> biblioteca_;
};

extern int Resultado_Epson;

TLibDaruma100& LibDaruma100();
