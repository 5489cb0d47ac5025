#pragma once
// TfrConfiguracaoFormulas_Padrao_QZM ("Configuração de fórmulas"): the
// dialog that writes one function call of the formula language into a
// formula edit (TEdit_Formula_QZM), opened by the edit's button with the
// edit as owner.
//
// cbTipoFormula lists the functions of the evaluator's table (code and
// text); rgPeriodo offers "Período do relatório" (the default) and
// "Período definido", whose dates edDataInicial/edDataFinal ("Inicial:",
// "Final:") are enabled only for the latter.
//
// Confirming: PodeAdicionarFormula (virtual) may refuse (it tells the user
// why); then the text NOME(p1,p2,...) with the parameters of
// CalcularParametrosFormula (virtual) is written at the edit's cursor.
// A subclass reacts to the chosen function in cbTipoFormulaChange (calls
// the inherited one first).

#include "platform/ui/TEdit_Formula_QZM.h"
#include "platform/ui/TfrDadosComplementaresPadrao.h"

#include <QPointer>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace zorv {

class TEdit_Date_Padrao_QZM;

class TfrConfiguracaoFormulas_Padrao_QZM : public TfrDadosComplementaresPadrao {
    Q_OBJECT
public:
    explicit TfrConfiguracaoFormulas_Padrao_QZM(QWidget *parent = nullptr);
    ~TfrConfiguracaoFormulas_Padrao_QZM() override;

    // [0] (optional) the formula edit, when the owner is not one.
    void SetListaObj(const TListaObj &lista) override;

    // The formula edit served (the owner, or [0]).
    TEdit_Formula_QZM *EditFormula() const { return FEditFormula.data(); }
    // The chosen function's code (BDCODFOR of the lookup), 0 when none, and name.
    int CodigoFuncao() const;
    QString NomeFuncao() const;
    // Chooses the function with that code; false when the table lacks it.
    bool SelecionaFuncao(int codigo);
    bool PeriodoDefinido() const;
    // The call as it would be written: NOME(p1,...).
    QString TextoFormula();

    virtual void cbTipoFormulaChange();
    virtual void rgPeriodoClick();

    QLabel *lbTipoFormula = nullptr;
    QComboBox *cbTipoFormula = nullptr;
    QFrame *pnParametros = nullptr;   // where a subclass puts its own edits
    QGroupBox *rgPeriodo = nullptr;
    QRadioButton *rbPeriodoRelatorio = nullptr;
    QRadioButton *rbPeriodoDefinido = nullptr;
    QLabel *lbDataInicial = nullptr;
    TEdit_Date_Padrao_QZM *edDataInicial = nullptr;
    QLabel *lbDataFinal = nullptr;
    TEdit_Date_Padrao_QZM *edDataFinal = nullptr;

protected:
    virtual bool PodeAdicionarFormula() { return true; }
    virtual QStringList CalcularParametrosFormula() { return {}; }
    // The dates of "Período definido" as the language reads them: 'dd/mm/aaaa'.
    static QString DataFormula(const QDate &data);

    bool ExecutarProcesso() override;
    void ProcessoConfirma() override;

    QPointer<TEdit_Formula_QZM> FEditFormula;

private:
    void montaPainelFuncao();
    void montaPainelPeriodo();
};

} // namespace zorv
