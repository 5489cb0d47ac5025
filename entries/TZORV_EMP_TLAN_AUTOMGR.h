#pragma once
// TZORV_EMP_TLAN_AUTOMGR: the automatic entries of a company
// (ZORV_EMP_TLAN_AUTO, key BDCODEMP + BDCHAVE) and their posting.
//
// As a register manager (TZORV_EMP_TLAN_AUTOMGR.cpp) it loads, posts and
// deletes automatic entries; the four apportionment managers of the screen
// are its aggregates (posted and deleted with it). A new row takes its key
// from the key service (GetChaveServidor) inside the post's transaction.
//
// Posting (TZORV_EMP_TLAN_AUTOMGR_Contabilizacao.cpp; what a posting builds:
// LancamentoAutomatico.h). PreparaContabilizacao fills FDAOContabilizacao
// with one row per entry to generate (columns of ColunasContabilizacao);
// VerificaContabilizacao checks the entry locks of the rows marked
// BDCHECK; RealizarContabilizacao posts the rows marked BDCHECK and
// LimparContabilizacao deletes the postings of the rows marked BDEXCLUIR,
// each joining the caller's transaction (opening one when there is none);
// ConfirmarContabilizacao does both and writes the audit record in one
// transaction (the posting screen's confirmation).

#include "entries/LancamentoAutomatico.h"
#include "platform/db/TDAOFactory.h"
#include "platform/rtl/Currency.h"

#include <QStringList>

namespace zorv {

class Connection;
class TZORV_EMP_TLAN_AUTOCCMGR;

class TZORV_EMP_TLAN_AUTOMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela();     // "ZORV_EMP_TLAN_AUTO"
    static const QString &TipoChave();  // the key service kind: "ZORV_EMP_TLAN_AUTO"

    TZORV_EMP_TLAN_AUTOMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);

    // On the template of dmZorvantaEmpresas (editing) or
    // dmZorvantaConsultaEmpresas; CreateMgrFirst0 opens it empty.
    static TZORV_EMP_TLAN_AUTOMGR *CreateMgr(QObject *owner, bool editing);
    static TZORV_EMP_TLAN_AUTOMGR *CreateMgrFirst0(QObject *owner, bool editing);

    // --- register (TZORV_EMP_TLAN_AUTOMGR.cpp) -----------------------------------
    // Opens one automatic entry; false when there is none.
    bool SelectCadastro(int empresa, qint64 chave);
    // Opens every automatic entry of the company in key order.
    void SelectConsulta(int empresa);
    // The next key of the company's automatic entries (key service, joins the
    // caller's transaction).
    static qint64 GetChaveServidor(Connection &c, int empresa, int tipo = 0, int n = 1);
    // Whether the scheduler has a plan for a process (QWB_BASE_TPLANO).
    static bool TemPlanoGLUVO(Connection &c, int processo = 10);
    // Whether entries were already posted from the automatic entry (either
    // link table).
    static bool TemOnline(Connection &c, int empresa, qint64 chave);

    TLancAutomatico GetLinha() const { return TLancAutomatico::Le(*this); }

    // --- posting (TZORV_EMP_TLAN_AUTOMGR_Contabilizacao.cpp) ---------------------
    // Run state, set by the task (FIsGLUVO: no user) or left at its defaults
    // by the screen (which prepares the current row's provision and
    // instalments).
    bool FIsGLUVO = false;
    int FEmpresa = 0;
    int FReferencia = 0;      // yyyymm of the run
    int FDataAntPos = 0;      // passed through
    int FTipoExecucao = 0;    // passed through
    TTipoContabilizacao FTipoContabilizacao = tcProvisao;
    // Read back after a run.
    int FQuantidadeBloqueio = 0;   // rows refused by entry locks
    QString FMensagemBloqueio;     // the lock message (of the last refusal)
    int FQuantidadeContabilizada = 0;  // entries posted by this manager so far

    // The prepared rows: BDCHECK, BDEXCLUIR ('TRUE'/'FALSE'), BDORDEMPAR (0
    // provision), BDDATA, BDDEBITO, BDCODTERD, BDCREDITO, BDCODTERC,
    // BDCONTABILIZACAO, BDVALOR, BDCODTPHI, BDCOMPL, BDCODEMP, BDCHAVE.
    TDAOFactory *FDAOContabilizacao = nullptr;
    static const QStringList &ColunasContabilizacao();

    // Opens this manager on the company's (FEmpresa) automatic entries whose
    // provision is marked for the scheduler, falls in the reference month and
    // is not posted yet.
    void SelectProvisoesGLUVO();
    // Fills FDAOContabilizacao. Screen (FIsGLUVO false): the current row's
    // provision and instalments (a "Parcelamento": its paid instalments, on
    // the payment date and value), posted ones with BDCHECK 'FALSE', the
    // others 'TRUE'. Task: tcProvisao, the current row's provision when due
    // and not posted; tcPagamento, every due instalment or payment of the
    // company's automatic entries marked BDGLUVOPAR in the reference month
    // not posted yet.
    void PreparaContabilizacao();
    // Counts in FQuantidadeBloqueio (and unmarks) the rows marked BDCHECK
    // that the entry locks refuse; FMensagemBloqueio keeps the message.
    void VerificaContabilizacao(TDAOFactory *linhas);
    // Posts the rows marked BDCHECK; true when something was posted. A row
    // already posted (its link exists, even one another run is writing) is
    // skipped.
    bool RealizarContabilizacao(TDAOFactory *linhas);
    // Deletes the postings (entries and links) of the rows marked BDEXCLUIR.
    void LimparContabilizacao(TDAOFactory *linhas);
    // The posting screen's confirmation: Limpar, Realizar and the audit record
    // in one transaction; true when something was posted.
    bool ConfirmarContabilizacao(TDAOFactory *linhas);
    // Posts (or re-posts nothing when already posted) the payment of one
    // instalment of a "Parcelamento": the settlement screen's button.
    bool ContabilizaPagamento(int empresa, qint64 chave, int ordem);
    // Writes one audit record (ZORV_EMP_TLAN_AUTO) with the lines collected
    // since the last one (instalments and entry keys posted and deleted);
    // nothing when none. Joins the caller's transaction.
    void GravarLogContabilizacao(Connection &c);
    const QStringList &LinhasLog() const { return m_linhasLog; }
    // Kept for the task's call; the prepared rows are never cached between runs.
    void SetControlMemory(bool ativo) { m_controleMemoria = ativo; }

protected:
    // A new row without key takes one from the key service inside the post.
    void ChangesPreparing(Connection &c) override;
    // Regenerates the instalments of every inserted or altered row in the
    // post's transaction (refusing a last instalment of zero or less).
    void ChangesApplied(Connection &c, const ChangeLog &log) override;

    QStringList m_linhasLog;
    bool m_controleMemoria = false;
};

} // namespace zorv
