/*
 * Shows an account's balances by day, with the days in a tree and the figures of the selected one
 * in a grid. SetListaObj keeps pointers to the filter screen's controls, and ConsultaAfterReload
 * reads their current values, runs the balance statement into FGrupoDAO's dataset and rebuilds the
 * tree. Choosing a day does not query again: setGroupSQL narrows the loaded rows with a range on
 * the date index. A refresh goes through FGrupoDAO's reload, whose after-reload callback leads
 * back to ConsultaAfterReload. m_carregando marks a load in progress and stops that callback from
 * starting a second one inside the first.
 */
#include "ledger/uConsultaSaldoCredor.h"

#include "ledger/ConferenciaSaldosDados.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Guarda.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TConsultaGrupoDAO.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>

namespace zorv {

namespace {
constexpr const char *kClasseConsultaSaldoCredor = "TfrConsultaSaldoCredor";
}

TfrConsultaSaldoCredor::TfrConsultaSaldoCredor(QWidget *parent) : TfrConsulta_Padrao_TreeView_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaSaldoCredor"));
    setWindowTitle(QStringLiteral("Consulta saldo devedor ou credor de contas"));
    FForcaFiltroEmMemoria = true;
    // Starts without a date; spEditarClick gives it the current row's day before passing it on.
    FDataLancamentos = new TDateTime_QZM(QDateTime(), this);
    resize(820, 520);
}

TfrConsultaSaldoCredor::~TfrConsultaSaldoCredor() = default;

TDAOFactory *TfrConsultaSaldoCredor::setDaoFactory()
{
    FGrupoDAO = TConsultaGrupoDAO::CreateMgr(this, false);
    FGrupoDAO->setObjectName(QStringLiteral("FGrupoDAO"));
    FGrupoDAO->FTodosRegistros = true;
    // Types are declared by field name ahead of the first load. bddata has to be a date, since
    // setGroupSQL uses QDate values as the bounds of its range.
    FGrupoDAO->SetFieldType(QStringLiteral("bddata"), FieldType::Date);
    for (const char *campo : {"bdsaldo_anterior", "bdsaldo_deb", "bdsaldo_cre", "bdsaldo_atual"})
        FGrupoDAO->SetFieldType(QString::fromLatin1(campo), FieldType::Currency);
    FGrupoDAO->SetFieldType(QStringLiteral("bdgrupocta"), FieldType::Integer);
    // This callback is how carrega reaches the balance statement: the reload itself does not build
    // it.
    FGrupoDAO->SetonAfterReload([this] { ConsultaAfterReload(); });
    // This manager supplies the connection on which ConsultaAfterReload runs its statement.
    FContasPlanosDAO = TContasPlanosMGR::CreateMgr(this, false);
    FContasPlanosDAO->setObjectName(QStringLiteral("FContasPlanosDAO"));
    return FGrupoDAO;
}

void TfrConsultaSaldoCredor::FormCreate()
{
    TfrConsulta_Padrao_TreeView_QZM::FormCreate();
    SetRetirarFiltroExitGrid(false);
    grGrid->ClearColunas();
    grGrid->AddColuna(QStringLiteral("bddata"), QStringLiteral("Data"), 90);
    grGrid->AddColuna(QStringLiteral("bdsaldo_anterior"), QStringLiteral("Saldo anterior"), 130, Qt::AlignRight | Qt::AlignVCenter);
    grGrid->AddColuna(QStringLiteral("bdsaldo_deb"), QStringLiteral("Débito"), 120, Qt::AlignRight | Qt::AlignVCenter);
    grGrid->AddColuna(QStringLiteral("bdsaldo_cre"), QStringLiteral("Crédito"), 120, Qt::AlignRight | Qt::AlignVCenter);
    grGrid->AddColuna(QStringLiteral("bdsaldo_atual"), QStringLiteral("Saldo atual"), 130, Qt::AlignRight | Qt::AlignVCenter);
}

void TfrConsultaSaldoCredor::AfterAddButtons()
{
    TfrConsulta_Padrao_TreeView_QZM::AfterAddButtons();
    spAtualizar->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    spAtualizar->setProperty("Picture", QStringLiteral("spAtualizaConfOnline"));
    tbBarraConsulta->SetHint(spAtualizar, QStringLiteral("Atualizar consulta (F5)"));
}

