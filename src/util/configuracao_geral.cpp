/*
 * Converts stored configuration values to what the general configuration window shows, and back,
 * without a screen. Zero settings get shown defaults, and typed values are clamped. The fixed
 * choice lists are function-local statics, built on the first call and returned by reference after
 * that. Stored text maps to combo positions and back. The receipt header is built by
 * Linhas_Cabecalho_Cupom and written to an INI file through ArquivoIni, which reaches disk only
 * when salva is called.
 */
#include "util/configuracao_geral.h"

#include "base/arquivo_ini.h"

#include <algorithm>

const char* const MENSAGEM_BALANCA_INDISPONIVEL = "Balança do checkout não disponível nesta versão.";

// A stored 0 shows the largest buffer. Any other value is shown as stored, even one outside
// 6000...64000.
qint64 Buffer_Atualizar_Mostrado(qint64 gravado) { return gravado == 0 ? 64000 : gravado; }

// Typed values outside the range move to the nearest bound: 500 is saved as 6000, 100000 as 64000,
// and 20000 stays 20000.
qint64 Buffer_Atualizar_Gravado(qint64 digitado) { return std::clamp<qint64>(digitado, 6000, 64000); }

qint64 Timeout_Balanca_Mostrado(qint64 gravado) { return gravado == 0 ? 2000 : gravado; }

qint64 Intervalo_Balanca_Mostrado(qint64 gravado) { return gravado == 0 ? 1000 : gravado; }

qint64 Serie_Cnf_Mostrada(qint64 gravado) { return gravado == 0 ? 5 : gravado; }

int Numero_Pdv_Selecionado(const QString& escolha)
{
    QString digitos;
    // Only the first two characters are scanned, and non-digits among them are dropped. "02 = PDV"
    // gives "02", so 2. "7 - X" gives "7", so 7. A choice that starts with two letters leaves no
    // digits, and toInt gives 0.
    for (const QChar c : escolha.left(2))
        if (c.isDigit())
            digitos += c;
    return digitos.toInt();
}

const QStringList& Modelos_Balanca()
{
    // The combo boxes are filled in this order, so a position read back from them indexes this
    // list and the entries must keep their order.
    static const QStringList lista = {
        "Nenhum", "Filizola", "Toledo", "Toledo2090", "Toledo2180", "Urano", "LucasTec", "Magna", "Digitron",
        "Magellan", "UranoPOP", "Lider", "Rinnert", "Muller", "Saturno", "AFTS", "Generica", "Libratek",
        "Micheletti", "Alfa", "Toledo9091_8530_8540", "WeightechWT1000", "MarelCG62XL", "WeightechWT3000_ABS",
        "Toledo2090N", "ToledoBCS21", "Precision", "Digitron_UL", "LibratekWT3000IR", "ToledoTi420",
        "WeightechWT27R_ETH ", "Capital ", "Marte"};
    return lista;
}

const QStringList& Modelos_Nfce()
{
    static const QStringList lista = {"NFC-e-Daruma", "NFC-e-Bematech", "NFC-e-Epson", "NFC-e-Spooler"};
    return lista;
}

const QStringList& Servicos_Tef()
{
    static const QStringList lista = {
        QStringLiteral("não Há"), "Gerenciador SITEF", "Gerenciador SITEF + PIX", "Gerenciador PayGo",
        "Leitura de bandeira do Cartao", "Gerenciador SMART", "Gerenciador SMART + PIX", "Gerenciador MP",
        "Gerenciador MP + PIX"};
    return lista;
}

const QStringList& Velocidades_Porta_Ecf()
{
    static const QStringList lista = {"<padrao da porta>", "75", "110", "134", "150", "300", "600", "1200",
                                      "1800", "2400", "4800", "7200", "9600", "14400", "19200", "38400",
                                      "57600", "115200", "128000"};
    return lista;
}

