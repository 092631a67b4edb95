# Precompiled headers: the Qt and standard headers most files include,
# parsed once per level instead of once per file. Project headers stay out:
# they change often, and any change to the list rebuilds every file using it.
#
# Off by default. They make a build without a compiler cache about a third
# faster, but a precompiled header carries the absolute paths of the build,
# so ccache cannot reuse what another clone of the tree compiled: a fresh
# clone on a machine with a warm cache (CI) rebuilt in about 12 minutes with
# them and in about 1 minute without. Turn them on (-DMERKAL_PCH=ON) for
# repeated builds in one tree without ccache.
option(MERKAL_PCH "Precompile the common Qt and standard headers" OFF)

set(MERKAL_PCH_NUCLEO
  <algorithm> <array> <cmath> <functional> <map> <memory> <optional>
  <stdexcept> <string> <utility> <vector>
  <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDir> <QElapsedTimer>
  <QFile> <QFileInfo> <QList> <QObject> <QRegularExpression> <QString>
  <QStringList> <QTimer> <QVariant>)

set(MERKAL_PCH_TELAS ${MERKAL_PCH_NUCLEO}
  <QApplication> <QComboBox> <QDialog> <QFrame> <QGridLayout> <QGroupBox>
  <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QMenu>
  <QPixmap> <QProgressBar> <QPushButton> <QScreen> <QTableWidget>
  <QToolButton> <QVBoxLayout> <QWidget>)

set(MERKAL_PCH_TESTES <gtest/gtest.h> <QTemporaryDir>)

# merkal_precompilados(<target> NUCLEO|TELAS [TESTES]): <target> builds the
# precompiled header of that level (TESTES adds GoogleTest).
# merkal_precompilados(<target> REUSE_FROM <donor>): <target> uses the
# donor's. GCC takes it only with the same flags and every macro the donor
# was built with defined alike (more are fine): a donor whose libraries are
# among the target's. Otherwise -Winvalid-pch says "not used because" and
# every file parses the headers again.
function(merkal_precompilados alvo)
  if(NOT MERKAL_PCH)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 _pch "TESTES" "REUSE_FROM" "")
  if(_pch_REUSE_FROM)
    target_precompile_headers(${alvo} REUSE_FROM ${_pch_REUSE_FROM})
    return()
  endif()
  set(_cabecalhos ${MERKAL_PCH_${_pch_UNPARSED_ARGUMENTS}})
  if(_pch_TESTES)
    list(APPEND _cabecalhos ${MERKAL_PCH_TESTES})
  endif()
  target_precompile_headers(${alvo} PRIVATE ${_cabecalhos})
endfunction()
