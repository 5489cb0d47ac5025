/*
 * Builds a filter bar over a query grid and fills the grid with the rows a stored procedure
 * returns for a period, a book and one or more companies. SetDAOFactory creates a manager whose
 * dataset lives in memory without a provider, and pConsultaDiferencas loads it, whether the
 * request comes from the base query, the book combo or the keyboard. The company is read from the
 * owner's field, unless the branch button is enabled and the checked branches replace it. Until
 * SetDAOFactory has run, querying and opening a row do nothing.
 */
#include "ledger/uConsultaDiferencas.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/StoredProcedures.h"
#include "platform/db/TModuloInstance.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TFieldsContainer.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {

// Doubles each inner quote before wrapping the text, so d'agua becomes 'd''agua' and stays one SQL
// literal. It serves the statement kept as text; the routine itself gets its values as arguments.
QString aspas(const QString &texto)
{
    QString t = texto;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

} // namespace

// The filter bar is built during construction, so the dates, the combo and the branch selector
// already exist when FormCreate and FormShow use them.
TfrConsultaDiferencas::TfrConsultaDiferencas(QWidget *parent) : TfrConsulta_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaDiferencas"));
    setWindowTitle(QStringLiteral("Consulta de diferenças"));
    montaPainelFiltro();
}

TfrConsultaDiferencas::~TfrConsultaDiferencas() = default;

// Needs pnCliente and layoutCliente to exist already. The widgets belong to the panel and the two
// helper objects to the screen, so Qt's parent ownership frees them.
void TfrConsultaDiferencas::montaPainelFiltro()
{
    auto *painel = new QWidget(pnCliente);
    painel->setObjectName(QStringLiteral("pnFiltro"));
    auto *h = new QHBoxLayout(painel);
    h->setContentsMargins(4, 4, 4, 4);
    auto rotulo = [painel, h](const QString &texto) { h->addWidget(new QLabel(texto, painel)); };
    rotulo(QStringLiteral("Data inicial:"));
    edDataInicial = new TEdit_Date_Padrao_QZM(painel);
    edDataInicial->setObjectName(QStringLiteral("edDataInicial"));
    h->addWidget(edDataInicial);
    rotulo(QStringLiteral("Data final:"));
    edDataFinal = new TEdit_Date_Padrao_QZM(painel);
    edDataFinal->setObjectName(QStringLiteral("edDataFinal"));
    h->addWidget(edDataFinal);
    rotulo(QStringLiteral("Contabilização:"));
    cbCONTABILIZACAO = new TComboBox_Padrao_QZM(painel);
    cbCONTABILIZACAO->setObjectName(QStringLiteral("cbCONTABILIZACAO"));
    // The order of the items matters: pConsultaDiferencas sends the index plus one to the routine,
    // so Fiscal goes out as 1 and Societária as 2.
    cbCONTABILIZACAO->SetItems({QStringLiteral("Fiscal"), QStringLiteral("Societária")});
    cbCONTABILIZACAO->SetItemIndex(0);
    h->addWidget(cbCONTABILIZACAO);
    spFiliais = new QToolButton(painel);
    spFiliais->setObjectName(QStringLiteral("spFiliais"));
    spFiliais->setText(QStringLiteral("Filiais"));
    spFiliais->setToolTip(QStringLiteral("Detalhar por filiais"));
    // FormCreate enables the button once branches are found. Its enabled state is also what
    // pConsultaDiferencas tests to choose between the company and the branches.
    spFiliais->setEnabled(false);
    h->addWidget(spFiliais);
    h->addStretch(1);
    layoutCliente->insertWidget(0, painel);

    SelecionaFiliais = new TSelecionaFiliais_QZM(this);
    SelecionaFiliais->setObjectName(QStringLiteral("SelecionaFiliais"));
    fieldsContainerDiferencas = new TFieldsContainer(this);
    fieldsContainerDiferencas->setObjectName(QStringLiteral("fieldsContainerDiferencas"));

    // The activated signal comes from a choice made by the user, so setting the index in code does
    // not run the query.
    connect(cbCONTABILIZACAO, qOverload<int>(&QComboBox::activated), this, [this](int) { cbCONTABILIZACAOChange(); });
    connect(cbCONTABILIZACAO, &TComboBox_Padrao_QZM::OnExit, this, [this](TExitKind) { cbCONTABILIZACAOExit(); });
    connect(spFiliais, &QToolButton::clicked, this, [this] { spFiliaisClick(); });
    for (QWidget *w : {static_cast<QWidget *>(edDataInicial), static_cast<QWidget *>(edDataFinal),
                       static_cast<QWidget *>(cbCONTABILIZACAO)})
        w->installEventFilter(this);
}

