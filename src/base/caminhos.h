#pragma once
// Windows paths on Linux.
//
// - Program folder: $MERKAL_PDV_HOME, else, for an installed program
//   (<prefix>/bin/merkal-pdv with <prefix>/share/merkal-pdv beside it), the
//   folder under var/lib that the package creates, else the executable's
//   folder (a program run from its build folder).
// - Backslashes become slashes; an existing file or folder is found without
//   regard to case ("Imagens" and "imagens" are the same folder).
// - Drive paths "c:\x\y" map to <drives>/c/x/y and UNC paths "\\srv\share\r"
//   to <drives>/unc/srv/share/r, where <drives> is $MERKAL_PDV_DRIVES or
//   <program folder>/drives.
// - Relative paths start from the program folder.
#include <QString>

// The program folder with a trailing '/'.
QString Pasta_Programa();

// The program folder when MERKAL_PDV_HOME is not set, for an executable in
// `pastaExecutavel`: <root>/var/lib/merkal-pdv/ for an installed one (prefix
// <root>/usr; another prefix keeps it in <prefix>/var/lib/merkal-pdv/), else
// the executable's folder itself.
QString Pasta_Programa_Padrao(const QString& pastaExecutavel);

// The read-only data an installed program ships (<prefix>/share/merkal-pdv/),
// for an executable in `pastaExecutavel`; empty when it is not installed.
QString Pasta_Dados_Instalados(const QString& pastaExecutavel);
// The same for the running program.
QString Pasta_Dados_Instalados();

// Creates the program folder when it does not exist yet (the first start of a
// till). Answers an empty text, or why the folder could not be made.
QString Garante_Pasta_Programa();

// The folder (trailing '/') that holds `relativo`, one of the invoice tables
// (cidades.sql, Tabela_impostos\..., Tabela_ncm_2017.TXT …): the program
// folder when its own copy exists, else the installed copy
// (<data>/dados_nfe/), else the program folder, where a missing file is reported.
QString Pasta_Das_Tabelas(const QString& relativo);
QString Pasta_Das_Tabelas(const QString& relativo, const QString& pastaPrograma, const QString& pastaInstalada);

// The folder that stands for the Windows drives, without a trailing '/'.
QString Pasta_Drives();

// Any path the program or its settings name, as a Linux path. The part of the
// path that exists is matched without regard to case; the rest is kept as given.
QString Caminho_Local(const QString& caminho);

// Matches each component of an absolute Linux path against what exists,
// ignoring case; the components that do not exist are kept as given.
QString Resolve_Sem_Caixa(const QString& caminhoAbsoluto);

// A Firebird connection string as Firebird must receive it: "server:path" goes
// unchanged, except that a server "localhost" (any case) or no server at all
// (a plain or drive path) gives the mapped local path, opened embedded.
// "127.0.0.1:path" stays a server connection.
QString Conexao_Firebird(const QString& conexao);
