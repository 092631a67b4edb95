/*
 * Holds the fixed menu lines and turns each into a MENU_MERKAL row: Le_Linha_Menu splits a line on
 * "^" and derives the numeric code, the six position numbers and the depth, and AjustaMenu_no_BD
 * empties the table, inserts one row per line through INSERTFILE and commits.
 */
#include "data/menu_merkal.h"

#include "data/dtm_pdv.h"
#include "data/sql_texto.h"

const QStringList& Linhas_menuPrincipal()
{
    static const QStringList linhas{
        QStringLiteral("1.00.00.00.0.0^P^Manutencao^Manutencao^libTodos^"),
        QStringLiteral("2.00.00.00.0.0^P^Movimento^Movimento^libTodos^"),
        QStringLiteral("2.01.00.00.0.0^M^Frente de caixa 1^mov_pdv=1^libTodos^"),
        QStringLiteral("2.02.00.00.0.0^M^Frente de caixa 2^mov_pdv=2^libTodos^"),
        QStringLiteral("3.00.00.00.0.0^P^Relatorios^Relatorios^libTodos^"),
        QStringLiteral("4.00.00.00.0.0^P^Consulta^Consulta^libTodos^"),
        QStringLiteral("5.00.00.00.0.0^P^Gerencia^Gerencia^libTodos^"),
        QStringLiteral("5.01.00.00.0.0^M^Configurações gerais^ger_configura_geral^libTodos^"),
        QStringLiteral("5.02.00.00.0.0^M^Configurações nota fiscal eletrônica^CadConfigNFE^libTodos^"),
        QStringLiteral("5.03.00.00.0.0^M^Configurações de grades e menu rápido^ger_configura_menu_rapido^libTodos^"),
        QStringLiteral("5.04.00.00.0.0^M^Alteração do banco de dados^ger_criacao_de_arquivo^libTodos^"),
        QStringLiteral("5.05.00.00.0.0^M^Verifica abertura de arquivos^ger_verfica_abertura_de_arquivo^libTodos^"),
        QStringLiteral("5.06.00.00.0.0^M^Upgrade de arquivos da versão anterior^ger_upgrade_de_arquivo^libTodos^"),
    };
    return linhas;
}

LinhaMenuMerkal Le_Linha_Menu(const QString& linha)
{
    const QStringList campos = linha.split(QLatin1Char('^'));
    // A missing field gives an empty string, so a line with fewer than five "^" parts still
    // parses.
    auto campo = [&](int i) { return i < campos.size() ? campos[i].trimmed() : QString(); };

    LinhaMenuMerkal r;
    r.codigoStr = campo(0);
    r.tipoOpcao = campo(1);
    r.captionOpcao = campo(2);
    r.nomeOpcao = campo(3);
    r.liberacao = campo(4);

    QString digitos;
    for (const QChar c : r.codigoStr)
        if (c.isDigit())
            digitos += c;
    // Only the digits count: "2.01.00.00.0.0" gives 201000000; with no digits toLongLong gives 0.
    r.codigo = digitos.toLongLong();

    const QStringList niveis = r.codigoStr.split(QLatin1Char('.'));
    // Parts past the sixth are ignored; "2.01.00.00.0.0" gives n = 2,1,0,0,0,0 and nivel 2, since
    // nivel follows the last part above 0, not the number of parts.
    for (int i = 0; i < 6 && i < niveis.size(); ++i) {
        r.n[i] = niveis[i].trimmed().toInt();
        if (r.n[i] > 0)
            r.nivel = i + 1;
    }
    return r;
}

bool AjustaMenu_no_BD(TdtmPDV& pdv)
{
    // Every row goes first, so a line dropped from the list also leaves the table; nothing is
    // committed until dtmPdvCommit.
    pdv.DeleteRegistro(QStringLiteral("MENU_MERKAL"), QStringLiteral("1=1"));
    for (const QString& texto : Linhas_menuPrincipal()) {
        if (texto.trimmed().isEmpty())
            continue;
        const LinhaMenuMerkal l = Le_Linha_Menu(texto);
        QStringList pares{QStringLiteral("codigo"),       Inteiro_Sql(l.codigo),
                          QStringLiteral("codigoStr"),    l.codigoStr,
                          QStringLiteral("tipoOpcao"),    l.tipoOpcao,
                          QStringLiteral("captionOpcao"), l.captionOpcao,
                          QStringLiteral("nomeOpcao"),    l.nomeOpcao};
        for (int i = 0; i < 6; ++i)
            pares << QStringLiteral("n%1").arg(i + 1) << Inteiro_Sql(l.n[i]);
        pares << QStringLiteral("liberacao") << l.liberacao << QStringLiteral("nivel") << Inteiro_Sql(l.nivel);
        pdv.INSERTFILE(QStringLiteral("MENU_MERKAL"), pares);
    }
    return pdv.dtmPdvCommit();
}
