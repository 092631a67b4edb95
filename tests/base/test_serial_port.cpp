/*
 * Tests TSerialPort against a pseudo-terminal: the fixture opens the master side, points the port
 * at the slave path, and plays the device by writing to and polling the master. The tests cover
 * defaults and rate conversions, a closed port ignoring calls, hook order on send and receive, the
 * zero-byte cut in Receive, discarding, exclusive opening, termios settings reapplied while open,
 * the refusal of four data bits, undoing the parity marks and non-standard rates. Fixture tests
 * call Open before any I/O, and TearDown closes the port before the master.
 */
#include "base/serial_port.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A pseudo-terminal: the port opens its slave side, the test plays the device on the master.
class SerialPty : public ::testing::Test {
protected:
    void SetUp() override
    {
        // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal;
        // grantpt and unlockpt must succeed before the slave path can be opened.
        mestre_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(mestre_, 0);
        ASSERT_EQ(::grantpt(mestre_), 0);
        ASSERT_EQ(::unlockpt(mestre_), 0);
        // ptsname returns a static buffer, so its path is copied at once into a QString.
        escravo_ = QString::fromLocal8Bit(::ptsname(mestre_));
        porta_.setDevicePath(escravo_);
    }
    void TearDown() override
    {
        porta_.Close();
        ::close(mestre_);
    }
    // Everything the port sent, waiting up to a second for `n` bytes.
    QByteArray leMestre(int n)
    {
        QByteArray r;
        QElapsedTimer t;
        t.start();
        // Polls in 50 ms steps until n bytes arrived or a second passed; the result may be
        // shorter, so callers compare the whole value.
        while (r.size() < n && t.elapsed() < 1000) {
            pollfd p{mestre_, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) {
                char buf[256];
                // Up to 256 bytes per read, so more than n may come back if more was waiting.
                const ssize_t k = ::read(mestre_, buf, sizeof buf);
                if (k > 0)
                    r.append(buf, k);
            }
        }
        return r;
    }
    // A short write fails the current test instead of leaving the device half written.
    void escreveMestre(const QByteArray& b) { ASSERT_EQ(::write(mestre_, b.constData(), b.size()), b.size()); }
    // Waits until the port sees `n` bytes waiting.
    bool esperaEntrada(int n)
    {
        QElapsedTimer t;
        t.start();
        // Checks InputCount every 5 ms for up to a second; the return tells whether n bytes are
        // waiting.
        while (porta_.InputCount() < n && t.elapsed() < 1000)
            QThread::msleep(5);
        return porta_.InputCount() >= n;
    }

    int mestre_ = -1;
    QString escravo_;
    TSerialPort porta_;
};

}  // namespace

TEST(TSerialPort, DefaultsOfThePublishedProperties)
{
    TSerialPort p;
    // COM2 gives /dev/ttyS1: port N maps to ttyS(N-1), as cpCOM8 gives ttyS7 below.
    EXPECT_EQ(p.CommPort(), cpCOM2);
    EXPECT_EQ(p.DeviceName(), "/dev/ttyS1");
    EXPECT_EQ(p.BaudRate(), br9600);
    EXPECT_EQ(p.ParityType(), pcNone);
    EXPECT_EQ(p.StopBits(), sbOne);
    EXPECT_EQ(p.DataBits(), db8);
    EXPECT_EQ(p.FlowControl(), fcNone);
    EXPECT_EQ(p.XONChar(), 17);
    EXPECT_EQ(p.XOFFChar(), 19);
    EXPECT_EQ(p.XONLim(), 1024);
    EXPECT_EQ(p.XOFFLim(), 2048);
    EXPECT_FALSE(p.ParityErrorChecking() || p.ParityErrorReplacement() || p.StripNullChars());
    EXPECT_FALSE(p.Active());
    p.setCommPort(cpCOM8);
    EXPECT_EQ(p.DeviceName(), "/dev/ttyS7");
    EXPECT_EQ(Velocidade_Bps(br256000), 256000);
    EXPECT_EQ(BaudRate_De_Bps(14400), br14400);
    EXPECT_EQ(BaudRate_De_Bps(57600), br57600);
    EXPECT_EQ(BaudRate_De_Bps(115200), br115200);
    // 76800 has no member, so the conversion gives no value.
    EXPECT_FALSE(BaudRate_De_Bps(76800).has_value());
}

