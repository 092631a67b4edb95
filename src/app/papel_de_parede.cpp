/*
 * Each tick loads the current slot's picture on its first visit, then shows it, wrapping after the
 * last name or the 23rd slot.
 */
#include "app/papel_de_parede.h"

void PapelDeParede::avanca()
{
    if (indice_ == -1) {
        nomes_ = listar ? listar() : QStringList();
        indice_ = 0;
    }
    if (nomes_.isEmpty())
        return;
    if (indice_ >= nomes_.size() || indice_ > Slots - 1)
        indice_ = 0;
    const int slot = indice_;
    const QString nome = nomes_.at(slot);
    if (!carregados_[slot]) {
        // An empty name counts as loaded without a call, and a failed load ends the tick without
        // showing anything.
        if (!nome.isEmpty() && !(carregar && carregar(slot, nome))) {
            nomes_[slot].clear();
            carregados_[slot] = true;
            ++indice_;
            return;
        }
        carregados_[slot] = true;
    }
    if (!nome.isEmpty() && exibir)
        exibir(rodando ? slot : -1);
    ++indice_;
}
