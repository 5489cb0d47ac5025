#pragma once
// TConsultaGrupoDAO: the grouped manager of the tree queries
// (TfrConsulta_Padrao_TreeView_QZM). Its rows are those of a statement the
// screen gives (SetSQL with bound values), not a table's; the screen returns
// it from setDaoFactory and reloads it when the selected node changes.
//
//     auto *dao = TConsultaGrupoDAO::CreateMgr(this, true);
//     dao->FTodosRegistros = true;
//     dao->SetSQL("select * from ZORV_CONF_DE_PARA_PLANO_CONTAS where BDCODPLAPADRAO = ?", {plano});
//     dao->Executa();
//     ...
//     dao->Reload(true);   // the same statement again, back on the same row
//
// Options (plain members; the tree base honours them):
// - FTodosRegistros: every row of the statement is fetched at once (no
//   packets), so counts, totals and in-memory filters see the whole result;
// - FListaNodosPai: the tree keeps, for each node, the list of its parents'
//   values (ListaNodosPai), which a subclass reads to build a node's rows;
// - FPesquisaRapidaNodoAnterior: after a rebuild the tree looks for the node
//   selected before by its path of texts first (a quick path), before any
//   default selection;
// - FFocoUltimoNodo: after a rebuild the last node (the deepest last one)
//   is selected instead of the first;
// - FGuardaNodosExpandidos: the paths of the expanded nodes are remembered
//   across rebuilds (NodosExpandidos) and expanded again when they exist.
//
// Reload events: SetonBeforeReload / SetonAfterReload run around every
// Reload (a screen keeps or restores its own state there).

#include "platform/db/TDAOFactory.h"

#include <QStringList>
#include <QVariantList>

#include <functional>

namespace zorv {

class TConsultaGrupoDAO : public TDAOFactory {
    Q_OBJECT
public:
    // On a template of a data module and a table (the table may be empty:
    // the rows are the statement's alone).
    TConsultaGrupoDAO(QObject *owner, const QString &dataModuleName, const QString &dataSetName,
                      const QString &tableName, TDataBaseType dbType = dtFireBird, TTypePost typePost = tpTable);

    // On the generic TSQL table (template "TBSQL" of "dmQZMConsulta", or no
    // template when that module is not created). integracao: the changes
    // stay in memory (tpMemory: a screen edits the rows and writes them
    // through its own managers); else tpTable.
    static TConsultaGrupoDAO *CreateMgr(QObject *owner, bool integracao);
    // On a named template and table.
    static TConsultaGrupoDAO *CreateMgr(QObject *owner, const QString &dataModuleName, const QString &dataSetName,
                                        const QString &tableName, TDataBaseType dbType = dtFireBird,
                                        TTypePost typePost = tpTable);

    // --- the statement -------------------------------------------------------------
    // Installs the statement and its bound values (does not run it).
    void SetSQL(const QString &sql, const QVariantList &params = QVariantList());
    QString GetSQL() const { return FSQL; }
    QVariantList GetParams() const { return FParams; }
    // Runs the installed statement (every row at once when FTodosRegistros).
    void Executa();
    // Installs and runs.
    void Executa(const QString &sql, const QVariantList &params = QVariantList());
    // Runs the last statement again; manterPosicao: back on the same record
    // number (the last row when there are fewer rows now). The reload events
    // run around it. Without a statement (never run) it does nothing.
    void Reload(bool manterPosicao);
    void Reload() { Reload(false); }

    // Paging face: a screen whose rows come from a paged source (the
    // on-screen ledger's TRazaoVideoFonte fills this manager's dataset)
    // installs how to read them again; Reload then runs it between the
    // reload events instead of the statement, and the source keeps its node
    // and page. Without it (an empty function) Reload runs the statement.
    void SetRecarga(std::function<void(bool manterPosicao)> f) { m_recarga = std::move(f); }
    bool TemRecarga() const { return bool(m_recarga); }

    void SetonBeforeReload(std::function<void()> f) { m_antes = std::move(f); }
    void SetonAfterReload(std::function<void()> f) { m_depois = std::move(f); }

    // --- options the tree screens set ------------------------------------------------
    // Whether the manager numbers new rows itself (a register's code); the
    // ledger screens, whose rows are read only, turn it off.
    void SetControlaCodigo(bool on) { FControlaCodigo = on; }
    bool GetControlaCodigo() const { return FControlaCodigo; }
    bool FControlaCodigo = true;
    bool FTodosRegistros = false;
    bool FListaNodosPai = false;
    bool FPesquisaRapidaNodoAnterior = false;
    bool FFocoUltimoNodo = false;
    bool FGuardaNodosExpandidos = false;

    // The paths (node texts from the root, joined by "\n") of the nodes
    // expanded at the last rebuild, kept by the tree when
    // FGuardaNodosExpandidos is on.
    QStringList NodosExpandidos;
    // The values of the selected node's parents, root first, kept by the
    // tree when FListaNodosPai is on.
    QVariantList ListaNodosPai;

private:
    QString FSQL;
    QVariantList FParams;
    std::function<void(bool)> m_recarga;
    std::function<void()> m_antes;
    std::function<void()> m_depois;
};

} // namespace zorv
