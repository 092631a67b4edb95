// Publishing requests and the identifiers they carry.
#include "ambiente_tef.h"
#include "tef/troca_intpos.h"

#include <gtest/gtest.h>

namespace {

// A missing file reads as an empty array.
QByteArray Le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(TrocaIntpos, RequisicaoApareceSoPeloNomeFinalESubstituiAAnterior)
{
    AmbienteTef amb;
    TrocaIntpos troca(Pastas_Tef("TEF_DIAL"));
    ASSERT_TRUE(Cria_Pastas_Tef(troca.pastas()));
    // An older request already sits under the final name, and Publica must replace it.
    AmbienteTef::escreve(amb.tefDial("REQ/INTPOS.001"), "000-000 = ATV\r\n");

    ASSERT_TRUE(troca.Publica({Linha_Intpos(0, 0, "CNF"), Linha_Intpos(1, 0, "100000")}));
    EXPECT_EQ(Le(amb.tefDial("REQ/INTPOS.001")), "000-000 = CNF\r\n001-000 = 100000\r\n999-999 = 0\r\n");
    // Only the final name remains; no temporary file is left in REQ.
    EXPECT_EQ(QDir(amb.tefDial("REQ")).entryList(QDir::Files), QStringList{"INTPOS.001"});

    // Where the temporary file cannot be written the request is not
    // published at all: the one there stays whole.
    QDir().mkpath(amb.tefDial("REQ/INTPOS.001.tmp"));
    // A folder at the temporary path makes the write fail, so Publica returns false.
    EXPECT_FALSE(troca.Publica({Linha_Intpos(0, 0, "NCN")}));
    EXPECT_EQ(Le(amb.tefDial("REQ/INTPOS.001")), "000-000 = CNF\r\n001-000 = 100000\r\n999-999 = 0\r\n");
}

TEST(TrocaIntpos, PastasCriadasNoInicio)
{
    AmbienteTef amb;
    ASSERT_TRUE(Cria_Pastas_Tef(Pastas_Tef("TEF_DIAL")));
    // amb.drives maps drive paths into the test folder. Each service name selects its own request,
    // response, backup and temporary folders.
    for (const char* p : {"c/TEF_DIAL/REQ", "c/TEF_DIAL/RESP", "c/TEF_DIAL/BKPINTPOS", "c/pelvacor/tmp/tef"})
        EXPECT_TRUE(QFileInfo(amb.drives(p)).isDir()) << p;
    ASSERT_TRUE(Cria_Pastas_Tef(Pastas_Tef("tef_mp")));
    for (const char* p : {"c/pelvacor/tef_web_MP/REQ", "c/pelvacor/tef_web_MP/RESP",
                          "c/pelvacor/tef_web_MP/BKPINTPOS/Multi", "c/pelvacor/tmp/tef_web_MP/multi"})
        EXPECT_TRUE(QFileInfo(amb.drives(p)).isDir()) << p;
    // Paths such as these are returned as stored, Windows form included.
    EXPECT_EQ(Pastas_Tef("SITEF").programa, "C:\\CLIENT\\ClientSiTef.exe");
    EXPECT_EQ(Pastas_Tef("TEF_POS").resposta, "c:\\pelvacor\\tef_web_POS\\RESP");
}

// Identifiers never repeat in a run: several in one second, and the clock
// going back (midnight), still give ever larger ones.
TEST(TrocaIntpos, IdentificadoresSempreCrescentes)
{
    AmbienteTef amb;
    QStringList ids;
    for (int i = 0; i < 3; ++i)
        ids << Novo_Identificador_Tef();
    // At 23:59:59 the identifier is the time itself, "235959".
    amb.relogio().ajusta(QDateTime(QDate(2024, 12, 10), QTime(23, 59, 59)));
    ids << Novo_Identificador_Tef();
    EXPECT_EQ(ids.last(), "235959");
    amb.relogio().ajusta(QDateTime(QDate(2024, 12, 11), QTime(0, 0, 1)));
    // At 00:00:01 the time would give a smaller number. The identifiers must still keep rising
    // while staying six digits.
    ids << Novo_Identificador_Tef() << Novo_Identificador_Tef();
    for (int i = 1; i < ids.size(); ++i)
        EXPECT_LT(ids[i - 1].toLongLong(), ids[i].toLongLong()) << ids.join(' ').toStdString();
    for (const QString& id : ids)
        EXPECT_EQ(id.size(), 6);
}

TEST(TrocaIntpos, RespostaDeOutroIdentificadorOuIncompletaNaoEColetada)
{
    AmbienteTef amb;
    TrocaIntpos troca(Pastas_Tef("TEF_DIAL"));
    Cria_Pastas_Tef(troca.pastas());
    AmbienteTef::escreve(amb.tefDial("RESP/INTPOS.001"), "000-000 = CRT\r\n001-000 = 100000\r\n009-000 = 0\r\n");
    // The response has no terminator, so it is neither collected nor removed; it stays for a later
    // poll.
    EXPECT_FALSE(troca.Coleta_Resposta("100000"));  // still being written
    EXPECT_TRUE(AmbienteTef::existe(amb.tefDial("RESP/INTPOS.001")));

    AmbienteTef::escreve(amb.tefDial("RESP/INTPOS.001"), "000-000 = CRT\r\n001-000 = 95959\r\n999-999 = 0\r\n");
    // Here "95959" is compared as a number against 100000, so it does not match. The response is
    // deleted, not collected.
    EXPECT_FALSE(troca.Coleta_Resposta("100000"));
    EXPECT_FALSE(AmbienteTef::existe(amb.tefDial("RESP/INTPOS.001")));

    AmbienteTef::escreve(amb.tefDial("RESP/INTPOS.001"), "000-000 = CRT\r\n001-000 = 100000\r\n999-999 = 0\r\n");
    // Collecting the matching response copies it to BKPINTPOS and to INTPOS.TXT in the temporary
    // folder.
    ASSERT_TRUE(troca.Coleta_Resposta("100000"));
    EXPECT_TRUE(AmbienteTef::existe(amb.tefDial("BKPINTPOS/INTPOS.001")));
    EXPECT_TRUE(AmbienteTef::existe(amb.drives("c/pelvacor/tmp/tef/INTPOS.TXT")));
}

} // namespace
