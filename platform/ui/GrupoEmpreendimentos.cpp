/*
 * Builds the group of development and unit controls and switches them according to the two check
 * boxes. A screen makes the boxes first and hands them to monta, which returns a plain struct of
 * pointers; the widgets belong to their Qt parents, so copying the struct copies no control.
 * Habilitar then has to run whenever a box or the development choice changes, since nothing here
 * connects signals to it.
 */
#include "platform/ui/GrupoEmpreendimentos.h"
#include "platform/ui/Caixas.h"

#include "platform/ui/LookupKinds.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace zorv {

namespace {

// Gives both edits the same setup; only the code type, the returned field and the master edit
// differ. The parent owns the result.
TEdit_Codigo_Search_ZorvantA *edit(QWidget *parent, const char *nome, TTipoCodigo tipo, const QString &retorno,
                                   TEdit_Codigo_Search_QZM *master)
{
    auto *e = new TEdit_Codigo_Search_ZorvantA(parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->SetTypeCodeZorvantA(tipo);
    e->SetDigitos(8);
    e->setFixedWidth(90);
    e->SetAceitaRetornoNulo(true);
    e->SetCampoRetorno(retorno);
    e->SetEditMaster(master);
    e->SetMultiSelecao(true);
    e->setToolTip(QStringLiteral("|F11 - Selecionar, Ctrl + F11 - Tira seleção"));
    return e;
}

QLabel *rotulo(QWidget *parent, const char *nome, const QString &texto)
{
    auto *l = new QLabel(texto, parent);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

// Picks and the typed code are separate state: picking with F11 leaves the code empty, so clearing
// the code alone would not be enough.
void esvazia(TEdit_Codigo_Search_QZM *e)
{
    e->LimparMultiSelecao();
    e->SetCodigo(QString());
}

} // namespace

QCheckBox *GrupoEmpreendimentos::caixaEmpreendimentos(QWidget *parent)
{
    auto *c = novaCaixa(parent, "ckDetalharEmpreendimento", QStringLiteral("Detalhar por empreendimentos"));
    c->setEnabled(false);
    return c;
}

QCheckBox *GrupoEmpreendimentos::caixaUnidades(QWidget *parent)
{
    auto *c = novaCaixa(parent, "ckDetalharUnidadeImobiliaria", QStringLiteral("Detalhar por unidades imobiliárias"));
    c->setEnabled(false);
    return c;
}

GrupoEmpreendimentos GrupoEmpreendimentos::monta(QWidget *parent, TEdit_Codigo_Search_QZM *edEmpresa,
                                                 QCheckBox *detalharEmpreendimento, QCheckBox *detalharUnidade)
{
    GrupoEmpreendimentos g;
    g.ckDetalharEmpreendimento = detalharEmpreendimento;
    g.ckDetalharUnidadeImobiliaria = detalharUnidade;
    g.gbSelecionaEmpreendimentos = new QGroupBox(QStringLiteral("Seleciona empreendimentos e unidades imobiliárias"), parent);
    g.gbSelecionaEmpreendimentos->setObjectName(QStringLiteral("gbSelecionaEmpreendimentos"));
    auto *grade = new QGridLayout(g.gbSelecionaEmpreendimentos);
    g.lbEmpreendimento = rotulo(g.gbSelecionaEmpreendimentos, "lbEmpreendimento", QStringLiteral("Empreendimento:"));
    g.edEmpreendimento = edit(g.gbSelecionaEmpreendimentos, "edEmpreendimento", tcEmpImobiliarios,
                              QStringLiteral("BDCODEMPREENDIMENTO"), edEmpresa);
    g.lbUnidImobiliaria = rotulo(g.gbSelecionaEmpreendimentos, "lbUnidImobiliaria", QStringLiteral("Unidade Imobiliária:"));
    // The development edit is the master here, so it has to be created before this call.
    g.edUnidImobiliaria = edit(g.gbSelecionaEmpreendimentos, "edUnidImobiliaria", tcUnidImobiliarias,
                               QStringLiteral("BDCODIGOUNIIMOB"), g.edEmpreendimento);
    grade->addWidget(g.lbEmpreendimento, 0, 0);
    grade->addWidget(g.edEmpreendimento, 0, 1);
    grade->addWidget(g.lbUnidImobiliaria, 1, 0);
    grade->addWidget(g.edUnidImobiliaria, 1, 1);
    // The empty third column takes the spare width, which keeps the labels and edits together on
    // the left.
    grade->setColumnStretch(2, 1);
    // The casts give the list one element type, as labels and edits differ. The controls stay
    // disabled until Habilitar finds the boxes ticked.
    for (QWidget *w : {static_cast<QWidget *>(g.lbEmpreendimento), static_cast<QWidget *>(g.edEmpreendimento),
                       static_cast<QWidget *>(g.lbUnidImobiliaria), static_cast<QWidget *>(g.edUnidImobiliaria)})
        w->setEnabled(false);
    return g;
}

// Reads both boxes without a null check, so it needs a struct returned by monta with two real
// boxes, not a default one.
bool GrupoEmpreendimentos::Detalha() const
{
    return ckDetalharEmpreendimento->isChecked() || ckDetalharUnidadeImobiliaria->isChecked();
}

void GrupoEmpreendimentos::Habilitar(bool limpar) const
{
    const bool porEmpreendimento = ckDetalharEmpreendimento->isChecked();
    // Emptying comes before the choices are read below, so the rule works on the cleared state.
    // With limpar false an unticked box keeps the development choice, merely disabled.
    if (!porEmpreendimento && limpar) {
        esvazia(edEmpreendimento);
        esvazia(edUnidImobiliaria);
    }
    // The developments picked with F11 (which empties the edit) and the
    // code typed, together: a single one, whichever way it was given. The
    // typed code counts as it stands (the rule runs on every keystroke and
    // asks the database nothing).
    QList<int> escolhidos = edEmpreendimento->GetMultiSelecao();
    // Adds the typed code to a local copy, leaving the edit's own selection alone. Picked 12 and
    // typed 12 still count as one development; picked 12 and typed 15 make two and switch the unit
    // off. A typed zero or negative code is ignored.
    if (const int digitado = edEmpreendimento->ValorInteger(); digitado > 0 && !escolhidos.contains(digitado))
        escolhidos << digitado;
    // The size is tested first because first() must not be called on an empty list. The test above
    // zero matters for a picked code, as a typed one was already filtered.
    const bool unidade = escolhidos.size() == 1 && escolhidos.first() > 0 && ckDetalharUnidadeImobiliaria->isChecked() &&
                         porEmpreendimento;
    edUnidImobiliaria->setEnabled(unidade);
    lbUnidImobiliaria->setEnabled(unidade);
    // Also reached with limpar false: a unit code belongs to one development, so it does not
    // outlive the loss of that single choice.
    if (!unidade) {
        if (edUnidImobiliaria->GetMultiSelecao().size() > 1)
            edUnidImobiliaria->LimparMultiSelecao();
        edUnidImobiliaria->SetCodigo(QString());
    }
    edEmpreendimento->setEnabled(porEmpreendimento);
    lbEmpreendimento->setEnabled(porEmpreendimento);
}

} // namespace zorv