void TfrConsultaSaldoCredor::FormShow()
{
    TfrConsulta_Padrao_TreeView_QZM::FormShow();
    // Hidden after the base class has shown the form, so that its own handling of the buttons does
    // not come later. A button may be null, hence the test.
    for (QToolButton *b : {spNovo, spExcluir, spExcluirTodos})
        if (b)
            b->setVisible(false);
    spEditar->setVisible(true);
    spEditar->setText(QStringLiteral("Lançamentos"));
    tbBarraConsulta->SetHint(spEditar, QStringLiteral("Consultar os lançamentos da conta no dia"));
}

// The positions are fixed: company 0, initial date 1, final date 2, account 3, signs 4, book 5.
// They are stored before the base call so that a load started from there already finds them.
void TfrConsultaSaldoCredor::SetListaObj(const TListaObj &lista)
{
    m_empresa = lista.As<TEdit_Codigo_Search_QZM>(0);
    m_dataInicial = lista.As<TEdit_Date_Padrao_QZM>(1);
    m_dataFinal = lista.As<TEdit_Date_Padrao_QZM>(2);
    m_conta = lista.As<TEdit_Codigo_Search_QZM>(3);
    m_sinais = lista.As<TRadioGroup_Padrao_QZM>(4);
    m_contabilizacao = lista.As<TRadioGroup_Padrao_QZM>(5);
    auto status = TfrStatusProcesso::createStatusProcess(this, TfrStatusProcesso::kTexto);
    if (status)
        status->setPrimaryStatusLabel(QStringLiteral("Aguarde, emitindo saldos da conta."));
    // Closes the progress window on return and on an exception alike; status can be null, so it is
    // tested here too.
    auto fecha = aoSair([&] {
        if (status)
            status->Finalize();
    });
    // The call names a base above the direct parent, so a SetListaObj of the tree class in between
    // would not run.
    TfrConsulta_Padrao_QZM::SetListaObj(lista);
    ConsultaAfterReload();
    // Selecting the first day makes the screen open on one day's rows; with no rows there is no
    // node to select.
    if (tvGrupos->topLevelItemCount() > 0)
        SelecionaNodo(tvGrupos->topLevelItem(0));
}

void TfrConsultaSaldoCredor::setGroups(TGroups &groups, QString &groupSQL)
{
    groups.Clear();
    groups.Add(QStringLiteral("bddata"), QString(), FieldType::Date);
    groupSQL.clear();
}

void TfrConsultaSaldoCredor::ConsultaAfterReload()
{
    // The company and the two dates are required, and a QPointer is null once its control is
    // destroyed. The account, sign and book controls may be absent and then fall back to 0, 0 and
    // the first book.
    if (m_carregando || !m_empresa || !m_dataInicial || !m_dataFinal)
        return;
    // Goes back to its earlier value on each way out, including the return after an error;
    // otherwise later loads would be refused.
    const QScopedValueRollback<bool> carregando(m_carregando, true);
    ClientDataSet &ds = FGrupoDAO->DataSet();
    // The range left by the selected day belongs to the old rows and is dropped before new ones
    // are read.
    if (ds.Active())
        ds.CancelRange();
    try {
        // The book argument counts from 1 and the radio group from 0: index 1 is passed as 2, and
        // both index 0 and -1 (nothing chosen) are passed as 1.
        const TContasPlanosMGR::ComandoSaldoCredor c = TContasPlanosMGR::getGrupoSaldoCredor(
            this, QString::number(m_empresa->ValorInteger()), m_dataInicial->GetData(), m_dataFinal->GetData(), 0,
            m_empresa->GetCodigoPlanoContas(), m_conta ? m_conta->ValorInteger() : 0,
            (m_contabilizacao ? qMax(0, m_contabilizacao->ItemIndex()) : 0) + 1);
        ds.DisableControls();
        // Lives inside the try block, so the controls are enabled again before the error message
        // or the rebuilding of the tree.
        auto habilita = aoSair([&] { ds.EnableControls(); });
        FGrupoDAO->SetConnection(&FContasPlanosDAO->GetConnection());
        FGrupoDAO->Executa(c.sql, c.params);
    } catch (const std::exception &e) {
        // After a failure the method stops here, so ReloadGroups does not run and the tree is not
        // rebuilt.
        DlgErrOk(QStringLiteral("Não foi possível ler os saldos da conta: ") + QString::fromUtf8(e.what()));
        return;
    }
    ReloadGroups(true);
}

