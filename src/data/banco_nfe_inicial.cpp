/*
 * Creates the electronic-invoice database. Caminho_Banco_NFE derives its file path from the
 * checkout database path. Texto_Esquema_NFE_Inicial holds the DDL for the two tables and their
 * indexes. Cria_Banco_NFE creates the file, runs that DDL in one transaction, commits and then
 * disconnects. Cria_Banco_NFE_Se_Faltar is the guarded entry point: it acts only for a local
 * connection whose file is missing, so calling it at every start leaves an existing database
 * untouched.
 */
#include "data/banco_nfe_inicial.h"

#include "base/caminhos.h"
#include "base/rede.h"
#include "data/firebird.h"
#include "data/script_sql.h"

#include <QFile>
#include <algorithm>

QString Caminho_Banco_NFE(const QString& pathBd)
{
    // Both separators are searched because the path may use either slash. lastIndexOf gives -1
    // when a character is absent, so the maximum is -1 only when neither slash appears.
    const qsizetype barra = std::max(pathBd.lastIndexOf(QLatin1Char('\\')), pathBd.lastIndexOf(QLatin1Char('/')));
    if (barra >= 0)
        return pathBd.left(barra + 1) + QStringLiteral("Danfe_PDV.kzt");
    // With no colon either, lastIndexOf gives -1, left(0) is empty, and the result is just
    // "Danfe_PDV.kzt".
    const qsizetype doisPontos = pathBd.lastIndexOf(QLatin1Char(':'));
    return pathBd.left(doisPontos + 1) + QStringLiteral("Danfe_PDV.kzt");
}

QString Texto_Esquema_NFE_Inicial()
{
    return QStringLiteral(R"(
CREATE TABLE CONFIGNFE (
  NOM_EMI          VARCHAR(60),
  FAN_EMI          VARCHAR(60),
  END_EMI          VARCHAR(60),
  NRO_END_EMI      VARCHAR(10),
  BAI_EMI          VARCHAR(60),
  COD_MUN_EMI      INTEGER,
  MUN_EMI          VARCHAR(60),
  COD_UF_EMI       INTEGER,
  UF_EMI           VARCHAR(2),
  CEP_EMI          VARCHAR(10),
  COD_PAIS_EMI     INTEGER,
  PAIS_EMI         VARCHAR(30),
  FONE_EMI         VARCHAR(20),
  CNPJ_EMI         VARCHAR(18),
  CPF_EMI          VARCHAR(14),
  IE_EMI           VARCHAR(20),
  IE_SUBST_EMI     VARCHAR(20),
  IM_EMI           VARCHAR(20),
  CNAE_EMI         VARCHAR(7),
  ENVIA_EMAIL      VARCHAR(1),
  PATH_COMUNICACAO VARCHAR(80),
  VERSAO_APL_NFE   VARCHAR(20),
  TIPO_IMP_DANF    VARCHAR(1),
  COMPL_EMI        VARCHAR(60),
  TIPO_EMI         VARCHAR(1),
  PATH_PRINT_1     VARCHAR(50),
  PATH_PRINT_2     VARCHAR(50),
  PATH_PRINT_3     VARCHAR(50),
  CONTINGENCIA     INTEGER,
  CST_VENDA        VARCHAR(3),
  CST_COMPRA       VARCHAR(3),
  TIPO_PC_COMPRA   VARCHAR(15),
  TIPO_PC_VENDA    VARCHAR(15),
  ALIQUOTA_PIS     DECIMAL(18,2),
  ALIQUOTA_COFINS  DECIMAL(18,2)
);
CREATE TABLE DANFENFE (
  NRO_NOTA         INTEGER,
  SERIE_NOTA       VARCHAR(3),
  CHAVE_NFE        VARCHAR(60),
  STATUS_NFE       INTEGER,
  DES_STATUS_NFE   VARCHAR(30),
  EMAIL_ENVIO      VARCHAR(60),
  MENSAGEM         VARCHAR(30),
  RECIBO           VARCHAR(30),
  NROLOTE          VARCHAR(30),
  NPROTOCOLO       VARCHAR(30),
  DATA_ENVIO       DATE,
  TIMER_ENVIO      INTEGER,
  NRO_ALEAT_ENVIO  INTEGER,
  MENSAGEM_2       VARCHAR(400),
  MENSAGEM_3       VARCHAR(400),
  MENSAGEM_4       VARCHAR(400),
  RESULTADO        INTEGER
);
CREATE INDEX DANFENFE_CHAVE ON DANFENFE (CHAVE_NFE);
CREATE INDEX DANFENFE_NOTA ON DANFENFE (NRO_NOTA, SERIE_NOTA);
)");
}

void Cria_Esquema_NFE_Inicial(fb::Transacao& transacao) { Executa_Script(transacao, Texto_Esquema_NFE_Inicial()); }

void Cria_Banco_NFE(const QString& conexao)
{
    fb::Banco banco;
    banco.setNome(conexao);
    // The file must exist and be attached before a transaction can be opened on it.
    banco.cria();
    {
        // The inner scope ends the transaction object before desconecta runs.
        fb::Transacao t(banco);
        Cria_Esquema_NFE_Inicial(t);
        t.commit();
    }
    banco.desconecta();
}

bool Cria_Banco_NFE_Se_Faltar(const QString& conexao)
{
    if (!Servidor_Da_Conexao(conexao).local)
        return false;  // a server's file is the server's business
    QString arquivo = conexao;
    // The prefix "localhost:" is 10 characters long. Removing it leaves the path of the file on
    // this machine, e.g. "localhost:C:\dados\x.kzt" becomes "C:\dados\x.kzt".
    if (arquivo.startsWith(QLatin1String("localhost:"), Qt::CaseInsensitive))
        arquivo = arquivo.mid(10);
    // An empty path or a file that already exists returns false without creating anything.
    if (arquivo.isEmpty() || QFile::exists(Caminho_Local(arquivo)))
        return false;
    Cria_Banco_NFE(conexao);
    return true;
}
