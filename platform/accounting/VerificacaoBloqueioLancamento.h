#pragma once
// VerificacaoBloqueioLancamento: the check behind the entry-lock component
// of the screens (TBloqueioLancamento_QZM), free of any control.
//
// Given the question (TFiltroBloqueio of one company), it finds the first
// period lock that applies (TBloqLanMGR::Bloqueios) and words it; with
// somenteGerais, locks narrowed to some accounts or participants are passed
// over (the accounts are still being typed). Without a lock it asks the
// period-end subsystem, when one answers, whether a closing covers the
// period. mostrarEmpresa adds "\nEmpresa: code - name" to the sentence.

#include "platform/accounting/TBloqLanMGR.h"
#include "platform/services/VerificacaoBloqueio.h"

#include <QDate>
#include <QString>

#include <functional>

namespace zorv {

class Connection;

// The sentence when a closing of the company covers the period, "" otherwise.
using TZeramentoPeriodo = std::function<QString(Connection &, int empresa, const QDate &inicio, const QDate &fim)>;

struct TBloqueioVerificado {
    QString mensagem; // empty: nothing stops the work
    int motivo = mbNenhum;
};

class VerificacaoBloqueioLancamento {
public:
    // The question names one company (the first of filtro.empresas) and a
    // period whose dates are valid and in order.
    static TBloqueioVerificado Verifica(Connection &c, const TFiltroBloqueio &filtro, bool somenteGerais,
                                        bool mostrarEmpresa, const TZeramentoPeriodo &zeramento = {});

    // Whether a lock is narrowed to some accounts or participants.
    static bool TemListas(Connection &c, int codigoBloqueio);
    // "\nEmpresa: 12 - Name" (no " - Name" for a company without a name).
    static QString LinhaEmpresa(Connection &c, int empresa);
};

} // namespace zorv
