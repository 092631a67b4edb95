// Option matching and the pop-up menu entries.
#include "app/opcoes_menu.h"

#include <gtest/gtest.h>

TEST(OpcoesMenu, TextSelectsTheFirstNameThatContainsIt)
{
    struct Caso {
        const char* texto;
        OpcaoMenu opcao;
        const char* pdv;
    };
    // The text is matched without regard to case as a part of each option name, in a fixed order.
    // "configura" finds ConfiguraGeral, and "arquivo" is found in two names, so the earlier one
    // wins. "mov_pdv=N" yields Pdv with N as two digits, but only 1 and 2 are accepted. A missing
    // number, an empty number or 3 all give Nenhuma.
    const Caso casos[] = {
        {"ger_verifica_abertura_de_arquivo", OpcaoMenu::VerificaAberturaDeArquivo, ""},
        {"GER_CONFIGURA_GERAL", OpcaoMenu::ConfiguraGeral, ""},
        {"ger_criacao_de_arquivo", OpcaoMenu::CriacaoDeArquivo, ""},
        {"cad_caixa_abertura_fechamento", OpcaoMenu::CaixaAberturaFechamento, ""},
        {"mrg_opcoes_fiscais", OpcaoMenu::OpcoesFiscais, ""},
        {"mov_pdv=1", OpcaoMenu::Pdv, "01"},
        {"Mov_Pdv=2", OpcaoMenu::Pdv, "02"},
        {"configura", OpcaoMenu::ConfiguraGeral, ""},
        {"arquivo", OpcaoMenu::VerificaAberturaDeArquivo, ""},  // first in order wins
        {"", OpcaoMenu::Nenhuma, ""},
        {"mov_pdv", OpcaoMenu::Nenhuma, ""},
        {"mov_pdv=", OpcaoMenu::Nenhuma, ""},
        {"mov_pdv=3", OpcaoMenu::Nenhuma, ""},
        {"frmPrincipal", OpcaoMenu::Nenhuma, ""},
    };
    for (const Caso& c : casos) {
        const OpcaoEscolhida e = Identifica_Opcao(QString::fromUtf8(c.texto));
        EXPECT_EQ(e.opcao, c.opcao) << c.texto;
        EXPECT_EQ(e.pdv, QString::fromUtf8(c.pdv)) << c.texto;
    }
    // Seven option names are known.
    EXPECT_EQ(Nomes_Opcoes_Menu().size(), 7);
}

TEST(OpcoesMenu, PopupEntriesWithTheirTagsAndFallbackNames)
{
    // Each entry is flattened to "tag caption" so a whole menu compares as one list.
    auto legendas = [](const QList<EntradaMenu>& l) {
        QStringList r;
        for (const EntradaMenu& e : l)
            r << QString::number(e.tag) + " " + e.legenda;
        return r;
    };
    // Group 2 always has 201. It has 202 only when the second argument is true, so "Outro" is
    // ignored here. Empty captions fall back to "Frente de caixa" and "Frente de caixa - Pedido",
    // while given names replace them. The tag is the group times 100 plus the entry position, so
    // group 5 gives 501 to 503.
    EXPECT_EQ(legendas(Entradas_Do_Menu(2, false, "", "Outro")), QStringList{"201 Frente de caixa"});
    EXPECT_EQ(legendas(Entradas_Do_Menu(2, true, "", "")),
              (QStringList{"201 Frente de caixa", "202 Frente de caixa - Pedido"}));
    EXPECT_EQ(legendas(Entradas_Do_Menu(2, true, "Caixa A", "Caixa B")), (QStringList{"201 Caixa A", "202 Caixa B"}));
    EXPECT_EQ(legendas(Entradas_Do_Menu(1, false, "", "")), QStringList{"101 Abertura e fechamento de caixa"});
    EXPECT_EQ(legendas(Entradas_Do_Menu(3, false, "", "")), QStringList{"301 Relatórios de impressora fiscal"});
    // Group 4 has no entries even with the flag on.
    EXPECT_TRUE(Entradas_Do_Menu(4, true, "", "").isEmpty());
    EXPECT_EQ(legendas(Entradas_Do_Menu(5, false, "", "")),
              (QStringList{"501 Configurações gerais", "502 Verifica abertura de arquivos",
                           "503 Atualização de banco de dados"}));

    // Tags map back to the lower-case option texts that Identifica_Opcao accepts; an unknown tag
    // gives an empty text.
    const std::pair<int, const char*> tags[] = {
        {101, "cad_caixa_abertura_fechamento"}, {201, "mov_pdv=1"}, {202, "mov_pdv=2"}, {301, "mrg_opcoes_fiscais"},
        {501, "ger_configura_geral"}, {502, "ger_verifica_abertura_de_arquivo"}, {503, "ger_criacao_de_arquivo"},
        {999, ""}};
    for (const auto& [tag, opcao] : tags)
        EXPECT_EQ(Opcao_Da_Tag(tag), QString::fromLatin1(opcao)) << tag;
}
