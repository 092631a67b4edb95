#pragma once
// The fiscal equipment register (table ECF_EQUIPAMENTO): one row per device,
// found by its serial.
#include <QString>

class TdtmPDV;

// The register id of a device, adding it when new. `modelo` compared
// lower-case: "nfce" takes the NFC-e series (device number = the series in
// three digits, serial "nfce-serie-" + those digits); "ecfnaofiscal" the same
// with the setting "ecf_edtSerieCNF" and "cnf-serie-"; any other model keeps
// the given serial and device number. A new row gets the highest id + 1 and is
// committed in a short transaction of its own (the caller's pending work stays
// pending). Store and device numbers are integers given as text ("" is 0);
// another text throws EConvertError.
qint64 BuscaNroEquipamento(TdtmPDV& pdv, const QString& loja, const QString& ecf, const QString& versao,
                           const QString& modelo, const QString& serie);
