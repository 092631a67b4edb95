#pragma once
// Work that must be committed at once without committing what the caller has
// pending in the module's long transaction (document numbers, device
// registers): it runs in a second, short transaction on the same attachment.
#include "data/firebird.h"

#include <functional>

// Connects when needed, runs `trabalho` in a new transaction and commits it.
// A lock conflict with another attachment (another till taking a number at
// the same moment) rolls back and tries again a few times, waiting briefly
// through esperador(); any other error rolls back and reaches the caller.
void Em_Transacao_Propria(fb::Banco& banco, const std::function<void(fb::Transacao&)>& trabalho);
