#pragma once
// The look-ups of the account-range report base, kept out of the screen:
// the secondary charts a company has prepared, the first and last account
// and the fields of a secondary chart, and the deepest level of a chart.
// The secondary charts are a register that may not be installed; without it
// every look-up answers nothing.

#include <QList>
#include <QString>
#include <QVariant>

namespace zorv {

class Connection;

// The register of secondary charts (PLANOS_TPLA_SECUNDARIO) is installed.
bool temPlanoSecundario(Connection &c);

// The first (or, with ultima, the last) account of a secondary chart in
// long-code order; 0 when there is none.
int contaExtremaSecundario(Connection &c, int planoSecundario, bool ultima);

// The fields of an account of a secondary chart the report reads.
enum class CampoContaSecundario { Tipo, Classificacao };
QVariant campoContaSecundario(Connection &c, int planoSecundario, int conta, CampoContaSecundario campo);

// The deepest level of a chart: for a secondary chart the most points of a
// long code, otherwise the chart's own highest BDNIVEL; 0 when unknown.
int nivelMaximoPlano(Connection &c, int plano, int planoSecundario);

// The secondary charts prepared for a company on its chart, with their names.
struct PlanoSecundarioPreparado {
    int codigo = 0;
    QString nome;
};
QList<PlanoSecundarioPreparado> planosSecundariosPreparados(Connection &c, int empresa, int plano);

// The kind (BDTIPO) of a secondary chart; 0 when unknown.
int tipoPlanoSecundario(Connection &c, int planoSecundario);

} // namespace zorv
