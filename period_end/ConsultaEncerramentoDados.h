#pragma once
// What the closing query, its undo and the companies overview decide without
// a window: how a closing row reads in the grids, the statements they list
// (every value bound), which accounts a closing shows, and the checks that
// may keep a closing from being undone.
//
// Closing rows are ZORV_EMPRESAS_TENCEXE with the user's name (BDNOMUSU) and,
// in the overview, the company's name (BDNOMEMP); the query's own list is
// TEncExercicioMGR::GetConsultaZeramento.
//
// Accounts of a closing: the rows of ZORV_TENCEXE_CONTAS with its key; when
// there are none and the closing was made by a political-parties
// preparation (BDCHAVEPREP > 0), that preparation's accounts of the kind
// the closing's dates give (0 for a first-to-fourth-quarter span, else the
// quarter of the end). A monthly preparation is kept under kind 5, which no
// pair of dates gives: when the derived kind finds nothing, the
// preparation's monthly accounts (kind 5) are shown, so such a closing never
// shows an empty list when its preparation still exists.
//
// Undo checks (TExclusaoEncerramento::PodeExcluir), in order, for each row
// a deletion reaches:
//   1. booking-chart change: TEMPRESAS_BACKUP_ONLINE has a row for the
//      company or its head office at or after the closing's end month: the
//      user is told and the row stays;
//   2. archived bookkeeping in the closing's period: the row stays, nothing
//      is asked (the archive says nothing either);
//   3. SPED files exported for the company in the period: the four-button
//      question (kept across the rows of one deletion: "Sim para todos" and
//      "Não para todos" are not asked again), then an administrator must
//      identify unless "Sim para todos" was already standing; the question
//      and who authorised go to the audit lines.
// Reinicia() clears what one deletion keeps, so the next deletion asks again.

#include "platform/accounting/TFiltroLancamentoMGR.h"

#include <QDate>
#include <QObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace zorv {

class Connection;
class TFiltroConsulta;

// One closing row as the checks read it.
struct TEncerramentoLinha {
    int empresa = 0;
    qint64 chave = 0;
    QDate dataInicial;
    QDate dataFinal;
    QDate dataLancamento;
    int conta = 0;          // counterpart account (BDCODTPLA)
    int plano = 0;          // chart of the closing (BDCODPLANOS)
    qint64 chavePreparacao = 0; // political-parties preparation (BDCHAVEPREP)
};

class TConsultaEncerramentoDados {
public:
    // --- display ------------------------------------------------------------------
    // BDCONTABILIZACAO: "Fiscal" 1, "Societária" 2, "Ambas" any other value.
    static QString TextoContabilizacao(const QVariant &valor);
    // 'TRUE' (any case, or a true boolean) reads "Sim"; anything else "Não".
    static QString TextoSimNao(const QVariant &valor);
    // The columns shown as "Sim"/"Não".
    static bool ColunaSimNao(const QString &coluna);

    // --- statements -----------------------------------------------------------------
    // Accounts of a closing: BDCTAENC, BDCTALON, BDNOMCTA.
    static TComandoSql SqlContasEncerramento(int empresa, qint64 chave, int plano);
    // Accounts of a political-parties preparation: the same three columns.
    static TComandoSql SqlContasPreparacao(int planoOnline, int plano, int tipo, qint64 chavePreparacao);
    // The entries a closing posted (columns of the entries browser).
    static TComandoSql SqlLancamentosEncerramento(int empresa, qint64 chave);

    // The overview. Companies of the filter with closings in its period and
    // book: BDTODOS ('Todas'), BDCODEMP, BDNOMEMP, grouped by company.
    static TComandoSql SqlEmpresasComEncerramento(const TFiltroConsulta &filtro);
    // Closing rows (with BDNOMUSU and BDNOMEMP) of one company of the filter
    // (0: every company of the filter), by company and key.
    static TComandoSql SqlEncerramentosFiltro(const TFiltroConsulta &filtro, int empresa);

    // The statement the detail of a closing lists: its own accounts, else
    // its preparation's (kind from the dates, then the monthly kind).
    static TComandoSql ContasDoEncerramento(Connection &c, const TEncerramentoLinha &linha, int planoOnline);

    // --- undo ------------------------------------------------------------------------
    // TEMPRESAS_BACKUP_ONLINE has a row of the company or of its head office
    // with BDREFPROCESSO at or after the month of fim.
    static bool HouveTrocaPlano(Connection &c, int empresa, const QDate &fim);
    // The company's name in force ("" when unknown).
    static QString NomeEmpresa(Connection &c, int empresa);

    static QString MsgTrocaPlano(const QString &usuario);
    static QString MsgExportacaoSped(const QString &usuario);
    static QString MsgOutraEmpresa(int empresa, const QString &nome);
    static QString MsgExcluirFiliais();
};

// Who an authorisation identified.
struct TAutorizacaoExclusao {
    QString nome;
    bool administrador = false;
};

// The undo checks of one deletion (see the file's comment). The screen keeps
// one and calls Reinicia() when the deletion ends.
class TExclusaoEncerramento {
public:
    // Whether SPED files were exported for the company in the period.
    using TExisteExportacao = std::function<bool(int empresa, const QDate &ini, const QDate &fim)>;
    // The authorisation dialog: who identified, or nullopt when cancelled.
    using TAutoriza = std::function<std::optional<TAutorizacaoExclusao>()>;

    TExclusaoEncerramento(TExisteExportacao existeExportacao, TAutoriza autoriza);
    // The framework's authorisation dialog, any user may identify.
    static TAutoriza AutorizacaoPadrao(QObject *owner);

    // False keeps the row; usuario is the logged-in user's name.
    bool PodeExcluir(Connection &c, const TEncerramentoLinha &linha, const QString &usuario);
    void Reinicia();

    // The SPED answer kept across the rows (6 Sim, 7 Não, 13 Não para todos,
    // 14 Sim para todos; 0 none) and whether the last authorisation passed.
    int FverificaMsgExclusao = 0;
    bool FUsuarioValido = false;
    // The lines for the audit record of the deletion.
    QStringList LinhasLog;

private:
    TExisteExportacao m_existeExportacao;
    TAutoriza m_autoriza;
};

} // namespace zorv
