#pragma once
// The splash window shown while the program starts: borderless, centred,
// "Bem vindo ao MERKAL" in white over the optional picture
// "Imagens\Login\splash.bmp", with a running progress strip.
#include <QWidget>

class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* parent = nullptr);
};
