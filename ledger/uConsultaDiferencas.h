#pragma once
// TfrConsultaDiferencas ("Consulta de diferenças"): the days of a period on
// which a company's debits and credits of one book do not match, with the
// day's totals, its difference and the running difference. Opened from the
// entry screen ("Consultar diferenças", the entry screen as owner), whose
// company it follows; from a row, Enter or a double click opens the entry
// query on that row's company and date.
//
// The days come from SP_RETORNA_DIFERENCAS_ZORV_TLAN; the statement the
// screen would run as a select is kept as the base query's text (what the
// filtered bar and a refresh name), while the rows are the routine's.

#include "platform/ui/TfrConsulta_Padrao_QZM.h"

#include <QPointer>

class QToolButton;

namespace zorv {

class TComboBox_Padrao_QZM;
class TEdit_Codigo_Search_QZM;
class TEdit_Date_Padrao_QZM;
class TFieldsContainer;
class TLancamentoMGR;
class TSelecionaFiliais_QZM;

class TfrConsultaDiferencas : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaDiferencas(QWidget *parent = nullptr);
    ~TfrConsultaDiferencas() override;

    TEdit_Date_Padrao_QZM *edDataInicial = nullptr;
    TEdit_Date_Padrao_QZM *edDataFinal = nullptr;
    TComboBox_Padrao_QZM *cbCONTABILIZACAO = nullptr;
    QToolButton *spFiliais = nullptr;
    TSelecionaFiliais_QZM *SelecionaFiliais = nullptr;
    TFieldsContainer *fieldsContainerDiferencas = nullptr;

    // Runs the query (nothing while the screen has no manager).
    void pConsultaDiferencas();
    // The statement of the last run (the routine called as a select).
    QString UltimoComando() const { return m_comando; }
    TLancamentoMGR *LancamentoDAO() const { return m_lancamento; }
    // Opens the entry query on the current row.
    void AbreConsultaLancamento();
    // Enter or a double click in the grid.
    void EscolheRegistro() override;

    void cbCONTABILIZACAOChange();
    void cbCONTABILIZACAOExit();
    void spFiliaisClick();
    // The first activation puts the focus on the initial date.
    void FormActivate();

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
    void FormShow() override;
    void OnActivate() override;
    void FormClose() override;
    void FormKeyDown(QKeyEvent *event) override;
    void Select_Consulta() override;
    bool PodeDeletarRegistro() override { return false; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaPainelFiltro();
    bool donoEhLancamento() const;
    TEdit_Codigo_Search_QZM *editEmpresaDoDono() const;

    TLancamentoMGR *m_lancamento = nullptr;
    QString m_comando;
    bool m_ativado = false;
    bool m_saindoParaGrade = false;
};

void uConsultaDiferencas_Initialization();
void uConsultaDiferencas_Finalization();

} // namespace zorv
