#pragma once
// TCriaPlanosCopiaZorv: copies a formula plan into a new one. The new
// plan's row must exist (the register saves it first); the copier brings
// over the source's lines (ZORV_BASE_TFORMULA_TPFO with their participants,
// or the monthly lines of a kind-9 plan) and, for a CPC 26 plan, its grid
// of columns, rows and cells, keeping codes and classifications. The new
// plan takes the automatic-link flag given. One transaction: all or nothing.
//
// Kind tpPlanilha copies an entry template instead: the source template's
// entries (ZORV_PLANILHAS_TLAN) with their cost-centre splits
// (ZORV_PLANILHAS_TLCC) go into the new template, whose header must exist,
// under new entry keys (key service, kind "ZORV_PLANILHAS_TLAN", company =
// the template's code) in the source's key order. Both templates must be
// bound to the same chart, histories plan and cost-centre plan.

#include <QObject>
#include <QString>

namespace zorv {

class Connection;

enum TTipoPlanoCopia { tpPlanoFormulas = 0, tpPlanilha = 1 };

class TCriaPlanosCopiaZorv : public QObject {
    Q_OBJECT
public:
    static inline const QString MsgPlanosDiferentes = QStringLiteral(
        "O plano de contabilização informado difere do plano de contabilização a ser copiado. Não se esqueça de "
        "verificar a planilha selecionada.");

    // tipoPlano: the kind of plans copied (TTipoPlanoCopia: 0 formula plans).
    explicit TCriaPlanosCopiaZorv(QObject *owner = nullptr, int tipoPlano = 0);

    void SetCodigoNovoPlano(int codigo) { m_novo = codigo; }
    void SetApelidoNovoPlano(const QString &apelido) { m_apelido = apelido; }
    void SetCodigoCopiar(int codigo) { m_origem = codigo; }
    void SetESTRUTURADMPLCPC26(bool cpc26) { m_cpc26 = cpc26; }
    void SetRelatorio(int tipo) { m_relatorio = tipo; }
    void SetVinculoPlanoContas(bool vinculo) { m_vinculo = vinculo; }

    // Copies on the owner's connection (see ConexaoDoDono). Nothing is
    // copied when either code is 0 or both are the same; false then.
    bool CriarCopia();
    bool CriarCopia(Connection &c);
    // Lines (or monthly lines, or grid rows) copied by the last run.
    int LinhasCopiadas() const { return m_copiadas; }

private:
    bool copiaPlanilha(Connection &c);

    int m_tipoPlano = 0;
    int m_novo = 0;
    QString m_apelido;
    int m_origem = 0;
    bool m_cpc26 = false;
    int m_relatorio = 0;
    bool m_vinculo = false;
    int m_copiadas = 0;
};

} // namespace zorv