// Recognises the owner by the end of its class name, so a name with a namespace in front matches
// too and the form's header is not needed. The comparison is case-sensitive, and a screen without
// a parent gives false.
bool TfrConsultaDiferencas::donoEhLancamento() const
{
    const QObject *dono = parent();
    return dono && QString::fromLatin1(dono->metaObject()->className()).endsWith(QLatin1String("TfrLancamento"));
}

// Gives null both for another kind of owner and for an owner without an edCODEMP field, so callers
// must test it. The field is looked up at each call, and its value is therefore the current one.
TEdit_Codigo_Search_QZM *TfrConsultaDiferencas::editEmpresaDoDono() const
{
    if (!donoEhLancamento())
        return nullptr;
    return parent()->findChild<TEdit_Codigo_Search_QZM *>(QStringLiteral("edCODEMP"));
}

TDAOFactory *TfrConsultaDiferencas::SetDAOFactory()
{
    // The query module's template when the host created it; the rows are the
    // routine's either way.
    const bool modulo = TModuloInstance::findDataModule(QStringLiteral("dmZorvantaConsultaEmpresas")) != nullptr;
    m_lancamento = modulo ? new TLancamentoMGR(this, QStringLiteral("dmZorvantaConsultaEmpresas"),
                                               QStringLiteral("tbTLancPlanilhas"))
                          : new TLancamentoMGR(this, QString(), QString());
    m_lancamento->setObjectName(QStringLiteral("FLancamentoDAO"));
    ClientDataSet &ds = m_lancamento->DataSet();
    // The dataset is closed and cut from its provider before its fields are redefined;
    // CreateDataSet then builds it from these definitions alone.
    ds.Close();
    ds.SetProvider(static_cast<DataSetProvider *>(nullptr));
    ds.ClearFieldDefs();
    // This order is also the order of the columns in the select text and of the six values per row
    // that pConsultaDiferencas appends by position, so the three must change together.
    ds.AddFieldDef(QStringLiteral("prEmpresa"), FieldType::Integer);
    ds.AddFieldDef(QStringLiteral("prData"), FieldType::Date);
    ds.AddFieldDef(QStringLiteral("prDebito"), FieldType::Currency);
    ds.AddFieldDef(QStringLiteral("prCredito"), FieldType::Currency);
    ds.AddFieldDef(QStringLiteral("prDiferenca"), FieldType::Currency);
    ds.AddFieldDef(QStringLiteral("prtotal"), FieldType::Currency);
    ds.CreateDataSet();
    return m_lancamento;
}

void TfrConsultaDiferencas::FormCreate()
{
    TfrConsulta_Padrao_QZM::FormCreate();
    grGrid->AddColuna(QStringLiteral("prEmpresa"), QStringLiteral("Empresa"), 70);
    grGrid->AddColuna(QStringLiteral("prData"), QStringLiteral("Data"), 90);
    grGrid->AddColuna(QStringLiteral("prDebito"), QStringLiteral("Débito"), 120);
    grGrid->AddColuna(QStringLiteral("prCredito"), QStringLiteral("Crédito"), 120);
    grGrid->AddColuna(QStringLiteral("prDiferenca"), QStringLiteral("Diferença"), 120);
    grGrid->AddColuna(QStringLiteral("prtotal"), QStringLiteral("Diferença geral"), 120);
    spExcluir->setEnabled(false);
    if (TEdit_Codigo_Search_QZM *ed = editEmpresaDoDono())
        SelecionaFiliais->SetEditEmpresa(ed);
    spFiliais->setEnabled(false);
    SelecionaFiliais->setSPFiliais(spFiliais);
    // The selector is asked about branches only once it has a company field to ask about.
    if (SelecionaFiliais->EditEmpresa() && SelecionaFiliais->getPossuiFiliais())
        spFiliais->setEnabled(true);
}

