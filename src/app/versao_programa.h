#pragma once
// The program's version, as the main window shows it and sends it with the
// web update's reports, and as `merkal-pdv --version` prints it.
inline constexpr const char* VERSAO_PROGRAMA = "2024.302";
