#pragma once
// The home area's wallpaper slide show without the screen: which of the 23
// picture slots to load and show at each tick. The screen gives the folder
// listing, the loading of one picture and the showing of one slot.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class PapelDeParede {
public:
    static constexpr int Slots = 23;

    // The "*.bmp" names of the wallpaper folder (without folder).
    std::function<QStringList()> listar;
    // Loads a picture into a slot; false when it cannot be loaded.
    std::function<bool(int slot, const QString& nome)> carregar;
    // Hides every slot, then shows `slot` (-1: shows none).
    std::function<void(int slot)> exibir;

    // False during the preload at the first activation: pictures are loaded
    // but not shown.
    bool rodando = false;

    // One tick of the show. A picture that fails to load blanks its name, so
    // it is never tried again.
    void avanca();

    int indice() const { return indice_; }
    const QStringList& nomes() const { return nomes_; }
    bool carregado(int slot) const { return carregados_.at(slot); }

private:
    int indice_ = -1;
    QStringList nomes_;
    std::array<bool, Slots> carregados_{};
};