void TfrConsultaDiferencas::FormShow()
{
    TfrConsulta_Padrao_QZM::FormShow();
    // Each showing resets the period to the whole current month: on 10 February 2024 it becomes 1
    // to 29 February.
    const QDate hoje = TEdit_Date_Padrao_QZM::Hoje();
    edDataInicial->SetData(QDate(hoje.year(), hoje.month(), 1));
    edDataFinal->SetData(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    // The rows are the routine's results and not records to delete, in line with
    // PodeDeletarRegistro returning false.
    for (QToolButton *b : {spExcluir, spExcluirTodos})
        if (b) {
            b->setVisible(false);
            b->setEnabled(false);
        }
}

void TfrConsultaDiferencas::OnActivate()
{
    TfrConsulta_Padrao_QZM::OnActivate();
    FormActivate();
}

// The flag is not reset on closing or deactivation, so coming back from the entry query leaves the
// focus where it was.
void TfrConsultaDiferencas::FormActivate()
{
    if (!m_ativado) {
        m_ativado = true;
        edDataInicial->setFocus();
    }
}

void TfrConsultaDiferencas::FormClose()
{
    TfrConsulta_Padrao_QZM::FormClose();
    // The grid goes with the screen; the manager is the screen's child.
}

// The base's hook for loading rows goes to the routine, so the text in FFilterSearch is not what
// fills the grid here.
void TfrConsultaDiferencas::Select_Consulta() { pConsultaDiferencas(); }

// Calls the routine and replaces the dataset's rows. The old rows are emptied only after the
// routine has answered, so a failed call leaves them in place and ends in an error dialog, not in
// an exception for the caller.
void TfrConsultaDiferencas::pConsultaDiferencas()
{
    if (!m_lancamento)
        return;
    auto status = TfrStatusProcesso::createStatusProcess(this, TfrStatusProcesso::kTexto);
    status->setPrimaryStatusLabel(QStringLiteral("Verificando diferenças no período ") + edDataInicial->text() +
                                  QStringLiteral(" à ") + edDataFinal->text() + QStringLiteral(". Aguarde..."));
    // The routine takes its dates as month/day/year text: 5 March 2024 goes out as 03/05/2024,
    // whatever the edits display.
    const QString inicial = edDataInicial->GetData().toString(QStringLiteral("MM/dd/yyyy"));
    const QString final_ = edDataFinal->GetData().toString(QStringLiteral("MM/dd/yyyy"));
    // These values stand when the owner is not the entry screen: book 0 and no company.
    QString livro = QStringLiteral("0");
    QString empresas;
    if (TEdit_Codigo_Search_QZM *ed = editEmpresaDoDono()) {
        empresas = QString::number(ed->ValorInteger());
        livro = QString::number(cbCONTABILIZACAO->ItemIndex() + 1);
    }
    // The checked branches replace the company and are not added to it. If the list comes back
    // empty, the call below is skipped and the grid ends up empty.
    if (spFiliais->isEnabled())
        empresas = SelecionaFiliais->getCheckedItens();
    // Set before the call, so UltimoComando also reports a run that failed or was skipped.
    // FFilterSearch takes the text only after success.
    m_comando = QStringLiteral("select prEmpresa, prData, prDebito, prCredito, prDiferenca, prTotal from "
                               "SP_RETORNA_DIFERENCAS_ZORV_TLAN(") +
                aspas(empresas) + QLatin1Char(',') + aspas(inicial) + QLatin1Char(',') + aspas(final_) +
                QLatin1Char(',') + livro + QStringLiteral(",1,0)");
    try {
        // An invalid date gives the routine nothing to read: no rows.
        ResultRows r;
        if (!empresas.isEmpty() && edDataInicial->GetData().isValid() && edDataFinal->GetData().isValid())
            r = StoredProcedures::call(TLancamentoMGR::ProcedimentoDiferencas(), m_lancamento->GetConnection(),
                                       {empresas, inicial, final_, livro.toInt(), 1, 0});
        // AppendRows gets one flat list, so 3 rows make 18 values. A row with fewer than six
        // columns yields empty values for the rest, which keeps the following rows aligned.
        std::vector<QVariant> valores;
        valores.reserve(std::size_t(r.size()) * 6);
        for (const QVariantList &linha : r.rows)
            for (int i = 0; i < 6; ++i)
                valores.push_back(linha.value(i));
        ClientDataSet &ds = m_lancamento->DataSet();
        ds.EmptyDataSet();
        ds.AppendRows(std::move(valores));
        ds.First();
        FFilterSearch = m_comando;
        // The values are already written into the statement, so no parameters go with it.
        FFilterParams.clear();
        FBaseConhecida = false;
        AtualizaQuantidade();
    } catch (const std::exception &e) {
        // The status window is finished first, so it is not still open while the message waits for
        // an answer.
        status->Finalize();
        DlgErrOk(QStringLiteral("Erro ao consultar diferenças!") + QLatin1Char('\n') + QString::fromUtf8(e.what()));
        return;
    }
    status->Finalize();
}

void TfrConsultaDiferencas::cbCONTABILIZACAOChange() { pConsultaDiferencas(); }

// FormKeyDown raises the flag while it moves the focus to the grid. Without this test the query
// would run twice and the focus would jump back to the initial date.
void TfrConsultaDiferencas::cbCONTABILIZACAOExit()
{
    if (m_saindoParaGrade)
        return;
    pConsultaDiferencas();
    edDataInicial->setFocus();
}

// Choosing branches does not run the query from here; the selection is read at the next run.
void TfrConsultaDiferencas::spFiliaisClick()
{
    SelecionaFiliais->getLista(true);
}

void TfrConsultaDiferencas::AbreConsultaLancamento()
{
    if (!m_lancamento || !m_lancamento->DataSet().Active() || m_lancamento->DataSet().IsEmpty())
        return;
    const ClientDataSet &ds = m_lancamento->DataSet();
    // The entry query reads the two fields of the current row by their name.
    TListaObj params;
    // Each parameter is a plain QObject with FieldName and Value as dynamic properties, so the
    // receiving form needs no type from this unit.
    QObject *empresa = params.AddNew<QObject>();
    empresa->setProperty("FieldName", QStringLiteral("PREMPRESA"));
    empresa->setProperty("Value", int(ds.FN("prEmpresa").AsInteger()));
    QObject *data = params.AddNew<QObject>();
    data->setProperty("FieldName", QStringLiteral("PRDATA"));
    data->setProperty("Value", ds.FN("prData").AsDate());
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrConsultaLancamento"), this, params);
}

void TfrConsultaDiferencas::EscolheRegistro() { AbreConsultaLancamento(); }

bool TfrConsultaDiferencas::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == edDataInicial) {
        // A click in the initial date passes through the final date, so that
        // the initial date is entered anew.
        edDataFinal->setFocus();
        edDataInicial->setFocus();
    }
    // The press is not consumed here, so the base still gets to handle the click.
    return TfrConsulta_Padrao_QZM::eventFilter(watched, event);
}

