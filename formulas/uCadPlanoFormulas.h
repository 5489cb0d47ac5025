#pragma once
// TfrCadPlanoFormulas: the formula-plan register ("Cadastro de plano de
// fórmulas"). One plan at a time through the FieldsContainer: code, short
// name, name, kind, base chart and the options each kind allows (see
// PlanoFormulasRegras.h). A new plan may copy the lines of another plan
// (edCopiaPlano) and, when tied to a chart, opens the account selection so
// that chart accounts become its first lines.

#include "platform/db/TDAOFactory.h"
#include "platform/ui/TfrCadastro_Padrao_QZM.h"

#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace zorv {

class TComboBox_FormulaRelatorio;
class TComboBox_Loockup_Padrao_QZM;
class TCriaPlanosCopiaZorv;
class TEdit_Codigo_Search_ZorvantA;
class TPlanoFormulaMGR;
class TfrSelecionaContasFormulas;

class TfrCadPlanoFormulas : public TfrCadastro_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrCadPlanoFormulas(QWidget *parent = nullptr);
    ~TfrCadPlanoFormulas() override;

    QLabel *lbCODPFOR = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODPFOR = nullptr;
    QLabel *lbAPEPFOR = nullptr;
    QLineEdit *edAPEPFOR = nullptr;
    QLabel *lbNOMPFOR = nullptr;
    QLineEdit *edNOMPFOR = nullptr;
    QLabel *lbTIPFOR = nullptr;
    TComboBox_FormulaRelatorio *edTIPFOR = nullptr;
    QLabel *lbCODPLAPADRAO = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODPLAPADRAO = nullptr;
    QLabel *pnNomPlaPadrao = nullptr;
    QCheckBox *ckESTRUTURADMPLCPC26 = nullptr;
    QCheckBox *ckDRELeiaute8 = nullptr;
    QCheckBox *ckNaturezaTitulo = nullptr;
    QLabel *lbCopiaPlano = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCopiaPlano = nullptr;
    QLabel *pnNomCopiaPlano = nullptr;
    QCheckBox *ckCadAutomatico = nullptr;
    QLabel *lbTotalizadorECD = nullptr;
    TComboBox_Loockup_Padrao_QZM *cbTotalizadorECD = nullptr;
    QLabel *imAjudaTotalizadorECD = nullptr;

    // The account selection opened by the last save of a new plan (null
    // when none is open).
    TfrSelecionaContasFormulas *SelecaoContas() const { return FSelecaoContas.data(); }
    bool Inserindo() const { return FInserindo; }

    // Handlers (public so that the screen's tests can name them).
    void edTIPFORChange();
    void edCODPLAPADRAOExit();
    void edCopiaPlanoEnter();
    void ckESTRUTURADMPLCPC26Click();
    void ckNaturezaTituloClick();
    void ckCadAutomaticoClick();

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormClose() override;

private:
    void montaPainelPlano();
    void montaPainelOpcoes();
    void ligaContainer();
    // Option availability for the kind and chart on screen.
    void aplicaOpcoes();
    // Enabling of the totalizer and the container's last edit.
    void aplicaTotalizador();
    void defineUltimoEdit();
    // Fills the totalizer lookup with the plan's line levels and selects the stored one.
    void carregaTotalizador(int valorArmazenado);
    void habilitaChaveNova(bool novo);
    void validaGravacao(bool &inconsistente);
    void antesDeGravar(bool &abortar);
    void depoisDeGravar();
    int codigoPlano() const;

    TPlanoFormulaMGR *FPlanoFormulaDAO = nullptr;
    TCriaPlanosCopiaZorv *FCriaPlanoCopia = nullptr;
    QPointer<TfrSelecionaContasFormulas> FSelecaoContas;
    bool FInserindo = false;
    bool FDeletando = false;
    bool FNovoGravado = false;   // the last confirmation saved a new plan
};

void uCadPlanoFormulas_Initialization();
void uCadPlanoFormulas_Finalization();

} // namespace zorv