TEST(TSerialPort, ClosedPortIgnoresOperations)
{
    TSerialPort p;
    p.setDevicePath("/nao/existe/tty");
    // Opening a missing path fails, and LastError names the path.
    EXPECT_FALSE(p.Open());
    EXPECT_TRUE(p.LastError().contains("/nao/existe/tty"));
    int eventos = 0;
    // All four hooks count calls; none fires while the port is closed, so Send returns false and
    // Receive gives empty.
    p.OnTransmit = p.AfterTransmit = p.OnReceive = p.AfterReceive = [&](TSerialPort&, const QByteArray&) { ++eventos; };
    EXPECT_FALSE(p.Send("abc", 3));
    EXPECT_EQ(p.Receive(), QByteArray());
    p.DiscardInput();
    p.DiscardOutput();
    p.Close();
    EXPECT_EQ(eventos, 0);
}

TEST_F(SerialPty, SendReachesTheOtherSideWithItsEvents)
{
    QStringList ordem;
    porta_.OnTransmit = [&](TSerialPort&, const QByteArray& t) { ordem << "On:" + QString::fromLatin1(t); };
    porta_.AfterTransmit = [&](TSerialPort&, const QByteArray& t) { ordem << "After:" + QString::fromLatin1(t); };
    ASSERT_TRUE(porta_.Open()) << porta_.LastError().toStdString();
    // Send takes a count: only the first 5 of the 7 bytes reach the master, while both hooks see
    // the whole 7-byte buffer, OnTransmit before AfterTransmit.
    EXPECT_TRUE(porta_.Send(QByteArray("\x05PESO\r\n", 7), 5));
    EXPECT_EQ(leMestre(5), QByteArray("\x05PESO"));
    EXPECT_EQ(ordem, (QStringList{"On:\x05PESO\r\n", "After:\x05PESO\r\n"}));
}

TEST_F(SerialPty, ReceiveTakesWhatWaitsUpToTheFirstZeroByte)
{
    ASSERT_TRUE(porta_.Open()) << porta_.LastError().toStdString();
    QByteArrayList vistos;
    // Each Receive fires both hooks, so two calls give four entries; the first OnReceive sees an
    // empty buffer, the last AfterReceive the frame.
    porta_.OnReceive = [&](TSerialPort&, const QByteArray& t) { vistos << "on:" + t; };
    porta_.AfterReceive = [&](TSerialPort&, const QByteArray& t) { vistos << "after:" + t; };

    escreveMestre(QByteArray("\x02" "01.250\x03", 8));
    ASSERT_TRUE(esperaEntrada(8));
    EXPECT_EQ(porta_.Receive(), QByteArray("\x02" "01.250\x03"));
    // Nothing waiting: the buffer keeps its content, and nothing blocks.
    EXPECT_EQ(porta_.Receive(), QByteArray("\x02" "01.250\x03"));
    EXPECT_EQ(vistos.size(), 4);
    EXPECT_EQ(vistos[0], "on:");
    EXPECT_EQ(vistos[3], "after:\x02" "01.250\x03");

    escreveMestre(QByteArray("ab\0cd", 5));
    ASSERT_TRUE(esperaEntrada(5));
    // Receive stops at the first zero byte, yet the queue is drained: the "cd" after the zero is
    // lost and InputCount is 0.
    EXPECT_EQ(porta_.Receive(), "ab");
    EXPECT_EQ(porta_.InputCount(), 0);

    // With StripNullChars the zero bytes are dropped and the rest kept, so the same five bytes
    // give "abcd".
    porta_.setStripNullChars(true);
    escreveMestre(QByteArray("ab\0cd", 5));
    ASSERT_TRUE(esperaEntrada(5));
    EXPECT_EQ(porta_.Receive(), "abcd");
}

TEST_F(SerialPty, DiscardInputEmptiesQueueAndBuffer)
{
    ASSERT_TRUE(porta_.Open());
    escreveMestre("123");
    ASSERT_TRUE(esperaEntrada(3));
    EXPECT_EQ(porta_.Receive(), "123");
    escreveMestre("456");
    ASSERT_TRUE(esperaEntrada(3));
    // Clears both the waiting "456" in the driver queue and the kept "123" in the buffer, so
    // Receive then returns empty.
    porta_.DiscardInput();
    EXPECT_EQ(porta_.InputCount(), 0);
    EXPECT_EQ(porta_.ReceiveBuffer(), QByteArray());
    EXPECT_EQ(porta_.Receive(), QByteArray());
    porta_.Close();
    EXPECT_FALSE(porta_.Active());
    // After Close the handle goes back to -1.
    EXPECT_EQ(porta_.Handle(), -1);
}

TEST_F(SerialPty, OpenIsExclusiveAndReopens)
{
    ASSERT_TRUE(porta_.Open());
    TSerialPort outra;
    outra.setDevicePath(escravo_);
    // A second port on the same slave fails while the first holds it, and says why.
    EXPECT_FALSE(outra.Open());
    EXPECT_FALSE(outra.LastError().isEmpty());
    EXPECT_TRUE(porta_.Open());  // closes first, then opens again
    porta_.Close();
    // Once the first port closed, the path is free for the other one.
    EXPECT_TRUE(outra.Open());
}

