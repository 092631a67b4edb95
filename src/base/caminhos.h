#pragma once
// Windows paths on Linux.
//
// - Program folder: $MERKAL_PDV_HOME, else the executable's folder.
// - Backslashes become slashes; an existing file or folder is found without
//   regard to case ("Imagens" and "imagens" are the same folder).
// - Drive paths "c:\x\y" map to <drives>/c/x/y and UNC paths "\\srv\share\r"
//   to <drives>/unc/srv/share/r, where <drives> is $MERKAL_PDV_DRIVES or
//   <program folder>/drives.
// - Relative paths start from the program folder.
#include <QString>

// The program folder with a trailing '/'.
QString Pasta_Programa();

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
