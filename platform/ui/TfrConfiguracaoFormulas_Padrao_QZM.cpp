/*
 * Lets the user pick a function and a period and inserts the resulting call into a formula edit.
 * The constructor builds the function panel and then the period panel in one shared layout, and
 * takes the parent as the target if it is a formula edit; SetListaObj can replace that target. On
 * confirmation ExecutarProcesso checks the choice, and ProcessoConfirma inserts what TextoFormula
 * composes from the function name and the subclass's parameters.
 */
#include "platform/ui/TfrConfiguracaoFormulas_Padrao_QZM.h"

#include "platform/accounting/TParserZorvanta.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zorv {

TfrConfiguracaoFormulas_Padrao_QZM::TfrConfiguracaoFormulas_Padrao_QZM(QWidget *parent)
    : TfrDadosComplementaresPadrao(parent)
{
    setObjectName(QStringLiteral("frConfiguracaoFormulas_Padrao_QZM"));
    setWindowTitle(QStringLiteral("Configuração de fórmulas"));
    resize(520, 240);
    // The cast gives null when the parent is not a formula edit; SetListaObj may then supply one.
    // The QPointer also becomes null if the edit is destroyed.
    FEditFormula = qobject_cast<TEdit_Formula_QZM *>(parent);
    // This layout must exist before the two panel builders run, since they fetch it back with
    // pnCadastro_Padrao->layout(). Their order sets the vertical order on screen.
    auto *v = new QVBoxLayout(pnCadastro_Padrao);
    v->setContentsMargins(12, 12, 12, 8);
    montaPainelFuncao();
    montaPainelPeriodo();
    // Inside a constructor, virtual calls reach this class's versions and not a subclass's
    // override, so a subclass must set up its own initial state. The rgPeriodoClick call leaves
    // the dates disabled, matching the default option.
    cbTipoFormulaChange();
    rgPeriodoClick();
}

TfrConfiguracaoFormulas_Padrao_QZM::~TfrConfiguracaoFormulas_Padrao_QZM() = default;

void TfrConfiguracaoFormulas_Padrao_QZM::montaPainelFuncao()
{
    auto *v = static_cast<QVBoxLayout *>(pnCadastro_Padrao->layout());
    auto *linha = new QHBoxLayout;
    cbTipoFormula = new QComboBox(pnCadastro_Padrao);
    cbTipoFormula->setObjectName(QStringLiteral("cbTipoFormula"));
    // Each item carries the function's code as its data, which CodigoFuncao and SelecionaFuncao
    // rely on. The signal is connected after filling, so adding the items does not trigger
    // cbTipoFormulaChange.
    for (const TFuncaoFormula &f : TParserZorvanta::Funcoes())
        cbTipoFormula->addItem(QStringLiteral("%1 - %2").arg(f.nome, f.texto), f.codigo);
    lbTipoFormula = new QLabel(QStringLiteral("Função:"), pnCadastro_Padrao);
    lbTipoFormula->setObjectName(QStringLiteral("lbTipoFormula"));
    lbTipoFormula->setBuddy(cbTipoFormula);
    linha->addWidget(lbTipoFormula);
    linha->addWidget(cbTipoFormula, 1);
    v->addLayout(linha);
    pnParametros = new QFrame(pnCadastro_Padrao);
    pnParametros->setObjectName(QStringLiteral("pnParametros"));
    v->addWidget(pnParametros);
    connect(cbTipoFormula, &QComboBox::currentIndexChanged, this, [this] { cbTipoFormulaChange(); });
}

void TfrConfiguracaoFormulas_Padrao_QZM::montaPainelPeriodo()
{
    auto *v = static_cast<QVBoxLayout *>(pnCadastro_Padrao->layout());
    rgPeriodo = new QGroupBox(QStringLiteral(" Período "), pnCadastro_Padrao);
    rgPeriodo->setObjectName(QStringLiteral("rgPeriodo"));
    auto *g = new QGridLayout(rgPeriodo);
    rbPeriodoRelatorio = new QRadioButton(QStringLiteral("Período do relatório"), rgPeriodo);
    rbPeriodoRelatorio->setObjectName(QStringLiteral("rbPeriodoRelatorio"));
    rbPeriodoRelatorio->setChecked(true);
    rbPeriodoDefinido = new QRadioButton(QStringLiteral("Período definido"), rgPeriodo);
    rbPeriodoDefinido->setObjectName(QStringLiteral("rbPeriodoDefinido"));
    edDataInicial = new TEdit_Date_Padrao_QZM(rgPeriodo);
    edDataInicial->setObjectName(QStringLiteral("edDataInicial"));
    edDataFinal = new TEdit_Date_Padrao_QZM(rgPeriodo);
    edDataFinal->setObjectName(QStringLiteral("edDataFinal"));
    lbDataInicial = new QLabel(QStringLiteral("Inicial:"), rgPeriodo);
    lbDataInicial->setObjectName(QStringLiteral("lbDataInicial"));
    lbDataInicial->setBuddy(edDataInicial);
    lbDataFinal = new QLabel(QStringLiteral("Final:"), rgPeriodo);
    lbDataFinal->setObjectName(QStringLiteral("lbDataFinal"));
    lbDataFinal->setBuddy(edDataFinal);
    g->addWidget(rbPeriodoRelatorio, 0, 0, 1, 2);
    g->addWidget(rbPeriodoDefinido, 1, 0, 1, 2);
    g->addWidget(lbDataInicial, 0, 2);
    g->addWidget(edDataInicial, 0, 3);
    g->addWidget(lbDataFinal, 1, 2);
    g->addWidget(edDataFinal, 1, 3);
    v->addWidget(rgPeriodo);
    v->addStretch(1);
    // Switching options toggles both buttons, so rgPeriodoClick runs twice per switch. An override
    // must tolerate that; the version here simply sets the same enabled state again.
    connect(rbPeriodoRelatorio, &QRadioButton::toggled, this, [this] { rgPeriodoClick(); });
    connect(rbPeriodoDefinido, &QRadioButton::toggled, this, [this] { rgPeriodoClick(); });
}

