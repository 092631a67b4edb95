/*
 * Turns a model name from the settings into a device description and, together with the port text,
 * into the mode the till runs in. Modelo_Do_Nome tries four passes in turn: exact fiscal names,
 * exact NFC-e names, then fiscal names and then NFC-e names contained in the value. It builds its
 * result with the two helpers. Modo_Do_Dispositivo then picks the mode from that result and from
 * E_Porta_Fisica.
 */
#include "fiscal/modelo_dispositivo.h"

#include "fiscal/escpos/porta_impressora.h"

namespace {

struct NomeNfce {
    const char* nome;
    const char* marca;
};
constexpr NomeNfce kNomesNfce[] = {
    {"NFC-e-Daruma", "DARUMA"},
    {"NFC-e-Bematech", "BEMATECH"},
    {"NFC-e-Epson", "EPSON"},
    {"NFC-e-Spooler", "SPOOLER"},
};

ModeloDispositivo De_Modelo_Ecf(ModeloEcf m)
{
    ModeloDispositivo r;
    r.modeloEcf = m;
    // Bematech gives 1, Daruma 4 and every other fiscal model 0; only the non-fiscal model is
    // typed "MAT", all the others "MFD".
    r.numeroModelo = m == ModeloEcf::ecfBematech ? 1 : m == ModeloEcf::ecfDaruma ? 4 : 0;
    r.tipo = m == ModeloEcf::ecfNaoFiscal ? "MAT" : "MFD";
    return r;
}

ModeloDispositivo De_Nfce(const NomeNfce& n)
{
    ModeloDispositivo r;
    r.modeloEcf = ModeloEcf::ecfNenhum;
    r.nfce = true;
    r.marcaNfce = n.marca;
    r.numeroModelo = 23;
    r.tipo = "NFC-E";
    return r;
}

} // namespace

ModeloDispositivo Modelo_Do_Nome(const QString& nome)
{
    // Index i is cast straight to ModeloEcf, so positions in Nomes_Modelos_Ecf and the enum's
    // order have to match.
    const QStringList& nomes = Nomes_Modelos_Ecf();
    const QString dado = nome.trimmed();
    for (int i = 0; i < nomes.size(); ++i)
        if (dado.compare(nomes[i], Qt::CaseInsensitive) == 0)
            return De_Modelo_Ecf(static_cast<ModeloEcf>(i));
    for (const NomeNfce& n : kNomesNfce)
        if (dado.compare(QLatin1String(n.nome), Qt::CaseInsensitive) == 0)
            return De_Nfce(n);
    // Containment is tried only after both exact passes fail, so an exact NFC-e name is never
    // taken for a fiscal name it happens to contain; the first contained list entry wins.
    for (int i = 0; i < nomes.size(); ++i)
        if (dado.contains(nomes[i], Qt::CaseInsensitive))
            return De_Modelo_Ecf(static_cast<ModeloEcf>(i));
    for (const NomeNfce& n : kNomesNfce)
        if (dado.contains(QLatin1String(n.nome), Qt::CaseInsensitive))
            return De_Nfce(n);
    return De_Modelo_Ecf(ModeloEcf::ecfNenhum);
}

bool E_Porta_Fisica(const QString& porta)
{
    // The ".pdf" test runs before the device test, so a PDF path counts as spooler output even
    // though it is a file path.
    if (porta.trimmed().endsWith(".pdf", Qt::CaseInsensitive))
        return false;
    return E_Porta_De_Dispositivo(porta.trimmed());
}

ModoDispositivo Modo_Do_Dispositivo(const ModeloDispositivo& modelo, const QString& porta)
{
    if (modelo.nfce)
        return ModoDispositivo::ImpressoraNfce;
    if (modelo.modeloEcf == ModeloEcf::ecfNaoFiscal && !E_Porta_Fisica(porta))
        return ModoDispositivo::ReciboSpooler;
    return ModoDispositivo::ImpressoraFiscal;
}
