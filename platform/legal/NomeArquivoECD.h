#pragma once
// The file name under which the ECD of one company and period is written
// and looked for: "ECD" + company (six digits) + "_" + form letter + "_" +
// year + "_" + month (two digits) + ".txt", e.g. ECD000015_G_2023_12.txt.

#include <QChar>
#include <QString>

namespace zorv {

QString NomeArquivoECD(int empresa, QChar forma, int ano, int mes);

} // namespace zorv
