/*
 * Runs work in its own short transaction, committing at once and retrying on lock conflicts.
 */
#include "data/transacao_propria.h"

#include "base/relogio.h"

namespace {
constexpr int TENTATIVAS = 20;
constexpr int PAUSA_MS = 50;
}  // namespace

void Em_Transacao_Propria(fb::Banco& banco, const std::function<void(fb::Transacao&)>& trabalho)
{
    banco.conecta();
    // At most 20 attempts, with 50 ms pauses between them, each on a fresh transaction.
    for (int tentativa = 1;; ++tentativa) {
        fb::Transacao t(banco);
        try {
            trabalho(t);
            t.commit();
            return;
        } catch (const fb::ErroFirebird& e) {
            t.rollback();
            if (!e.conflitoDeBloqueio() || tentativa >= TENTATIVAS)
                throw;
        }
        esperador().espera(PAUSA_MS);
    }
}
