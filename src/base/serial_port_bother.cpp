// Non-standard serial rates through termios2/BOTHER. Kept apart from
// serial_port.cpp because <asm/termbits.h> and <termios.h> define the same
// names differently and cannot share a translation unit.
#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <cerrno>

extern "C" int ioctl(int fd, unsigned long pedido, ...) noexcept;

namespace serial_interno {

// Sets input and output speed to `bps` on the open terminal `fd`. Returns 0,
// or the errno of the failure; EINVAL when the driver kept another speed,
// which is then stored in *obtida.
int Aplica_Velocidade_Livre(int fd, int bps, int* obtida)
{
    struct termios2 t;
    if (ioctl(fd, TCGETS2, &t) != 0)
        return errno;
    t.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    t.c_ispeed = static_cast<speed_t>(bps);
    t.c_ospeed = static_cast<speed_t>(bps);
    if (ioctl(fd, TCSETS2, &t) != 0)
        return errno;
    struct termios2 lido;
    if (ioctl(fd, TCGETS2, &lido) != 0)
        return errno;
    *obtida = static_cast<int>(lido.c_ospeed);
    return static_cast<int>(lido.c_ospeed) == bps ? 0 : EINVAL;
}

}  // namespace serial_interno
