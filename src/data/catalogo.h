#pragma once
// Questions to the database catalogue, so that schema work can test before it
// creates: a step that was cut short, or run against a database that already
// has some of its objects, completes instead of failing on what exists.
#include <QString>

namespace fb { class Transacao; }

bool Existe_Tabela(fb::Transacao& t, const QString& tabela);
bool Existe_Coluna(fb::Transacao& t, const QString& tabela, const QString& coluna);
bool Existe_Indice(fb::Transacao& t, const QString& indice);
bool Existe_Gerador(fb::Transacao& t, const QString& gerador);
bool Existe_Trigger(fb::Transacao& t, const QString& trigger);
// Declared length in characters of a text column (0 when it is not text or does not exist).
int Tamanho_Coluna(fb::Transacao& t, const QString& tabela, const QString& coluna);
