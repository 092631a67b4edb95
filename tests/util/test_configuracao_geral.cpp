// The general configuration's computations: clamps, shown defaults, choices
// and the receipt header file.
#include "base/arquivo_ini.h"
#include "util/configuracao_geral.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Stored and shown values differ for zero. A typed buffer size is clamped to 6000..64000, so 0 is
// stored as 6000, while a stored 0 is shown as 64000.
TEST(ConfiguracaoGeral, BufferSizeIsClampedAndZeroSettingsShowTheirDefaults)
{
    // Worked cases: 70000 is cut to 64000, 100 and 0 are raised to 6000, and 20000 stays as it is.
    const struct { qint64 digitado, gravado; } casos[] = {{70000, 64000}, {100, 6000}, {0, 6000}, {20000, 20000}};
    for (const auto& c : casos)
        EXPECT_EQ(Buffer_Atualizar_Gravado(c.digitado), c.gravado) << c.digitado;
    EXPECT_EQ(Buffer_Atualizar_Mostrado(0), 64000);
    EXPECT_EQ(Buffer_Atualizar_Mostrado(8000), 8000);
    // Each zero setting is shown as its own default: 2000 for the timeout, 1000 for the interval
    // and 5 for the series.
    EXPECT_EQ(Timeout_Balanca_Mostrado(0), 2000);
    EXPECT_EQ(Intervalo_Balanca_Mostrado(0), 1000);
    EXPECT_EQ(Serie_Cnf_Mostrada(0), 5);
}

TEST(ConfiguracaoGeral, StoredChoicesMapToPositionsAndBack)
{
    // The PDV number comes from the leading digits of the stored choice, "02" here.
    EXPECT_EQ(Numero_Pdv_Selecionado("02 = PDV - Pedido"), 2);
    // The second argument selects another list of message kinds, so the same text can sit at
    // different positions; an unknown or empty text gives position 0.
    EXPECT_EQ(Posicao_Tipo_Mensagem("configurada", false), 1);
    EXPECT_EQ(Posicao_Tipo_Mensagem("outra", false), 0);
    EXPECT_EQ(Posicao_Tipo_Mensagem("padrao", true), 1);
    EXPECT_EQ(Posicao_Tipo_Mensagem("", true), 0);
    EXPECT_EQ(Valor_Tipo_Mensagem(0, true), "nao_emite_adc");
    EXPECT_EQ(Valor_Tipo_Mensagem(2, true), "configurada");
    EXPECT_EQ(Valor_Tipo_Mensagem(0, false), "padrao");
    EXPECT_EQ(Posicao_Layout_Balanca("KZT"), 1);
    EXPECT_EQ(Posicao_Layout_Balanca("ACBR2"), 0);
    EXPECT_EQ(Modelos_Balanca().size(), 33);
    EXPECT_EQ(Servicos_Tef().size(), 9);
    // The given ports come first and the spooler entry is always the last item.
    const QStringList portas = Portas_Ecf({"/dev/ttyS0"});
    EXPECT_EQ(portas.first(), "/dev/ttyS0");
    EXPECT_EQ(portas.last(), "<digite a impressora de Spooler>");
}

namespace {

// Gives an empty array when the file cannot be opened, so a missing file fails the comparison
// instead of throwing.
QByteArray Conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Writes the receipt header into an existing INI file. Every other section and value must survive,
// both with and without the shop data.
TEST(ConfiguracaoGeral, ReceiptHeaderFileWithAndWithoutTheShopData)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("AcbrECF001.ini");
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // CRLF line ends and two old header lines, LIN000 and LIN009, so that their removal can be
        // seen.
        f.write("[Variaveis]\r\nEstado=2\r\nnumCupom=41\r\n[Cabecalho]\r\nLIN000=VELHA\r\nLIN009=X\r\n[Outra]\r\nA=1\r\n");
    }
    CabecalhoCupom c{"Mercado Ltda", "Mercadinho", "Rua A, 1", "Centro", "Itu", "SP", "13300-000",
                     "12.345.678/0001-90", "123", false};

    // Without the shop data the Cabecalho section is emptied and Aviso_Legal=NAO is added to
    // Variaveis; the rest of the file is kept byte for byte.
    ASSERT_TRUE(Grava_Cabecalho_AcbrEcf(arquivo, false, c));
    EXPECT_EQ(Conteudo(arquivo),
              "[Variaveis]\r\nEstado=2\r\nnumCupom=41\r\nAviso_Legal=NAO\r\n[Cabecalho]\r\n[Outra]\r\nA=1\r\n");

    // With the shop data, five lines are written from c, and the other sections keep their values.
    ASSERT_TRUE(Grava_Cabecalho_AcbrEcf(arquivo, true, c));
    ArquivoIni ini(arquivo);
    EXPECT_EQ(ini.chaves("Cabecalho"), (QStringList{"LIN000", "LIN001", "LIN002", "LIN003", "LIN004"}));
    EXPECT_EQ(ini.le("Cabecalho", "LIN000"), "Mercado Ltda");
    EXPECT_EQ(ini.le("Cabecalho", "LIN001"), "Rua A, 1 - Centro");
    EXPECT_EQ(ini.le("Cabecalho", "LIN002"), "Itu - SP - 13300-000");
    EXPECT_EQ(ini.le("Cabecalho", "LIN003"), "CNPJ: 12.345.678/0001-90     IE: 123");
    EXPECT_EQ(ini.le("Cabecalho", "LIN004"), "Mercadinho");
    EXPECT_EQ(ini.le("Variaveis", "numCupom"), "41");
    EXPECT_EQ(ini.le("Outra", "A"), "1");

    // With fantasia in place of the company name, the first line is the fantasia and the last line
    // comes out empty.
    c.fantasiaNoLugarDaRazao = true;
    EXPECT_EQ(Linhas_Cabecalho_Cupom(c).first(), "Mercadinho");
    EXPECT_EQ(Linhas_Cabecalho_Cupom(c).last(), "");
}
