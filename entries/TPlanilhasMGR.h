#pragma once
// TPlanilhasMGR: the entry templates (ZORV_BASE_TPLANILHAS, template dataset
// tbPlanilhas), the headers the template register edits and its query lists.
//
// What the register must never get wrong is checked again inside the
// transaction that writes the header, against the table as it is then:
//   - a template's name is unique after trimming and upper-casing;
//   - a template with entries keeps its online-plan configuration;
//   - a new template's code comes from the key service (kind
//     "ZORV_BASE_TPLANILHAS", company 0), reserved in that transaction, so a
//     failed insert takes the code back and two users never get the same one;
//   - the entries of the template to copy (SetCopia) are copied into the new
//     one in that same transaction: header and entries are stored together
//     or not at all.
// Deleting a template deletes its entries and their cost-centre splits in
// the delete's transaction.
// A refusal raises EPlanilhaRecusada with the user's message; the fields
// container reports it and nothing is stored.

#include "platform/accounting/TCriaPlanosCopiaZorv.h"
#include "platform/db/TDAOFactory.h"

#include <QPointer>
#include <QString>

namespace zorv {

class Connection;

class EPlanilhaRecusada : public EDatabase {
public:
    using EDatabase::EDatabase;
};

class TPlanilhasMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela();     // "ZORV_BASE_TPLANILHAS"
    static const QString &TipoChave();  // key kind of the template codes

    static inline const QString MsgNomeDuplicado = QStringLiteral("Nome já cadastrado em outra planilha.");
    static inline const QString MsgPlanoEmUso =
        QStringLiteral("Plano online não pode ser alterado pois está em uso pela planilha!");

    TPlanilhasMGR(QObject *owner, const QString &dataModuleName);
    // editing: dmZorvantA; else dmZorvantaConsulta (the query's).
    static TPlanilhasMGR *CreateMgr(QObject *owner, bool edicao);

    // The entries of a template (ZORV_PLANILHAS_TLAN rows).
    int ContaLancamentos(int planilha) const;
    static int ContaLancamentos(Connection &c, int planilha);
    // Whether another template (code other than excetoCodigo; 0: none left
    // out) has this name once both are trimmed and upper-cased.
    bool ExisteNome(const QString &nome, int excetoCodigo) const;
    static bool ExisteNome(Connection &c, const QString &nome, int excetoCodigo);
    // The chart, histories plan and cost-centre plan of an online-plan
    // configuration (0 when it has none); false when it does not exist.
    static bool PlanosDaConfiguracao(Connection &c, int planoOnline, int *planoContas, int *planoHist,
                                     int *planoCentros);

    // The next insert takes a code from the key service (the code the
    // container proposed is replaced; see CodigoGravado). Off: the typed
    // code is kept and the key service will not hand it out later.
    void SetGerarCodigo(bool gerar) { m_gerarCodigo = gerar; }
    // The copier run, inside the next insert's transaction, for the new
    // template (its new code is set here); null: no copy. The screen sets
    // it before each post; an insert that stored uses it up.
    void SetCopia(TCriaPlanosCopiaZorv *copia) { m_copia = copia; }
    // The code of the header the last Commit inserted (0: none).
    int CodigoGravado() const { return m_codigoGravado; }

    // Deletes a template with its entries and splits, in one transaction.
    static void ExcluiPlanilha(Connection &c, int planilha);

protected:
    void ChangesPreparing(Connection &c) override;
    void ChangesApplying(Connection &c, const ChangeLog &log) override;
    void ChangesApplied(Connection &c, const ChangeLog &log) override;
    void ChangesCommitted() override;

private:
    bool m_gerarCodigo = false;
    QPointer<TCriaPlanosCopiaZorv> m_copia;
    int m_codigoGravado = 0;
    int m_codigoInserindo = 0;
};

} // namespace zorv
