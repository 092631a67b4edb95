/*
 * Turns an option text or a pop-up tag into the option it selects, using one table of names. The
 * table feeds both the name list and the search. Identifica_Opcao takes the first row whose
 * upper-cased name contains the upper-cased text, so row order settles overlaps. Opcao_Da_Tag maps
 * each tag from Entradas_Do_Menu back to a table name.
 */
#include "app/opcoes_menu.h"

namespace {

struct Linha {
    const char* nome;
    OpcaoMenu opcao;
    const char* pdv;  // the checkout number a "mov_pdv" name needs in the text
};

// Row order is the search order. Both mov_pdv rows share OpcaoMenu::Pdv and differ only in the
// checkout number, which the text must also contain.
const Linha linhas[] = {
    {"ger_verifica_abertura_de_arquivo", OpcaoMenu::VerificaAberturaDeArquivo, nullptr},
    {"ger_configura_geral", OpcaoMenu::ConfiguraGeral, nullptr},
    {"ger_criacao_de_arquivo", OpcaoMenu::CriacaoDeArquivo, nullptr},
    {"cad_caixa_abertura_fechamento", OpcaoMenu::CaixaAberturaFechamento, nullptr},
    {"mrg_opcoes_fiscais", OpcaoMenu::OpcoesFiscais, nullptr},
    {"mov_pdv=1", OpcaoMenu::Pdv, "1"},
    {"mov_pdv=2", OpcaoMenu::Pdv, "2"},
};

}  // namespace

const QStringList& Nomes_Opcoes_Menu()
{
    // Built once, on the first call, and shared by every later call.
    static const QStringList nomes = [] {
        QStringList l;
        for (const Linha& linha : linhas)
            l << QString::fromLatin1(linha.nome);
        return l;
    }();
    return nomes;
}

OpcaoEscolhida Identifica_Opcao(const QString& texto)
{
    const QString procurado = texto.toUpper();
    if (procurado.isEmpty())
        return {};
    for (const Linha& linha : linhas) {
        if (!QString::fromLatin1(linha.nome).toUpper().contains(procurado))
            continue;
        // Example: the text "2" skips every row up to "MOV_PDV=1", which lacks a 2, then matches
        // "MOV_PDV=2" and its number, giving Pdv with "02".
        if (linha.pdv && !procurado.contains(QLatin1String(linha.pdv)))
            continue;
        return {linha.opcao, linha.pdv ? QStringLiteral("0") + QLatin1String(linha.pdv) : QString()};
    }
    return {};
}

QList<EntradaMenu> Entradas_Do_Menu(int tipo, bool ecfAtivo2, const QString& nomePdv1, const QString& nomePdv2)
{
    switch (tipo) {
    case 1:
        return {{101, QStringLiteral("Abertura e fechamento de caixa")}};
    case 2: {
        QList<EntradaMenu> l{{201, nomePdv1.isEmpty() ? QStringLiteral("Frente de caixa") : nomePdv1}};
        if (ecfAtivo2)
            l.append({202, nomePdv2.isEmpty() ? QStringLiteral("Frente de caixa - Pedido") : nomePdv2});
        return l;
    }
    case 3:
        return {{301, QStringLiteral("Relatórios de impressora fiscal")}};
    case 5:
        return {{501, QStringLiteral("Configurações gerais")},
                {502, QStringLiteral("Verifica abertura de arquivos")},
                {503, QStringLiteral("Atualização de banco de dados")}};
    // Kind 4, and any other kind without a case, gives an empty menu.
    default:
        return {};
    }
}

QString Opcao_Da_Tag(int tag)
{
    switch (tag) {
    case 101: return QStringLiteral("cad_caixa_abertura_fechamento");
    case 201: return QStringLiteral("mov_pdv=1");
    case 202: return QStringLiteral("mov_pdv=2");
    case 301: return QStringLiteral("mrg_opcoes_fiscais");
    case 501: return QStringLiteral("ger_configura_geral");
    case 502: return QStringLiteral("ger_verifica_abertura_de_arquivo");
    case 503: return QStringLiteral("ger_criacao_de_arquivo");
    default: return {};
    }
}
