/*
 * Exercises the test seams: the fake clock, which moves forward at once when asked to wait and
 * then calls its hook, and the scripted dialogs, which record every text shown and answer
 * questions and text prompts from queues filled in advance. Installing null puts back the fallback
 * service, which declines questions.
 */
#include "base/dialogos.h"
#include "base/relogio.h"

#include <gtest/gtest.h>

TEST(RelogioFalso, WaitingAdvancesAtOnceAndGivesSimulatorsATurn)
{
    // Ten seconds before midnight plus a 60000 ms wait lands at 00:00:50 of the next day, so
    // segundosDoDia is 50 and the monotonic count equals the wait.
    RelogioFalso r(QDateTime(QDate(2024, 3, 1), QTime(23, 59, 50)));
    int vezes = 0;
    r.aoEsperar = [&] { ++vezes; };
    r.espera(60000);
    EXPECT_EQ(r.agora(), QDateTime(QDate(2024, 3, 2), QTime(0, 0, 50)));
    EXPECT_EQ(r.monotonicoMs(), 60000);
    EXPECT_EQ(r.segundosDoDia(), 50);
    EXPECT_EQ(vezes, 1);
}

TEST(DialogosRoteirizados, InformationNeedsNoAnswerQuestionsTakeTheScript)
{
    DialogosRoteirizados d;
    d.responde(true);
    // A message with an empty title is recorded under the title Mensagem, and the queued true
    // stays for the next question.
    EXPECT_FALSE(d.Confirma("aviso", "", 3));      // only "Fechar": no answer consumed
    EXPECT_TRUE(d.Confirma("pergunta?", "Pergunta", 12));
    EXPECT_FALSE(d.Confirma("outra?", "Pergunta", 12));  // script exhausted
    // The question asked with an empty queue is declined and counted here.
    EXPECT_EQ(d.semResposta(), 1);
    ASSERT_EQ(d.mostrados().size(), 3u);
    EXPECT_EQ(d.mostrados()[0].titulo, "Mensagem");
    d.respondeTexto(std::nullopt);
    EXPECT_FALSE(d.Pede_Texto({"Senha", "Senha:", "", true}).has_value());
}

TEST(Dialogos, InstalledServiceIsUsedAndNullRestoresFallback)
{
    DialogosRoteirizados d;
    Instala_Dialogos(&d);
    Dialogos().Mensagem("oi");
    // Uninstalled before the checks: what d recorded stays, and the later question goes to the
    // fallback.
    Instala_Dialogos(nullptr);
    EXPECT_EQ(d.textos(), QStringList{"oi"});
    EXPECT_FALSE(Dialogos().Pergunta("sem tela"));
}

TEST(DialogosRoteirizados, PasswordPromptRetriesAfterAWrongPassword)
{
    DialogosRoteirizados d;
    d.respondeTexto(QString("dia2024"));
    d.respondeTexto(QString("Dia2024"));
    // The first queued text fails Senha_Exata only by case, so the prompt shows "Senha inválida"
    // and asks again, taking the second.
    EXPECT_TRUE(d.Pede_Senha("Senha:", Senha_Exata("Dia2024")));
    EXPECT_EQ(d.textos(), (QStringList{"Senha:", "Senha inválida"}));
    d.respondeTexto(std::nullopt);
    // A queued nullopt is a cancel; the next call finds nothing queued and also returns false.
    EXPECT_FALSE(d.Pede_Senha("Senha:", Senha_Exata("Dia2024")));
    EXPECT_FALSE(d.Pede_Senha("Senha:", Senha_Exata("Dia2024")));  // nothing scripted: declined, not hung
}
