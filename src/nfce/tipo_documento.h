#pragma once
// The kind of an electronic document by its model number: it chooses the
// emitter's communication folder and the prefixes of its requests.
#include <QString>

// "65" -> "NFCE", "99" -> "NFSE", any other model -> "NFE".
QString Tipo_Documento(const QString& modelo);