const QStringList& Campos_Mensagem()
{
    static const QStringList lista = {
        "p.codigo", "p.nome", "p.fantasia", "p.cpf/cnpj", "p.ie", "p.endereco", "p.bairro", "p.cidade",
        "p.estado", "p.cep", "p.fone", "p.celular", "p.limite_credito", "p.limite_disponivel",
        "C.numero_coo", "C.data", "C.valor_total", "C.valor_prazo", "C.extenso_total", "C.extenso_prazo",
        "R.Saldo_devedor", "R.Saldo+Venda_devedor", "X.OperadorCx"};
    return lista;
}

QStringList Portas_Ecf(const QStringList& portasSeriais)
{
    // At most 64 serial ports are taken. With none found, the list starts at "Procurar".
    QStringList r = portasSeriais.mid(0, 64);
    r << "Procurar" << "USB";
    // Adds LPT1 through LPT9.
    for (int i = 1; i <= 9; ++i)
        r << QStringLiteral("LPT%1").arg(i);
    r << "Saida em arquivo .txt" << "<digite a impressora de Spooler>";
    return r;
}

int Posicao_Tipo_Mensagem(const QString& valor, bool cupomAdicional)
{
    // Surrounding blanks and case are ignored, so " Configurada " matches.
    const QString v = valor.trimmed().toLower();
    // With the additional receipt the combo has three entries: "configurada" is 2, "padrao" is 1,
    // and anything else, including "nao_emite_adc" or empty, is 0. Without it, only "configurada"
    // moves off position 0.
    if (cupomAdicional)
        return v == QLatin1String("configurada") ? 2 : v == QLatin1String("padrao") ? 1 : 0;
    return v == QLatin1String("configurada") ? 1 : 0;
}

QString Valor_Tipo_Mensagem(int posicao, bool cupomAdicional)
{
    // The shift lets both layouts share one mapping. With the additional receipt, 0 becomes -1
    // ("nao_emite_adc"), 1 becomes 0 ("padrao") and 2 becomes 1 ("configurada"). Without it, -1
    // from an empty combo also gives "nao_emite_adc", and any other position except 1, such as 5,
    // gives "padrao".
    if (cupomAdicional)
        posicao -= 1;
    if (posicao < 0)
        return QStringLiteral("nao_emite_adc");
    return posicao == 1 ? QStringLiteral("configurada") : QStringLiteral("padrao");
}

int Posicao_Layout_Balanca(const QString& valor) { return valor.trimmed() == QLatin1String("KZT") ? 1 : 0; }

QString Valor_Layout_Balanca(int posicao) { return posicao == 1 ? QStringLiteral("KZT") : QStringLiteral("ACBR"); }

QStringList Linhas_Cabecalho_Cupom(const CabecalhoCupom& c)
{
    // When the trade name replaces the company name, it becomes the first line and the fifth line
    // stays empty. With razao "A", fantasia "B" and the flag off, the lines start with "A" and end
    // with "B".
    return {c.fantasiaNoLugarDaRazao ? c.fantasia : c.razao,
            c.endereco + " - " + c.bairro,
            c.cidade + " - " + c.uf + " - " + c.cep,
            "CNPJ: " + c.cnpj + "     IE: " + c.ie,
            c.fantasiaNoLugarDaRazao ? QString() : c.fantasia};
}

bool Grava_Cabecalho_AcbrEcf(const QString& arquivo, bool atualiza, const CabecalhoCupom& c)
{
    ArquivoIni ini(arquivo);
    // Written on every call, whether or not the header is updated.
    ini.grava(QStringLiteral("Variaveis"), QStringLiteral("Aviso_Legal"), QStringLiteral("NAO"));
    const QStringList linhas = Linhas_Cabecalho_Cupom(c);
    for (int i = 0; i < linhas.size(); ++i)
        ini.grava(QStringLiteral("Cabecalho"), QStringLiteral("LIN%1").arg(i, 3, 10, QLatin1Char('0')),
                  atualiza ? linhas[i] : QString());
    if (!atualiza)
        ini.esvaziaSecao(QStringLiteral("Cabecalho"));
    // Nothing reaches the file before this call, and its result is the function's result.
    return ini.salva();
}
