#pragma once
// TfrConsultaFormulasPlanoFormulas ("Consulta de plano de fórmulas"): the
// lines of one formula plan in classification order, and what each yields
// for the companies and period chosen in TfrSelecionaEmpresaValorFormula,
// computed by the evaluator (absolute value with D/C against the line's
// nature). Edit (F2) opens the line editor; "new" (Insert) adds a line
// beside the current one; F4 renumbers the current line's classification;
// the DRE validation checks an income-statement plan.
//
// The plan comes from the owner: a code-search edit whose master edit holds
// the plan code (the line edit of the editor), or SetPlano.

#include "platform/rtl/Currency.h"
#include "platform/ui/TfrConsulta_Padrao_QZM.h"

#include <QHash>
#include <QPointer>

class QPlainTextEdit;

namespace zorv {

class TFiltroConsulta;
class TFormulaMGR;
class TInconsistencias_QZM;
class TParserZorvanta;

class TfrConsultaFormulasPlanoFormulas : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaFormulasPlanoFormulas(QWidget *parent = nullptr);
    ~TfrConsultaFormulasPlanoFormulas() override;

    int Plano() const { return FPlano; }
    int TipoPlano() const { return FTipoPlano; }
    // Lists another plan (the caption keeps the plan's code and name).
    void SetPlano(int plano, const QString &nome = QString());
    TFiltroConsulta *Filtro() const { return FFiltro; }
    // Evaluates the plan for the filter: reloading balances or over those
    // already loaded. False when the list is empty or no company is chosen.
    bool CalculaValores(bool recarregaSaldos);
    bool ValoresCalculados() const { return FParser != nullptr; }
    // The value and D/C the grid shows for a classification and nature.
    QString TextoValor(const QString &classificacao, int natureza, bool dc) const;

    void spEditarClick() override;
    void spNovoClick() override;
    void spSaldoEmpresaClick();
    void spAtualizaValorClick();
    void spValidaDREClick();
    void spTrocaGrupoContaClick();
    void spConsultaDiferencaClick();

    QToolButton *spSaldoEmpresa = nullptr;
    QToolButton *spAtualizaValor = nullptr;
    QToolButton *spValidaDRE = nullptr;
    QToolButton *spTrocaGrupoConta = nullptr;
    QToolButton *spConsultaDiferenca = nullptr;
    QPlainTextEdit *mmDescricaoFormula = nullptr;
    TInconsistencias_QZM *inInconsistencias = nullptr;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
    void FormKeyDown(QKeyEvent *event) override;
    void grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                          const TColunaGrid &coluna, QString &texto) override;

private:
    void montaColunas();
    void atualizaMemo();
    void aposFecharEditor();
    void aplicaSelecaoColuna();
    QString nomeDoPlano() const;

    TFormulaMGR *FFormulaMGR = nullptr;
    TFiltroConsulta *FFiltro = nullptr;
    TParserZorvanta *FParser = nullptr;
    QHash<QString, Currency> FValores;
    int FPlano = 0;
    int FTipoPlano = -1;
    QString FNomePlano;
};

void uConsultaFormulasPlanoFormulas_Initialization();
void uConsultaFormulasPlanoFormulas_Finalization();

} // namespace zorv