TEST_F(SerialPty, SettingsAreAppliedAndReappliedWhileOpen)
{
    // Set while closed: these take effect when Open runs.
    porta_.setBaudRate(br4800);
    porta_.setParityType(pcEven);
    porta_.setDataBits(db7);
    porta_.setStopBits(sbTwo);
    ASSERT_TRUE(porta_.Open()) << porta_.LastError().toStdString();
    // A pseudo-terminal forces CS8 without PARENB: the rest is what the port set.
    termios t;
    // Only what the pseudo-terminal keeps is checked: output speed, PARODD clear for even parity,
    // CSTOPB for two stop bits, and non-canonical mode.
    ASSERT_EQ(::tcgetattr(porta_.Handle(), &t), 0);
    EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B4800));
    EXPECT_FALSE(t.c_cflag & PARODD);
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    EXPECT_FALSE(t.c_lflag & ICANON);

    // Setters on an open port reapply at once: no Close or Open between them and the next
    // tcgetattr.
    porta_.setBaudRate(br19200);
    porta_.setParityType(pcOdd);
    porta_.setFlowControl(fcXON_XOFF);
    ASSERT_EQ(::tcgetattr(porta_.Handle(), &t), 0);
    EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B19200));
    EXPECT_TRUE(t.c_cflag & PARODD);
    EXPECT_TRUE(t.c_iflag & IXON);
    // XON/XOFF flow writes the default 17 and 19 into VSTART and VSTOP.
    EXPECT_EQ(t.c_cc[VSTART], 17);
    EXPECT_EQ(t.c_cc[VSTOP], 19);

    // The rates scales use past the component's list.
    for (const auto& [taxa, constante] : {std::pair{br57600, speed_t(B57600)}, std::pair{br115200, speed_t(B115200)}}) {
        porta_.setBaudRate(taxa);
        ASSERT_EQ(::tcgetattr(porta_.Handle(), &t), 0);
        EXPECT_EQ(::cfgetospeed(&t), constante);
    }
}

TEST_F(SerialPty, FourDataBitsFailClearly)
{
    // Set before Open: Open fails, the port stays inactive, and the error names the 4 bits.
    porta_.setDataBits(db4);
    EXPECT_FALSE(porta_.Open());
    EXPECT_TRUE(porta_.LastError().contains("4 bits"));
    EXPECT_FALSE(porta_.Active());
    // Changed on an open port: the port stays open with its former settings.
    porta_.setDataBits(db8);
    ASSERT_TRUE(porta_.Open());
    porta_.setDataBits(db4);
    EXPECT_TRUE(porta_.LastError().contains("4 bits"));
    EXPECT_TRUE(porta_.Active());
}

TEST_F(SerialPty, ParityErrorReplacementUndoesTheDriverMarks)
{
    // With the replacement on, the driver marks errors and doubles a real 0xFF;
    // what the port returns has the 0xFF once.
    porta_.setParityType(pcEven);
    porta_.setParityErrorChecking(true);
    porta_.setParityErrorReplacement(true);
    porta_.setParityErrorChar('?');
    ASSERT_TRUE(porta_.Open());
    escreveMestre("\xff" "A");
    // Two bytes written, three waited for: the 0xFF arrives doubled by the driver's marking.
    ASSERT_TRUE(esperaEntrada(3));
    EXPECT_EQ(porta_.Receive(), "\xff" "A");
}

// A pseudo-terminal may or may not take a BOTHER rate: either the port opens
// at that rate, or it stays closed and says which rate the device refused.
TEST_F(SerialPty, NonStandardRateAppliesOrFailsClearly)
{
    for (const TBaudRate v : {br14400, br56000, br128000, br256000}) {
        porta_.setBaudRate(v);
        // The rate as a number, which LastError must contain when the device refuses it.
        const QString bps = QString::number(Velocidade_Bps(v));
        // On success LastError is empty and data flows; the port is closed before the next rate.
        if (porta_.Open()) {
            EXPECT_TRUE(porta_.LastError().isEmpty());
            escreveMestre("ok");
            ASSERT_TRUE(esperaEntrada(2)) << bps.toStdString();
            EXPECT_EQ(porta_.Receive(), "ok");
            porta_.Close();
        } else {
            EXPECT_FALSE(porta_.Active());
            EXPECT_TRUE(porta_.LastError().contains(bps)) << porta_.LastError().toStdString();
        }
    }
}
