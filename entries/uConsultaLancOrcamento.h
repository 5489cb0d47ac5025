#pragma once
// TfrConsultaLancOrcamento ("Consulta de orçamentos"): a company's budget
// rows of one year and, for the row under the cursor, each month's budget
// against what the books realised, the percentage reached and what remains.
//
// Opened as the search of the budget screen (the screen itself, or one of
// its edits, is the owner) it takes that screen's company, year, book and
// cost centre as its filter; confirming a row hands the row's cost centre
// and book back to it. The realised amounts come from the kept balances by
// the routine ZORV_SP_RETORNA_SALDO_CONS_ORCA, up to the current month.

#include "platform/ui/TfrConsulta_Padrao_QZM.h"

#include <QPointer>

#include <array>

class QFrame;
class QGroupBox;
class QLabel;

namespace zorv {

class TfrLancamentoOrcamento;
class TZORV_EMPRESAS_TORCMGR;

class TfrConsultaLancOrcamento : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaLancOrcamento(QWidget *parent = nullptr);
    ~TfrConsultaLancOrcamento() override;

    QString NomePermissao() const override { return QStringLiteral("TfrLancamentoOrcamento"); }

    // The budget screen that opened this query, if any.
    TfrLancamentoOrcamento *TelaOrcamento() const { return m_tela.data(); }

    // Refreshes the summary panel from the row under the cursor.
    void SetPainelOrcamento();
    void spRetirarFiltroCCClick();
    // Centres the summary panel in its outer panel.
    void CentralizaPainel();
    // After the base's resize: the panel stays centred.
    void FormResize();

    void spExcluirClick() override;
    void spRetirarFiltroClick(QObject *sender = nullptr) override;
    void EscolheRegistro() override;

    int FCodEmpresa = 0;
    int FAno = 0;
    int FContabilizacao = 0;
    bool FDetalheCC = false;
    bool fUsaCC = false;
    QString wNomeEmpresa;

    QToolButton *spRetirarFiltroCC = nullptr;
    QFrame *pnSaldoPai = nullptr;
    QGroupBox *pnSaldoFilho = nullptr;
    QLabel *lbConta = nullptr;
    // One label per month m, January first, named after the month's number:
    // lbNomeMes01, lbOrc01 (budgeted), lbRea01 (realised), lbFalta01 (still
    // to realise), lbPer01 (percentage) ... lbOrc12, lbRea12, lbFalta12, lbPer12.
    std::array<QLabel *, 12> lbNomeMes{};
    std::array<QLabel *, 12> lbOrc{};
    std::array<QLabel *, 12> lbRea{};
    std::array<QLabel *, 12> lbFalta{};
    std::array<QLabel *, 12> lbPer{};
    QLabel *lbOrcado = nullptr;
    QLabel *lbRealizado = nullptr;
    QLabel *lbARealizar = nullptr;
    QLabel *lbPercentual = nullptr;
    QLabel *lbTitTotOrcado = nullptr;
    QLabel *lbTitTotRealizado = nullptr;
    QLabel *lbTitTotArealizar = nullptr;
    QLabel *lbTitTotPer = nullptr;
    QLabel *lbTotOrcado = nullptr;
    QLabel *lbTotRealizado = nullptr;
    QLabel *lbTotArealizar = nullptr;
    QLabel *lbTotPer = nullptr;

    QPointer<TZORV_EMPRESAS_TORCMGR> FOrcamentoDAO;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    void AfterAddButtons() override;
    void resizeEvent(QResizeEvent *event) override;
    // After any deletion (one row or all): the panel follows the list.
    void grGridFimProcessoExclusaoRecord() override;
    void grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                          const TColunaGrid &coluna, QString &texto) override;

private:
    void montaPainelSaldo();
    TfrLancamentoOrcamento *procuraTelaOrcamento() const;

    QPointer<TfrLancamentoOrcamento> m_tela;
};

void uConsultaLancOrcamento_Initialization();
void uConsultaLancOrcamento_Finalization();

} // namespace zorv
