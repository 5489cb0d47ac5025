/*
 * Asks for a company, its branches and a period, and writes the answer into a filter object owned
 * by the opener. SetListaObj must run first, as it supplies that filter and may restrict the chart
 * or lock the company. Leaving the company field loads its branches. On confirmation
 * ExecutarProcesso validates the company and ProcessoConfirma fills the filter, while cancelling
 * empties the filter's company list.
 */
#include "formulas/uSelecionaEmpresaValorFormula.h"

#include "platform/accounting/TFiltroConsulta.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace zorv {

namespace {

// Serves as a key, not just as a caption: SetListaObj compares the opener's text with it to
// recognise the incorporation case. The comparison is exact, so a change of wording here must be
// made in the opener's text as well.
const QString &textoIncorporadora()
{
    static const QString t = QStringLiteral("Seleciona a empresa para mostrar saldo da conta destino incorporadora");
    return t;
}

} // namespace

TfrSelecionaEmpresaValorFormula::TfrSelecionaEmpresaValorFormula(QWidget *parent) : TfrDadosComplementaresPadrao(parent)
{
    setObjectName(QStringLiteral("frSelecionaEmpresaValorFormula"));
    setWindowTitle(QStringLiteral("Seleciona empresa para visualizar o valor da fórmula"));
    resize(520, 150);
    auto *g = new QGridLayout(pnCadastro_Padrao);
    g->setContentsMargins(12, 12, 12, 8);
    edCODEMP = new TEdit_Codigo_Search_ZorvantA(pnCadastro_Padrao);
    edCODEMP->setObjectName(QStringLiteral("edCODEMP"));
    edCODEMP->SetTipoCodigo(tcEmpresas);
    edCODEMP->SetDigitos(9);
    pnNOMEMP = new QLabel(pnCadastro_Padrao);
    pnNOMEMP->setObjectName(QStringLiteral("pnNOMEMP"));
    pnNOMEMP->setMinimumWidth(220);
    edCODEMP->SetPainelDescricao(pnNOMEMP);
    spFiliais = new QToolButton(pnCadastro_Padrao);
    spFiliais->setObjectName(QStringLiteral("spFiliais"));
    spFiliais->setText(QStringLiteral("Filiais"));
    spFiliais->setToolTip(QStringLiteral("Seleção de filiais..."));
    spFiliais->setFocusPolicy(Qt::NoFocus);
    // Stays disabled until edCODEMPExit finds a valid company that has branches.
    spFiliais->setEnabled(false);
    edDataInicial = new TEdit_Date_Padrao_QZM(pnCadastro_Padrao);
    edDataInicial->setObjectName(QStringLiteral("edDataInicial"));
    edDataFinal = new TEdit_Date_Padrao_QZM(pnCadastro_Padrao);
    edDataFinal->setObjectName(QStringLiteral("edDataFinal"));
    const QDate hoje = TEdit_Date_Padrao_QZM::Hoje();
    // The period starts as the whole current month. Any day in February of a leap year gives the
    // 1st to the 29th, since daysInMonth() supplies the last day.
    edDataInicial->SetData(QDate(hoje.year(), hoje.month(), 1));
    edDataFinal->SetData(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    auto rotulo = [this](const char *nome, const QString &texto, QWidget *buddy) {
        auto *l = new QLabel(texto, pnCadastro_Padrao);
        l->setObjectName(QString::fromLatin1(nome));
        l->setBuddy(buddy);
        return l;
    };
    g->addWidget(rotulo("lbCODEMP", QStringLiteral("Empresa:"), edCODEMP), 0, 0);
    g->addWidget(edCODEMP, 0, 1);
    g->addWidget(pnNOMEMP, 0, 2);
    g->addWidget(spFiliais, 0, 3);
    g->addWidget(rotulo("lbDataInicial", QStringLiteral("Data inicial:"), edDataInicial), 1, 0);
    g->addWidget(edDataInicial, 1, 1);
    g->addWidget(rotulo("lbDataFinal", QStringLiteral("Data final:"), edDataFinal), 2, 0);
    g->addWidget(edDataFinal, 2, 1);
    g->setColumnStretch(2, 1);

    SelecionaFiliais = new TSelecionaFiliais_QZM(this);
    SelecionaFiliais->SetEditEmpresa(edCODEMP);
    SelecionaFiliais->setSPFiliais(spFiliais);
    // Can only turn a valid company into a refused one; a code already found invalid passes
    // through without a second message. The accepted chart is read when the check runs, so a value
    // set later by SetListaObj still counts.
    edCODEMP->OnValidar = [this](TEdit_Codigo_Search_QZM &, bool &valido) {
        if (valido && !planoAceito()) {
            valido = false;
            DlgWarOk(QStringLiteral("Esta empresa não pode ser selecionada, pois seu plano de contas é diferente do "
                                    "plano de contas selecionado neste plano de fórmulas."));
        }
    };
    connect(edCODEMP, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edCODEMPExit(); });
    connect(spFiliais, &QToolButton::clicked, this, [this] { spFiliaisClick(); });
}

TfrSelecionaEmpresaValorFormula::~TfrSelecionaEmpresaValorFormula() = default;