// Treats the key by the widget that has the focus: the grid first, then Escape in the dates, then
// the moves between initial date, final date and book. What is left goes to the base.
void TfrConsultaDiferencas::FormKeyDown(QKeyEvent *event)
{
    QWidget *foco = focusWidget();
    const int k = event->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    // Qt usually reports Shift+Tab as Key_Backtab; a Tab with the Shift modifier counts as the
    // same and must not pass as a forward move below.
    const bool shiftTab = k == Qt::Key_Backtab || (k == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier));
    if (foco == grGrid || (foco && grGrid->isAncestorOf(foco))) {
        if (enter) {
            AbreConsultaLancamento();
            event->accept();
            return;
        }
        TfrConsulta_Padrao_QZM::FormKeyDown(event);
        return;
    }
    if (foco == edDataInicial && k == Qt::Key_Escape) {
        close();
        event->accept();
        return;
    }
    // Escape closes the screen from the initial date only; from the final date it goes on to the
    // book.
    if (foco == edDataFinal && k == Qt::Key_Escape) {
        cbCONTABILIZACAO->setFocus();
        event->accept();
        return;
    }
    const bool avanca = enter || (k == Qt::Key_Tab && !shiftTab) || k == Qt::Key_Down;
    const bool volta = k == Qt::Key_Up || shiftTab;
    if (avanca && (foco == edDataInicial || foco == edDataFinal || foco == cbCONTABILIZACAO)) {
        if (foco == edDataInicial) {
            edDataFinal->setFocus();
        } else if (foco == edDataFinal) {
            // Enter skips the book and goes to the grid, while Tab and Down stop at the book.
            if (enter)
                grGrid->setFocus();
            else
                cbCONTABILIZACAO->setFocus();
        } else {
            // Leaving the book forwards runs the query and goes to its rows.
            m_saindoParaGrade = true;
            // The combo loses the focus during this call, so the flag has to be up before it and
            // down right after, leaving later exits to work as usual.
            grGrid->setFocus();
            m_saindoParaGrade = false;
            pConsultaDiferencas();
        }
        event->accept();
        return;
    }
    if (volta && (foco == edDataInicial || foco == edDataFinal || foco == cbCONTABILIZACAO)) {
        if (foco == cbCONTABILIZACAO)
            edDataFinal->setFocus();
        else if (foco == edDataFinal)
            edDataInicial->setFocus();
        // Going back from the initial date moves nowhere, but the key is still consumed and does
        // not reach the base.
        event->accept();
        return;
    }
    TfrConsulta_Padrao_QZM::FormKeyDown(event);
}

void uConsultaDiferencas_Initialization()
{
    // The name registered here must be the same text that the finalization unregisters.
    RegisterClass<TfrConsultaDiferencas>(QStringLiteral("TfrConsultaDiferencas"));
}

void uConsultaDiferencas_Finalization() { UnRegisterClass(QStringLiteral("TfrConsultaDiferencas")); }

} // namespace zorv
