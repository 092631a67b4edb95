#pragma once
// The electronic-invoice database as the installation delivers it: the path
// beside the checkout database and the first form of its two tables, which
// the upgrade (atualizacao_nfe) then completes.
#include <QString>

namespace fb { class Transacao; }

// The electronic-invoice database beside the checkout database "PATH_BD": the
// text up to its last "\" or "/" (kept) followed by "Danfe_PDV.kzt". Without a
// separator a "server:" prefix stays ("srv:x.kzt" -> "srv:Danfe_PDV.kzt").
QString Caminho_Banco_NFE(const QString& pathBd);

// DDL of the first form of CONFIGNFE and DANFENFE (statements ended by ";").
// DANFENFE.SERIE_NOTA is created at the width the upgrade settles on
// (varchar(3)), since Firebird cannot shrink a column afterwards.
QString Texto_Esquema_NFE_Inicial();

// Runs that DDL, committing each statement.
void Cria_Esquema_NFE_Inicial(fb::Transacao& transacao);

// Creates a new electronic-invoice database file holding the first form
// (installation and demo). Throws ErroFirebird when it cannot be created.
void Cria_Banco_NFE(const QString& conexao);

// An installation whose invoice database file is missing (a local path) gets
// a new one in the first form. True when it was created.
bool Cria_Banco_NFE_Se_Faltar(const QString& conexao);
