#pragma once
// When the checkout may look for web updates: weekdays that are not one of
// the national holidays below, from 08:30:00 to 11:29:59 and from 14:00:00 to
// 17:29:59.
#include <QDateTime>

// Whether the time window is open at `quando`.
bool eDia_que_pode_coletar_atualizacao(const QDateTime& quando);
// The same at the program clock's current time.
bool eDia_que_pode_coletar_atualizacao();
