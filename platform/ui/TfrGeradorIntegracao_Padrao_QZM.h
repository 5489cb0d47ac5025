#pragma once
// The register screen of an import layout (a "generator"): how a file of
// another system is read. The base holds what every layout has: "Modelo:"
// edMODELO (the layout's name), "Com delimitador" ckCOMDELIMITADOR and
// "Delimitador:" edDELIMITADOR (one character); the subclass adds its
// fields (formulas of each column) in pnCampos and binds all of them to its
// layout manager in SetDAOFactory.
//
// The delimiter is typed only for a delimited layout: unticking the box
// clears and disables it. Saving a delimited layout with a blank delimiter
// is refused before anything is written: "Campo obrigatório não preenchido,
// por favor verifique." (information) and the focus goes to edDELIMITADOR.

#include "platform/ui/TfrCadastro_Padrao_QZM.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace zorv {

class TfrGeradorIntegracao_Padrao_QZM : public TfrCadastro_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrGeradorIntegracao_Padrao_QZM(QWidget *parent = nullptr);
    ~TfrGeradorIntegracao_Padrao_QZM() override;

    void spOKClick() override;

    bool LayoutDelimitado() const;
    // The delimiter of a delimited layout; a null character otherwise.
    QChar Delimitador() const;

    QLabel *lbMODELO = nullptr;
    QLineEdit *edMODELO = nullptr;
    QCheckBox *ckCOMDELIMITADOR = nullptr;
    QLabel *lbDELIMITADOR = nullptr;
    QLineEdit *edDELIMITADOR = nullptr;
    QFrame *pnCampos = nullptr;

protected:
    // False (having told the user) when the layout cannot be saved.
    virtual bool ValidaLayout();

private:
    void delimitadoAlterado(bool delimitado);
};

} // namespace zorv
