#pragma once
// The developments-and-units option group of the reports that detail by
// real-estate development: the two "Detalhar por …" boxes, the group box
// "Seleciona empreendimentos e unidades imobiliárias" with the development
// edit (multi-selection, master: the company edit) and the unit edit
// (multi-selection, master: the development edit), and the rule that
// switches them. Each screen keeps its members under the given names; it
// creates the boxes where its tab order wants them and the group after.
//
//     ckDetalharEmpreendimento = GrupoEmpreendimentos::caixaEmpreendimentos(aba);
//     ckDetalharUnidadeImobiliaria = GrupoEmpreendimentos::caixaUnidades(aba);
//     FGrupoEmpreendimentos = GrupoEmpreendimentos::monta(aba, edCODEMP, ckDetalharEmpreendimento,
//                                                         ckDetalharUnidadeImobiliaria);
//     edEmpreendimento = FGrupoEmpreendimentos.edEmpreendimento; …

class QCheckBox;
class QGroupBox;
class QLabel;
class QWidget;

namespace zorv {

class TEdit_Codigo_Search_QZM;
class TEdit_Codigo_Search_ZorvantA;

struct GrupoEmpreendimentos {
    QCheckBox *ckDetalharEmpreendimento = nullptr;
    QCheckBox *ckDetalharUnidadeImobiliaria = nullptr;
    QGroupBox *gbSelecionaEmpreendimentos = nullptr;
    QLabel *lbEmpreendimento = nullptr;
    TEdit_Codigo_Search_ZorvantA *edEmpreendimento = nullptr;
    QLabel *lbUnidImobiliaria = nullptr;
    TEdit_Codigo_Search_ZorvantA *edUnidImobiliaria = nullptr;

    // "Detalhar por empreendimentos" and "Detalhar por unidades
    // imobiliárias", disabled until the company is a developer.
    static QCheckBox *caixaEmpreendimentos(QWidget *parent);
    static QCheckBox *caixaUnidades(QWidget *parent);

    // The group box (its controls disabled) over the two boxes given.
    static GrupoEmpreendimentos monta(QWidget *parent, TEdit_Codigo_Search_QZM *edEmpresa, QCheckBox *detalharEmpreendimento,
                                      QCheckBox *detalharUnidade);

    // The rule of the group. Development detail unticked and limpar: the
    // development and unit choices are emptied. The unit edit and label are
    // enabled only with exactly one development chosen (picked or typed), of
    // a code above zero, and both boxes ticked; a unit edit that ends disabled is emptied
    // (its multi-selection too when it held more than one unit). The
    // development edit and label follow their box.
    void Habilitar(bool limpar) const;
    // Development or unit detail is ticked.
    bool Detalha() const;
};

} // namespace zorv
