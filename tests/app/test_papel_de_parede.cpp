// The wallpaper cycle without a screen.
#include "app/papel_de_parede.h"

#include <gtest/gtest.h>

namespace {

// The three callbacks of PapelDeParede are replaced by recorders that count listings and log
// loaded and shown slots.
struct Show {
    PapelDeParede papel;
    QStringList arquivos;
    QStringList falham;
    QList<int> carregados, exibidos;
    int listagens = 0;

    Show()
    {
        papel.listar = [this] { ++listagens; return arquivos; };
        papel.carregar = [this](int slot, const QString& nome) {
            // The file loaded into a slot must be the listing entry with the same index.
            EXPECT_EQ(nome, arquivos.at(slot));
            carregados << slot;
            return !falham.contains(nome);
        };
        papel.exibir = [this](int slot) { exibidos << slot; };
    }
};

}  // namespace

TEST(PapelDeParede, MoreThan23FilesCycleOverTheFirst23WithAFailingPicture)
{
    Show s;
    for (int i = 0; i < 30; ++i)
        s.arquivos << QString("p%1.bmp").arg(i, 2, 10, QChar('0'));
    s.falham << "p05.bmp";

    // Before `rodando` is set, each step loads the next slot. The folder is listed only once, and
    // of the 30 files only the first 23 are loaded, slots 0 to 22.
    for (int i = 0; i < PapelDeParede::Slots; ++i)  // the preload of the first activation
        s.papel.avanca();
    EXPECT_EQ(s.listagens, 1);
    EXPECT_EQ(s.carregados.size(), 23);
    EXPECT_EQ(s.carregados.last(), 22);
    // While preloading, each successful load calls exibir with -1 and the failing p05 calls
    // nothing: 23 loads less 1 failure gives 22 calls.
    EXPECT_EQ(s.exibidos, QList<int>(22, -1));  // nothing shown while preloading; the failure shows nothing
    // A slot whose picture failed keeps an empty name.
    EXPECT_TRUE(s.papel.nomes().at(5).isEmpty());

    s.papel.rodando = true;
    s.exibidos.clear();
    // With `rodando` on, 46 steps go twice through slots 0 to 22, skip slot 5 both times, and show
    // 44 pictures without loading or listing again.
    for (int i = 0; i < 2 * PapelDeParede::Slots; ++i)
        s.papel.avanca();
    EXPECT_EQ(s.carregados.size(), 23);  // never loaded again, the failing one included
    QList<int> esperado;
    for (int volta = 0; volta < 2; ++volta)
        for (int slot = 0; slot < 23; ++slot)
            if (slot != 5)
                esperado << slot;
    EXPECT_EQ(s.exibidos, esperado);
    EXPECT_EQ(s.listagens, 1);
}

TEST(PapelDeParede, EmptyFolderDoesNothing)
{
    Show s;
    s.papel.rodando = true;
    s.papel.avanca();
    s.papel.avanca();
    // An empty listing is still taken once only; later steps neither list again nor move the index
    // from 0.
    EXPECT_EQ(s.listagens, 1);
    EXPECT_TRUE(s.carregados.isEmpty());
    EXPECT_TRUE(s.exibidos.isEmpty());
    EXPECT_EQ(s.papel.indice(), 0);
}