// Filters the rows already in memory by the selected day instead of adding a condition to the
// groups, which stay untouched.
void TfrConsultaSaldoCredor::setGroupSQL(TGroups &groups)
{
    // While a load is filling an empty tree there is no day to filter by yet.
    if (m_carregando && tvGrupos->topLevelItemCount() == 0)
        return;
    ClientDataSet &ds = FGrupoDAO->DataSet();
    if (!ds.Active() || ds.FieldIndex(u"bddata") < 0)
        return;
    QTreeWidgetItem *no = NodoSelecionado();
    // Without a selected node the range is removed and the rows of all the days are visible.
    if (!no) {
        ds.CancelRange();
        return;
    }
    Q_UNUSED(groups);
    QString valor = ValorNodo(no).toString();
    // 0x27 is the apostrophe. A node value made of two apostrophes becomes empty here and gives a
    // null date, while a filled one is converted from the untouched node value.
    valor.remove(QLatin1Char(0x27));
    valor = valor.trimmed();
    const QDate dia = valor.isEmpty() ? QDate() : ValorNodo(no).toDate();
    // The range works on the current index, so the date index must be active first. It is set
    // again just when another one is in use.
    if (ds.IndexFieldNames().compare(QLatin1String("BDDATA"), Qt::CaseInsensitive) != 0)
        ds.SetIndexFieldNames(QStringLiteral("BDDATA"));
    ds.CancelRange();
    // The same day as lower and upper bound leaves exactly that day's rows.
    ds.SetRange({dia}, {dia});
    ds.First();
}

// Takes no rows itself: Reload triggers ConsultaAfterReload, which reads the filter again.
// manterNodo has no effect.
void TfrConsultaSaldoCredor::carrega(bool manterNodo)
{
    Q_UNUSED(manterNodo);
    auto status = TfrStatusProcesso::createStatusProcess(this, TfrStatusProcesso::kTexto);
    if (status)
        status->setPrimaryStatusLabel(QStringLiteral("Aguarde, emitindo saldos da conta."));
    auto fecha = aoSair([&] {
        if (status)
            status->Finalize();
    });
    FGrupoDAO->Reload(true);
}

void TfrConsultaSaldoCredor::spAtualizarClick()
{
    if (MessageDlgQZM(QStringLiteral("Atualizar a visualização da consulta?"), mtConfirmation, mbYesNo) != mrYes)
        return;
    carrega(true);
}

void TfrConsultaSaldoCredor::spEditarClick()
{
    ClientDataSet &ds = FGrupoDAO->DataSet();
    if (!ds.Active() || ds.IsEmpty()) {
        DlgInfOk(QStringLiteral("Nenhum dado a ser impresso."));
        return;
    }
    // The day comes from the dataset's current row, not from the tree node.
    FDataLancamentos->SetData(ds.FN("bddata").AsDate());
    // Passed by position: company, day, account. The list is local, but the date object belongs to
    // the screen and outlives this call.
    TListaObj params;
    params.AddRef(m_empresa.data());
    params.AddRef(FDataLancamentos);
    params.AddRef(m_conta.data());
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrConsultaLancamento"), this, params);
}

void TfrConsultaSaldoCredor::FormKeyDown(QKeyEvent *event)
{
    // Plain F5 presses the button, so it asks for the same confirmation; F5 with a modifier goes
    // to the base class like other keys.
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        spAtualizar->click();
        event->accept();
        return;
    }
    TfrConsulta_Padrao_TreeView_QZM::FormKeyDown(event);
}

void TfrConsultaSaldoCredor::grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect,
                                              TCanvasGrid &canvas, const TColunaGrid &coluna, QString &texto)
{
    // The base class writes its text first; debits, credits and the date keep it, and the two
    // balance columns replace it below.
    TfrConsulta_Padrao_TreeView_QZM::grGridMostraDado(campo, focado, rect, canvas, coluna, texto);
    const QString nome = coluna.FieldName.toUpper();
    if (nome != QLatin1String("BDSALDO_ANTERIOR") && nome != QLatin1String("BDSALDO_ATUAL"))
        return;
    // The sign shown depends on the account's group, with -1 standing for rows without that field.
    // With no sign option chosen, option 0 is used.
    const int grupo = campo.Existe(QStringLiteral("bdgrupocta")) ? int(campo.FN(QStringLiteral("bdgrupocta")).AsInteger()) : -1;
    texto = FormataValorSinais(campo.AsCurrency(), m_sinais ? qMax(0, m_sinais->ItemIndex()) : 0, grupo);
}

// The name must be registered before the screen can be opened by class name; both functions share
// one constant so that the same entry is removed.
void uConsultaSaldoCredor_Initialization() { RegisterClass<TfrConsultaSaldoCredor>(QString::fromLatin1(kClasseConsultaSaldoCredor)); }

void uConsultaSaldoCredor_Finalization() { UnRegisterClass(QString::fromLatin1(kClasseConsultaSaldoCredor)); }

} // namespace zorv
