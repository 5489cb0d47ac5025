#pragma once
// The register screen of an import layout (a "generator"): how a file of
// another system is read. The base holds what every layout has: the code
// edCodImportacao ("Código:"; the subclass gives its search screen and binds
// it as the key), "Modelo:" edModelo (the layout's name), "Com delimitador"
// ckComDelimitador and "Delimitador:" edDelimitador (one character); the
// subclass adds its fields (formulas of each column) in pnCampos and binds
// all of them to its layout manager in SetDAOFactory.
//
// FuncoesDelimitador enables what depends on the delimiter: the delimiter
// is typed only for a delimited layout (unticking the box clears and
// disables it). A subclass extends it (its formula edits learn whether
// CAMPO(n) may be used) and calls it after loading a layout; a click on the
// box runs ckComDelimitadorClick, which runs it.
//
// Saving a delimited layout with a blank delimiter is refused before
// anything is written: "Campo obrigatório não preenchido, por favor
// verifique." (information) and the focus goes to edDelimitador.

#include "platform/ui/TfrCadastro_Padrao_QZM.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;

class TfrGeradorIntegracao_Padrao_QZM : public TfrCadastro_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrGeradorIntegracao_Padrao_QZM(QWidget *parent = nullptr);
    ~TfrGeradorIntegracao_Padrao_QZM() override;

    void spOKClick() override;
    virtual void ckComDelimitadorClick();
    virtual void FuncoesDelimitador();

    bool LayoutDelimitado() const;
    // The delimiter of a delimited layout; a null character otherwise.
    QChar Delimitador() const;

    QLabel *lbCodImportacao = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCodImportacao = nullptr;
    QLabel *lbModelo = nullptr;
    QLineEdit *edModelo = nullptr;
    QCheckBox *ckComDelimitador = nullptr;
    QLabel *lbDelimitador = nullptr;
    QLineEdit *edDelimitador = nullptr;
    QFrame *pnCampos = nullptr;

protected:
    // An edit of a line count of the file ("Linha inicial:", "Total de
    // linhas a descartar no final do arquivo:"): up to three digits.
    static QLineEdit *NovoEditLinhas(QWidget *parent, const char *nome);
    // False (having told the user) when the layout cannot be saved.
    virtual bool ValidaLayout();
};

} // namespace zorv