void TfrConfiguracaoFormulas_Padrao_QZM::SetListaObj(const TListaObj &lista)
{
    TfrDadosComplementaresPadrao::SetListaObj(lista);
    // If slot 0 is absent or holds something else, the edit found in the constructor stays in use.
    if (lista.Count() > 0)
        if (auto *e = lista.As<TEdit_Formula_QZM>(0))
            FEditFormula = e;
}

int TfrConfiguracaoFormulas_Padrao_QZM::CodigoFuncao() const
{
    // 0 stands for no selection, and ExecutarProcesso refuses to go on with it.
    return cbTipoFormula->currentIndex() < 0 ? 0 : cbTipoFormula->currentData().toInt();
}

QString TfrConfiguracaoFormulas_Padrao_QZM::NomeFuncao() const
{
    const TFuncaoFormula *f = TParserZorvanta::FuncaoPorCodigo(CodigoFuncao());
    return f ? f->nome : QString();
}

bool TfrConfiguracaoFormulas_Padrao_QZM::SelecionaFuncao(int codigo)
{
    // An unknown code leaves the current selection untouched. A known one that changes the index
    // also fires cbTipoFormulaChange through the combo's signal.
    const int i = cbTipoFormula->findData(codigo);
    if (i < 0)
        return false;
    cbTipoFormula->setCurrentIndex(i);
    return true;
}

bool TfrConfiguracaoFormulas_Padrao_QZM::PeriodoDefinido() const { return rbPeriodoDefinido->isChecked(); }

void TfrConfiguracaoFormulas_Padrao_QZM::cbTipoFormulaChange() {}

void TfrConfiguracaoFormulas_Padrao_QZM::rgPeriodoClick()
{
    const bool definido = PeriodoDefinido();
    // The casts give the braced list a single element type; with mixed pointer types the loop
    // would not compile.
    for (QWidget *w : {static_cast<QWidget *>(lbDataInicial), static_cast<QWidget *>(edDataInicial),
                       static_cast<QWidget *>(lbDataFinal), static_cast<QWidget *>(edDataFinal)})
        w->setEnabled(definido);
}

QString TfrConfiguracaoFormulas_Padrao_QZM::DataFormula(const QDate &data)
{
    // 5 March 2024 becomes '05/03/2024', with the quotes included.
    return QStringLiteral("'%1'").arg(data.toString(QStringLiteral("dd/MM/yyyy")));
}

QString TfrConfiguracaoFormulas_Padrao_QZM::TextoFormula()
{
    // For a function F, parameters 1 and 2 give F(1,2), and an empty list gives F(). Passing both
    // texts to one arg call keeps a %1 inside a parameter from being replaced.
    return QStringLiteral("%1(%2)").arg(NomeFuncao(), CalcularParametrosFormula().join(QLatin1Char(',')));
}

bool TfrConfiguracaoFormulas_Padrao_QZM::ExecutarProcesso()
{
    if (CodigoFuncao() == 0) {
        DlgWarOk(QStringLiteral("Selecione a função."));
        cbTipoFormula->setFocus();
        return false;
    }
    // The subclass's check runs only once a function is chosen, so it can rely on a nonzero
    // CodigoFuncao().
    return PodeAdicionarFormula();
}

void TfrConfiguracaoFormulas_Padrao_QZM::ProcessoConfirma()
{
    // With no edit to serve, or one destroyed meanwhile, confirming inserts nothing.
    if (FEditFormula)
        FEditFormula->InsereTexto(TextoFormula());
}

} // namespace zorv
