#pragma once
// TLibmp40fi300: the Bematech receipt printer (MP-4000/MP-4200 family) for
// NFC-e receipts and card reports. The vendor library's calls are our own
// small layer over a printer port and the ESC/POS encoder (BibliotecaBematech
// in biblioteca_bematech.h); this class keeps the driver's behaviour.
#include <QString>
#include <memory>

class BibliotecaBematech;

class TLibmp40fi300 {
public:
    TLibmp40fi300();
    ~TLibmp40fi300();

    // Kind "NFCE" only: stores the upper-cased port, selects the model and
    // opens the port; true when the port opened.
    bool InitComm(const QString& porta, const QString& tipo);
    void EndComm(const QString& tipo);
    // Styles "N", "n", "qrc", "gui", "gav"; alignment "C" centres. Returns
    // the library's last result (1 = done). A failure shows the error box
    // once per print job (until the port is opened again).
    int ComandoTX_bema(const QString& estilo, const QString& texto, const QString& alinhamento);
    int AbreRelatorioGerencial_NFC_e(const QString& porta);   // 0 done, 1 failed
    int RelatorioGerencial_NFC_e(const QString& texto);       // 0 done, 1 a block failed
    int FechaRelatorioGerencial_NFC_e();                       // 0 done
    bool Fim_de_Papel_TEF();                                   // true = out of paper

    QString porta() const { return porta_; }
    bool relatorioAberto() const { return relatorioAberto_; }
    BibliotecaBematech& biblioteca() { return *biblioteca_; }

private:
    QString porta_;
    bool relatorioAberto_ = false;
    bool erroMostrado_ = false;
    std::unique_ptr<BibliotecaBematech> biblioteca_;
};

// The last value the Bematech library returned (1 = success).
extern int Resultado_Bematech;

// The instance created at start and kept for the run.
TLibmp40fi300& LibMp40fi300();
