#pragma once
// The checks of a referential mapping (PLANOS_TPLA_ECF) of a chart, plan and
// base year before the ECD or the ECF is exported. Six queries, always run
// in this order, each reporting one finding per account found:
//   1 rural:        (plans 1 and 2 only) accounts mapped to a referential
//                   account of the rural activities (classification 3.1…);
//   2 chart group:  a referential group that does not fit the account's own
//                   group (equity accounts are never reported);
//   3 ref. group:   a referential account of another group than the mapped one;
//   4 compensation: a compensation account outside group 05;
//   5 unprepared:   accounts registered from the year on whose mapping rows
//                   (any year, any plan) hold neither group nor account;
//   6 incomplete:   the year's mapping with a group or an account missing.
// The messages are the exact texts the inconsistency list shows.

#include <QString>
#include <QVector>

#include <functional>

namespace zorv {

class Connection;

struct TInconsistenciaReferencial {
    int passo = 0;            // 1..6, the check that found it
    int codigo = 0;           // CODIGO: the account (BDCODTPLA)
    QString classificacao;    // CLASSIFICACAO
    QString nome;             // NOME_DA_CONTA
    QString mensagem;
};

// One check as the progress window shows it: its text and the position the
// bar moves to when it starts (the maximum is PosicaoFinalValidacao).
struct TPassoValidacaoReferencial {
    int passo;
    int posicao;
    QString texto;
};

// The progress window's heading and maximum.
QString TextoValidacaoReferencial();        // "Verificando Inconsistências..."
constexpr int PosicaoFinalValidacao = 7;
// The six checks in running order, with their texts and positions.
const QVector<TPassoValidacaoReferencial> &PassosValidacaoReferencial();

struct TResultadoValidacaoReferencial {
    QVector<TInconsistenciaReferencial> inconsistencias; // in the checks' order
    bool cancelado = false;                              // progress answered false
    bool temInconsistencias() const { return !inconsistencias.isEmpty(); }
};

// Called before each check (and once with PosicaoFinalValidacao at the
// end); answering false stops before the next check (cancelado).
using TProgressoValidacao = std::function<bool(int posicao, const QString &texto)>;

// Runs the checks; does not mark anything (TPLANOS_TPLA_ECFMGR::MarcarValidado).
// A database error surfaces as EDatabase and the remaining checks do not run.
TResultadoValidacaoReferencial ValidarPreparacaoReferencial(Connection &c, int plano, int planoReferencial, int ano,
                                                            const TProgressoValidacao &progresso = {});

// The labels of the checks: referential groups (1..6) with or without their
// file code ("01-Ativo" / "Ativo"), chart groups (0..5: "Ativo" … "Outros").
QString RotuloGrupoReferencial(int grupo, bool comCodigoExportacao);
QString RotuloGrupoPlano(int grupoPlano);

} // namespace zorv
