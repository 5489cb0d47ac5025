#pragma once
// Rules of the year-end closing preparations that need no screen: the
// period names, which preparation kinds a periodicity needs, and the
// validation of the options of one period.
//
// A preparation kind (BDTIPO) is the period it serves: 0 annual, 1-4 the
// quarters, 5 monthly. A periodicity is the item of the closing screen's
// period list: 1 annual, 2 quarterly, 3 monthly.

#include <QList>
#include <QString>
#include <QStringList>

namespace zorv {

// "Anual", "T1", "T2", "T3", "T4", "Mensal": the names of the ordinary
// preparation's periods (index = kind); they also compose the names of the
// controls of each tab ("edT2Conta", "ckMensalPL").
const QStringList &C_PERIODOS_ENC();

// The kinds of the political-parties "Encerramento:" list ("Anual",
// "1º trimestre" … "4º trimestre"); the text of a kind, empty outside 0-4.
const QStringList &C_TIPOS_PREP_PARTIDO();
QString TextoTipoPreparacaoPartido(int tipo);

enum : int {
    PeriodicidadeAnual = 1,
    PeriodicidadeTrimestral = 2,
    PeriodicidadeMensal = 3,
};

// The kinds a periodicity needs: {0}, {1,2,3,4}, {5}; empty otherwise.
QList<int> TiposDaPeriodicidade(int periodicidade);

// The options of one preparation as typed (0 / empty for none).
struct OpcoesPreparacaoEnc {
    int Conta = 0, Historico = 0;
    QString Complemento, Lote;
    bool Contrapartida = false, Transferencia = false;
    int Lucro = 0, Prejuizo = 0, HistoricoTrans = 0;
    QString ComplementoTrans, LoteTrans;
};

// One finding of a validation: the text shown and the control it points to
// (an object name of the screen).
struct LinhaValidacaoPrep {
    QString texto;
    QString controle;
    bool operator==(const LinhaValidacaoPrep &) const = default;
};

// The ordinary preparation: a period may be left empty, but account and
// history go together, and a transfer needs its accounts and histories.
// Texts are prefixed with the period name ("T2: Deve ser informada a conta
// e o histórico"); controls are "ed" + period + "Conta" / "Lucro".
QList<LinhaValidacaoPrep> ValidaPeriodoPreparacao(int tipo, const OpcoesPreparacaoEnc &o);

// The political-parties preparation: account and history are required, the
// transfer needs its accounts and history, and at least one account must be
// ticked. Controls: "edCODTPLA", "edPLCTALUCRO", "lvLista".
QList<LinhaValidacaoPrep> ValidaPreparacaoPartido(const OpcoesPreparacaoEnc &o, int contasMarcadas);

// The tab a validation line's control lives on: "tsDadosGerais" for the
// annual controls ("Anual" in the name), else "ts" + period name; empty when
// the name carries no period.
QString AbaDoControlePreparacao(const QString &controle);

} // namespace zorv
