#pragma once
// What a company's registration says about its referential mapping for a
// base year: the last dated registration (TEMPRESAS_REF) valid in December
// of the year, with its chart, its referential plan and the federal
// taxation form of that month (TENQFED).

#include <QString>

#include <optional>

namespace zorv {

class Connection;

// The taxation forms the referential plans are checked against.
enum TFormaTributacao { ftNone = 0, ftLucroPres = 1, ftLucroReal = 2, ftImuneIRPJ = 3, ftIsentoIRPJ = 4 };

struct TCadastroEmpresaReferencial {
    int BDCODEMP = 0;
    QString BDNOMEMP;
    int BDREFEMP = 0;            // yyyymm of the registration row
    int BDCODPLAPADRAO = 0;      // chart (0: none)
    QString BDNOMEPLANO;         // TPLANO_PADRAO.BDNOME
    int BDCODPLAPADRAOREF = 0;   // referential plan (0: none)
    QString BDAPELIDO;           // TPLANO_PADRAO_ECF.BDAPELIDO of that plan
    int BDFORMATRIBUTACAO = 0;   // 0 when the month has no classification
};

// The registration of the company valid in December of the year (the latest
// row with BDREFEMP up to year*100+12); nothing when the company has none.
std::optional<TCadastroEmpresaReferencial> CarregaInformacoesEmpresaReferencial(Connection &c, int empresa, int ano);

} // namespace zorv
