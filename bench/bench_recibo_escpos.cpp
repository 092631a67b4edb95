// A 60-item receipt to ESC/POS and out through a file port: the encoder
// directly and through the tagged text the Epson/Daruma drivers take.
#include "fiscal/escpos/encoder_escpos.h"
#include "fiscal/escpos/porta_impressora.h"
#include "fiscal/escpos/texto_marcado.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// QR payload shared by both receipts. It is a fixed prefix and key followed by 199 'A' characters
// (250 - 51), built once at static initialisation.
const QString k_url = QStringLiteral("https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx?p=") +
                      QStringLiteral("43240112345678000190650010000012341000012345|2|1|1|") + QString(250 - 51, u'A');

// Each chained arg fills the lowest remaining marker. For i = 9 it gives "009", then the text cut
// to 20 and left-justified by the negative width, then quantity 9 % 7 + 1 = 3, then "  3,49" in 6,
// then 3 * 3.49 = 10.47 printed with a comma and right-justified in 9.
QString linhaItem(int i)
{
    return QStringLiteral("%1 %2 %3 UN x %4 %5")
        .arg(i, 3, 10, QChar(u'0'))
        .arg(QStringLiteral("PÃO FRANCÊS KG AÇÚCAR").left(20), -20)
        .arg(i % 7 + 1)
        .arg(QStringLiteral("3,49"), 6)
        .arg(QString::number((i % 7 + 1) * 3.49, 'f', 2).replace(u'.', u','), 9);
}

// Builds the receipt through fluent calls on one encoder. Bold is switched off after the store
// name and condensed after the 60 items, and centring is set again around the QR code only.
QByteArray reciboEncoder()
{
    EncoderEscPos e(Perfil_Epson());
    e.inicializa().paginaCodigo().alinhamento(Alinhamento::Centro).negrito(true);
    e.linha(QStringLiteral("SUPERMERCADO MERKAL LTDA")).negrito(false);
    e.linha(QStringLiteral("CNPJ 12.345.678/0001-90  IE 123456789"));
    e.linha(QStringLiteral("Rua das Acácias, 100 - Centro - Porto Alegre/RS"));
    e.alinhamento(Alinhamento::Esquerda).condensado(true);
    for (int i = 1; i <= 60; ++i)
        e.linha(linhaItem(i));
    e.condensado(false).expandido(true).linha(QStringLiteral("TOTAL R$ 734,90")).expandido(false);
    e.linha(QStringLiteral("Dinheiro                                  750,00"));
    e.linha(QStringLiteral("Troco                                      15,10"));
    e.alinhamento(Alinhamento::Centro).qrCode(k_url, 4).alinhamento(Alinhamento::Esquerda);
    e.avanca(4).corte();
    return e.tira();
}

// Renders the same receipt as tagged text into an encoder with the same profile. Free text
// (address, items, QR payload) goes through Escapa_Texto_Marcado so its characters are not read as
// tags.
QByteArray reciboMarcado()
{
    QString t;
    t += QStringLiteral("<ce><b>SUPERMERCADO MERKAL LTDA</b>\nCNPJ 12.345.678/0001-90  IE 123456789\n");
    t += Escapa_Texto_Marcado(QStringLiteral("Rua das Acácias, 100 - Centro - Porto Alegre/RS")) + QStringLiteral("</ce>\n<c>");
    for (int i = 1; i <= 60; ++i)
        t += Escapa_Texto_Marcado(linhaItem(i)) + u'\n';
    t += QStringLiteral("</c><e>TOTAL R$ 734,90</e>\nDinheiro 750,00\nTroco 15,10\n<ce><qrcode>");
    t += Escapa_Texto_Marcado(k_url) + QStringLiteral("<lmodulo>4</lmodulo></qrcode></ce><sl>4</sl><gui></gui>");
    EncoderEscPos e(Perfil_Epson());
    Renderiza_Texto_Marcado(e, t);
    return e.tira();
}

// Opens the file port once before the loop. Each iteration then builds the receipt and writes it,
// so encoding and writing are timed together, and a failed open skips the benchmark before any
// iteration.
void naPorta(benchmark::State& state, QByteArray (*recibo)())
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("recibos.prn"));
    auto porta = Cria_Porta_Impressora(caminho);
    if (!porta || !porta->abre()) {
        state.SkipWithError("file port did not open");
        return;
    }
    qint64 bytes = 0;
    int n = 0;
    for (auto _ : state) {
        const QByteArray b = recibo();
        if (!porta->escreve(b)) {
            state.SkipWithError("write failed");
            break;
        }
        bytes += b.size();
        if (++n % 1000 == 0) {  // keep the file small
            // Timing is paused so the close, delete and reopen of the file stay out of the
            // measure.
            state.PauseTiming();
            porta->fecha();
            QFile::remove(caminho);
            porta->abre();
            state.ResumeTiming();
        }
    }
    // The total of bytes written lets the library report throughput beside time.
    state.SetBytesProcessed(bytes);
}

void BM_ReciboEncoderPortaArquivo(benchmark::State& state) { naPorta(state, reciboEncoder); }
void BM_ReciboMarcadoPortaArquivo(benchmark::State& state) { naPorta(state, reciboMarcado); }

}  // namespace

BENCHMARK(BM_ReciboEncoderPortaArquivo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReciboMarcadoPortaArquivo)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
