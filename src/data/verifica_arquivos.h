#pragma once
// The pieces the program update needs beside the program itself: the archive
// unpacker and the update service's database client. Checked by the schema
// upgrade and by the main window's file check.
#include <QStringList>

// One message per missing piece, empty when everything is there:
// "Será necessário o envio da LibMySql.dll" for the database client and
// "Será necessário a instalação do winrar dentro do PDV" for the unpacker.
QStringList Pecas_De_Atualizacao_Ausentes();