// Reads the list by position and tolerates a shorter one. As<> is tested for null, so an entry of
// another type is passed over. An absent filter makes ProcessoConfirma do nothing.
void TfrSelecionaEmpresaValorFormula::SetListaObj(const TListaObj &lista)
{
    TfrDadosComplementaresPadrao::SetListaObj(lista);
    if (lista.Count() > 0)
        FFiltro = lista.As<TFiltroConsulta>(0);
    QString nomeTela;
    if (lista.Count() > 1) {
        if (auto *e = lista.As<TEdit_Codigo_Search_QZM>(1)) {
            FEditNomeTela = e;
            nomeTela = e->text();
        } else if (auto *s = lista.As<TString_QZM>(1)) {
            nomeTela = s->GetValor();
        }
        if (!nomeTela.isEmpty())
            setWindowTitle(nomeTela);
    }
    if (lista.Count() > 2) {
        // Either sign is enough: the caption text held by the opener's edit, or the object name of
        // the parent. It decides how entry 2 is read, as a company to lock or as a chart number.
        const bool incorporacao = (FEditNomeTela && FEditNomeTela->text() == textoIncorporadora())
            || (parent() && parent()->objectName() == QLatin1String("frConfiguraPreparacaoI157Incorp"));
        if (incorporacao) {
            if (auto *emp = lista.As<TEdit_Codigo_Search_QZM>(2)) {
                // The company is validated before the field is locked. A disabled field cannot
                // take the focus and so is never left by the user, which is why the exit handler
                // is called by hand to load the branches. FPlanoContas is not set on this path.
                edCODEMP->SetCodigo(emp->Codigo());
                edCODEMP->Validar();
                edCODEMP->setEnabled(false);
                edCODEMPExit();
            }
        } else if (auto *plano = lista.As<TInteger_QZM>(2)) {
            FPlanoContas = int(plano->GetValor());
        }
    }
}

bool TfrSelecionaEmpresaValorFormula::planoAceito()
{
    // With FPlanoContas at 7 only a company on chart 7 passes; at 0 or below the company's chart
    // is not even looked up.
    return FPlanoContas <= 0 || edCODEMP->GetCodigoPlanoContas() == FPlanoContas;
}

// An empty or invalid company disables the branch button and keeps the branch list from being
// requested.
void TfrSelecionaEmpresaValorFormula::edCODEMPExit()
{
    if (edCODEMP->ValorInteger() <= 0 || !edCODEMP->Vale()) {
        spFiliais->setEnabled(false);
        return;
    }
    spFiliais->setEnabled(SelecionaFiliais->getPossuiFiliais());
    // Set before getLista, so that the option is already in force when the list is loaded.
    SelecionaFiliais->SetMarcarTodasAoCarregar(true);
    SelecionaFiliais->getLista(false);
}

void TfrSelecionaEmpresaValorFormula::spFiliaisClick() { SelecionaFiliais->getLista(true); }

// Checks the company again, since confirming need not pass through the exit of the field.
// Returning false reports the refusal to the caller, with the focus back on the company.
bool TfrSelecionaEmpresaValorFormula::ExecutarProcesso()
{
    if (!edCODEMP->Validar()) {
        DlgWarOk(edCODEMP->GetMensagemInconsistencia().isEmpty() ? QStringLiteral("Informe a empresa.")
                                                                  : edCODEMP->GetMensagemInconsistencia());
        edCODEMP->setFocus();
        return false;
    }
    if (!planoAceito()) {
        DlgWarOk(QStringLiteral("Esta empresa não pode ser selecionada, pois seu plano de contas é diferente do "
                                "plano de contas selecionado neste plano de fórmulas."));
        edCODEMP->setFocus();
        return false;
    }
    return true;
}

void TfrSelecionaEmpresaValorFormula::ProcessoConfirma()
{
    if (!FFiltro)
        return;
    // The loaded branches may belong to a company chosen earlier. If they were loaded for company
    // 3 and the field now holds 5, the list is fetched again, otherwise the ticks of 3 would go
    // into the filter.
    if (SelecionaFiliais->EmpresaCarregada() != edCODEMP->ValorInteger())
        SelecionaFiliais->getLista(false);
    const QList<int> marcadas = SelecionaFiliais->getFiliais()->getCheckedCodigos();
    // With no branch ticked the company stands alone: company 5 gives {5}, while ticks on 5 and 8
    // give {5, 8}. The list is therefore never empty after a confirmation that has a filter.
    FFiltro->Empresas = marcadas.isEmpty() ? QList<int>{edCODEMP->ValorInteger()} : marcadas;
    FFiltro->PlanoContas = edCODEMP->GetCodigoPlanoContas();
    FFiltro->DatIni = edDataInicial->GetData();
    FFiltro->DatFin = edDataFinal->GetData();
    // These two have no control in the dialog and are set on each confirmation, replacing what the
    // opener had put there.
    FFiltro->IgnoraZer = true;
    FFiltro->Contabilizacao = 0;
}

void TfrSelecionaEmpresaValorFormula::spCancelarClick()
{
    // Emptied before the base handler runs, so the opener finds no companies and can tell a cancel
    // from a confirmation.
    if (FFiltro)
        FFiltro->Empresas.clear();
    TfrDadosComplementaresPadrao::spCancelarClick();
}

void uSelecionaEmpresaValorFormula_Initialization()
{
    // The dialog is registered under this text, and the finalization must use the same text to
    // remove it.
    RegisterClass<TfrSelecionaEmpresaValorFormula>(QStringLiteral("TfrSelecionaEmpresaValorFormula"));
}

void uSelecionaEmpresaValorFormula_Finalization() { UnRegisterClass(QStringLiteral("TfrSelecionaEmpresaValorFormula")); }

} // namespace zorv
