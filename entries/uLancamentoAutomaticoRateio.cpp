/*
 * Edits the cost-centre shares of one side and part of an automatic entry, working on the manager
 * handed to SetListaObj and not on a copy. SetListaObj reads the entry's data from that manager,
 * fills the header, lets setConsulta adapt stored shares to a changed entry value, and then loads
 * a row. While a share is typed, its percentage and its value are derived from each other against
 * FDadosCC.FValor, and setConsulta refreshes the totals after each save or delete. Sums, next
 * order and duplicate checks read the rows through a cloned cursor. FormCloseQuery decides whether
 * the shares close with the entry value, and liberaRateios then detaches the manager from the
 * screen.
 */
#include "entries/uLancamentoAutomaticoRateio.h"

#include "platform/accounting/LookupKinds.h"
#include "platform/accounting/RegraRateio.h"
#include "platform/accounting/TCentros_TPCCMGR.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Excecao.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TControleUsuario.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <vector>

namespace zorv {

namespace {

// Registration and removal both use this name, so the two cannot drift apart; the opener has to
// ask for exactly this text.
const char *const kLancAutoRateioClasse = "TfrLancamentoAutomaticoRateio";

// The percentage is stored as a float. It is turned into Currency here so that the sums, the
// comparison with the edit and the exact test against 100 at closing are all made in Currency. A
// null field counts as zero.
Currency uLancAutoRateio_Percentual(const Field &f)
{
    return f.IsNull() ? Currency() : Currency::fromDouble(f.AsFloat());
}

// Takes the flag as text, so a boolean true (which QVariant writes as "true") and a padded "TRUE"
// both pass. Null, "1" or "T" count as false.
bool uLancAutoRateio_Verdadeiro(const QVariant &v)
{
    return v.toString().trimmed().compare(u"TRUE", Qt::CaseInsensitive) == 0;
}

// The side's rows in dataset order, read on a cursor of their own so that
// the row being typed keeps its place and state.
struct LancAutoRateioLinha {
    // Taken on the clone but used to position the manager's own dataset: setConsulta and
    // FormCloseQuery go back to the row through it.
    ClientDataSet::Bookmark marca = 0;
    int ordem = 0;
    int tpcc = 0;
    Currency valor;
    Currency percentual;
};

// Returns a snapshot: a later change to the dataset does not reach the vector, so a caller that
// edits rows must update its copy too, as setConsulta does. A closed dataset gives an empty
// vector, which callers treat like a side without shares.
std::vector<LancAutoRateioLinha> uLancAutoRateio_Linhas(ClientDataSet &ds)
{
    std::vector<LancAutoRateioLinha> out;
    if (!ds.Active())
        return out;
    ClientDataSet cursor;
    cursor.CloneCursor(ds, true);
    for (cursor.First(); !cursor.EOF(); cursor.Next())
        out.push_back({cursor.GetBookmark(), int(cursor.FN(u"BDORDEM").AsInteger()),
                       int(cursor.FN(u"BDCODTPCC").AsInteger()), cursor.FN(u"BDVALOR").AsCurrency(),
                       uLancAutoRateio_Percentual(cursor.FN(u"BDPERCENTUAL"))});
    return out;
}

} // namespace

// Only builds controls and wiring; no row is read yet. The callbacks capture this and look at
// FDadosCC and FLancamentoCCDAO when they run, since both get their contents later, in
// SetListaObj.
TfrLancamentoAutomaticoRateio::TfrLancamentoAutomaticoRateio(QWidget *parent) : TfrCadastro_Padrao_Grid(parent)
{
    setObjectName(QStringLiteral("frLancamentoAutomaticoRateio"));
    setWindowTitle(QStringLiteral("Lançamentos de rateio"));
    setWindowFlag(Qt::Window, true);
    resize(640, 500);

    auto *g = new QGridLayout(pnCadastro_Padrao);
    g->setContentsMargins(10, 10, 10, 10);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(6);
    // The helpers below store the new control in the member passed by reference. The label takes
    // its buddy by value, so the edit or combo must be created before its label, or the buddy
    // would be a null pointer.
    const auto rotulo = [this](QLabel *&lb, const char *nome, const QString &texto, QWidget *buddy) {
        lb = new QLabel(texto, pnCadastro_Padrao);
        lb->setObjectName(QString::fromLatin1(nome));
        lb->setBuddy(buddy);
    };
    const auto codigo = [this](TEdit_Codigo_Search_ZorvantA *&ed, const char *nome, int digitos, int largura) {
        ed = new TEdit_Codigo_Search_ZorvantA(pnCadastro_Padrao);
        ed->setObjectName(QString::fromLatin1(nome));
        ed->SetDigitos(digitos);
        ed->setFixedWidth(largura);
        ed->setAlignment(Qt::AlignRight);
    };
    const auto painel = [this](QLabel *&pn, const char *nome) {
        pn = new QLabel(pnCadastro_Padrao);
        pn->setObjectName(QString::fromLatin1(nome));
        pn->setFrameShape(QFrame::StyledPanel);
        pn->setFrameShadow(QFrame::Sunken);
        pn->setMinimumWidth(240);
    };
    const auto numero = [this](TEdit_Numerico_Padrao_QZM *&ed, const char *nome, int inteiros, int decimais,
                               int largura) {
        ed = new TEdit_Numerico_Padrao_QZM(pnCadastro_Padrao);
        ed->setObjectName(QString::fromLatin1(nome));
        ed->SetDigitosInteiros(inteiros);
        ed->SetDigitosDecimais(decimais);
        ed->SetAceitaNegativo(false);
        ed->setFixedWidth(largura);
    };
    // The combos only display what the manager was opened for, hence disabled from the start.
    const auto combo = [this](TComboBox_Padrao_QZM *&cb, const char *nome, const QStringList &itens) {
        cb = new TComboBox_Padrao_QZM(pnCadastro_Padrao);
        cb->setObjectName(QString::fromLatin1(nome));
        cb->SetItems(itens);
        cb->setEnabled(false);
    };

    // The header: which automatic entry, side and part the shares belong to.
    codigo(edCODEMP, "edCODEMP", 9, 90);
    edCODEMP->SetTipoCodigo(tcEmpresas);
    edCODEMP->setEnabled(false);
    painel(pnDESCEMP, "pnDESCEMP");
    edCODEMP->SetPainelDescricao(pnDESCEMP);
    rotulo(lbCODEMP, "lbCODEMP", QStringLiteral("Empresa:"), edCODEMP);
    codigo(edCHAVE, "edCHAVE", 9, 90);
    edCHAVE->setEnabled(false);
    rotulo(lbCHAVE, "lbCHAVE", QStringLiteral("Chave:"), edCHAVE);
    // The item positions are the stored codes: setDadosRateio uses FDebCre and FProvPar directly
    // as indexes, so 0 must stay Débito and Provisão, and 1 Crédito and Parcelas. Reordering the
    // texts would mislabel the side or part.
    combo(cbDEBCRE, "cbDEBCRE", {QStringLiteral("Débito"), QStringLiteral("Crédito")});
    rotulo(lbDEBCRE, "lbDEBCRE", QStringLiteral("Rateio à:"), cbDEBCRE);
    combo(cbProvPag, "cbProvPag", {QStringLiteral("Provisão"), QStringLiteral("Parcelas")});
    rotulo(lbProvPag, "lbProvPag", QStringLiteral("Lançamento de:"), cbProvPag);
    codigo(edCODTPLA, "edCODTPLA", 10, 90);
    edCODTPLA->SetTipoCodigo(tcContasPlanoContas);
    // The account is looked up under the company in edCODEMP, which is why setDadosRateio
    // validates the company before the account.
    edCODTPLA->SetEditMaster(edCODEMP);
    edCODTPLA->setEnabled(false);
    painel(pnCODTPLA, "pnCODTPLA");
    edCODTPLA->SetPainelDescricao(pnCODTPLA);
    rotulo(lbCODTPLA, "lbCODTPLA", QStringLiteral("Conta:"), edCODTPLA);
    codigo(edCODCENTRO, "edCODCENTRO", 10, 90);
    edCODCENTRO->setEnabled(false);
    rotulo(lbCODCENTRO, "lbCODCENTRO", QStringLiteral("Plano CC:"), edCODCENTRO);

    // The share being typed.
    numero(edORDEMCC, "edORDEMCC", 4, 0, 60);
    edORDEMCC->SetSeparadorMilhar(false);
    edORDEMCC->SetPermiteCalculo(false);
    rotulo(lbORDEMCC, "lbORDEMCC", QStringLiteral("Ordem"), edORDEMCC);
    codigo(edCODTPCC, "edCODTPCC", 10, 100);
    edCODTPCC->SetTipoCodigo(tcCentroPlanoCentroCustos);
    edCODTPCC->SetEditMaster(edCODEMP);
    painel(pnCODTPCC, "pnCODTPCC");
    edCODTPCC->SetPainelDescricao(pnCODTPCC);
    rotulo(lbCODTPCC, "lbCODTPCC", QStringLiteral("Código"), edCODTPCC);
    // Four decimals let a third be typed as 33.3333; the fields for the totals and the grid are
    // set up separately.
    numero(edPERCENTUAL, "edPERCENTUAL", 3, 4, 90);
    rotulo(lbPERCENTUAL, "lbPERCENTUAL", QStringLiteral("% Rateio"), edPERCENTUAL);
    numero(edVALOR, "edVALOR", 12, 2, 130);
    rotulo(lbVALOR, "lbVALOR", QStringLiteral("Valor da divisão"), edVALOR);

    numero(edTotalVlr, "edTotalVlr", 12, 2, 130);
    edTotalVlr->setEnabled(false);
    // Four integer digits, one more than a single share has, leave room for a sum of shares above
    // 100 %.
    numero(edTotalPerc, "edTotalPerc", 4, 2, 90);
    edTotalPerc->setEnabled(false);
    lbTotal = new QLabel(QStringLiteral("Total:"), pnCadastro_Padrao);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    lbTotal->setBuddy(edTotalVlr);

    int linha = 0;
    g->addWidget(lbCODEMP, linha, 0);
    g->addWidget(edCODEMP, linha, 1);
    g->addWidget(pnDESCEMP, linha, 2, 1, 3);
    ++linha;
    g->addWidget(lbCHAVE, linha, 0);
    g->addWidget(edCHAVE, linha, 1);
    g->addWidget(lbDEBCRE, linha, 2, Qt::AlignRight);
    g->addWidget(cbDEBCRE, linha, 3);
    ++linha;
    g->addWidget(lbProvPag, linha, 2, Qt::AlignRight);
    g->addWidget(cbProvPag, linha, 3);
    g->addWidget(lbCODCENTRO, linha, 0);
    g->addWidget(edCODCENTRO, linha, 1);
    ++linha;
    g->addWidget(lbCODTPLA, linha, 0);
    g->addWidget(edCODTPLA, linha, 1);
    g->addWidget(pnCODTPLA, linha, 2, 1, 3);
    ++linha;
    g->addWidget(lbORDEMCC, linha, 0);
    g->addWidget(edORDEMCC, linha, 1);
    ++linha;
    g->addWidget(lbCODTPCC, linha, 0);
    g->addWidget(edCODTPCC, linha, 1);
    g->addWidget(pnCODTPCC, linha, 2, 1, 3);
    ++linha;
    g->addWidget(lbPERCENTUAL, linha, 0);
    g->addWidget(edPERCENTUAL, linha, 1);
    g->addWidget(lbVALOR, linha, 2, Qt::AlignRight);
    g->addWidget(edVALOR, linha, 3);
    ++linha;
    auto *totais = new QHBoxLayout;
    totais->addStretch(1);
    totais->addWidget(lbTotal);
    totais->addWidget(edTotalVlr);
    totais->addWidget(edTotalPerc);
    g->addLayout(totais, linha, 0, 1, 5);
    g->setColumnStretch(4, 1);

    QWidget::setTabOrder(edORDEMCC, edCODTPCC);
    QWidget::setTabOrder(edCODTPCC, edPERCENTUAL);
    QWidget::setTabOrder(edPERCENTUAL, edVALOR);

    // The order is the row's key within the side; company, key, side and
    // part are the master's and are written before each post.
    FieldsContainer->Add(edORDEMCC, QStringLiteral("BDORDEM"), ltInteger, true);
    FieldsContainer->Add(edCODTPCC, ltInteger);
    FieldsContainer->Add(edPERCENTUAL, ltCurrency);
    FieldsContainer->Add(edVALOR, ltCurrency);
    FieldsContainer->setLastEdit(edVALOR);
    // Permissions are taken under the name frLancamento, not under this screen's own objectName.
    FieldsContainer->SetPrivilegioForm(QStringLiteral("frLancamento"));
    FieldsContainer->AfterLoadFields = [this](TFieldsContainer &) { FieldsContainerAfterLoadFields(); };
    // The order of the steps matters: the row first gets its order, then percentage and value are
    // brought into agreement, and only then are they judged. The limit tested here is per row;
    // whether all rows together reach the entry value is left to FormCloseQuery.
    FieldsContainer->OnValidateOK = [this](TFieldsContainer &, bool &inconsistente) {
        const Currency v = FDadosCC.FValor;
        // A new row takes the next order; the edit left open gets its
        // counterpart computed, as when it is left.
        if (FieldsContainer->IsNovo() && edORDEMCC->GetValor() <= Currency())
            edORDEMCC->SetValorInteger(getNovaOrdem());
        // The edit with the focus has not run its exit handler yet. With an entry of 1000.00 and
        // 25 % still being typed, the value becomes 250.00. With the focus elsewhere and a value
        // of 300.00 beside 25 %, the value wins, because 300.00 differs from 250.00, and the
        // percentage becomes 30.
        if (edPERCENTUAL->hasFocus())
            edVALOR->SetValor(getValorCalculado());
        else if (edVALOR->GetValor() != getValorCalculado())
            edPERCENTUAL->SetValor(rateio::Percentual(v, edVALOR->GetValor()));
        if (edPERCENTUAL->GetValor() <= Currency()) {
            inconsistente = true;
            return;
        }
        if (edVALOR->GetValor() > v) {
            DlgWarOk(QStringLiteral("O valor informado é maior que o valor do lançamento contábil."));
            inconsistente = true;
            return;
        }
        // The same cost centre twice on a side would be refused by the
        // table only when the automatic entry is saved, far from here.
        bool valido = true;
        // Called directly because the edit may not have been validated since the order or the
        // centre changed; the order assigned above is already the one compared.
        edCODTPCC->OnValidar(*edCODTPCC, valido);
        inconsistente = !valido;
    };
    // Writes the fields that have no editable control here. The centre plan is written only when
    // the company has one, so a zero never overwrites the field.
    FieldsContainer->BeforePost = [this](TFieldsContainer &, bool &) {
        TZORV_EMP_TLAN_AUTOCCMGR *m = FLancamentoCCDAO.data();
        m->FN("BDCODEMP").SetAsInteger(FDadosCC.FEmpresa);
        // A new automatic entry has no key yet: its rows take it at its post.
        if (FDadosCC.FChave > 0)
            m->FN("BDCHAVE").SetAsInteger(FDadosCC.FChave);
        m->FN("BDDEBCRE").SetAsInteger(FDadosCC.FDebCre);
        m->FN("BDPROVPAR").SetAsInteger(FDadosCC.FProvPar);
        if (FPlanoCentros > 0)
            m->FN("BDCODCENTROS").SetAsInteger(FPlanoCentros);
    };
    // Passing false refreshes the totals only. With true, a share just typed could be
    // redistributed from the percentages when the entry value differs from the stored one.
    FieldsContainer->AfterConfirmation = [this](TFieldsContainer &) { setConsulta(false); };
    FieldsContainer->AfterDelete = [this](TFieldsContainer &) { setConsulta(false); };

    // A blank centre passes, and the row with the same order is skipped so that a loaded row does
    // not clash with itself. If order 2 already holds centre 15, typing 15 in order 3 is refused,
    // while saving order 2 again is accepted.
    edCODTPCC->OnValidar = [this](TEdit_Codigo_Search_QZM &, bool &valido) {
        const int tpcc = edCODTPCC->ValorInteger();
        const int ordem = int(edORDEMCC->GetValor().toDouble());
        if (!FLancamentoCCDAO || tpcc <= 0)
            return;
        for (const LancAutoRateioLinha &l : uLancAutoRateio_Linhas(FLancamentoCCDAO->DataSet()))
            if (l.tpcc == tpcc && l.ordem != ordem) {
                DlgWarOk(QStringLiteral("Centro de custo já informado"));
                edCODTPCC->setFocus(Qt::OtherFocusReason);
                valido = false;
                return;
            }
    };
    edPERCENTUAL->OnValidar = [this](TEdit_Numerico_Padrao_QZM &, bool &valido) {
        if (edPERCENTUAL->GetValor() > Currency(100)) {
            DlgWarOk(QStringLiteral("O percentual não pode ser maior que 100%."));
            valido = false;
        }
    };

    // Enter and exit handlers switch spOK and keep percentage, value and totals in step; the order
    // edit also decides on exit whether a new row starts.
    connect(edORDEMCC, &TEdit_Numerico_Padrao_QZM::OnEnter, this, [this] { edORDEMCCEnter(); });
    connect(edORDEMCC, &TEdit_Numerico_Padrao_QZM::OnExit, this, [this] { edORDEMCCExit(); });
    connect(edCODTPCC, &TEdit_Codigo_Search_QZM::OnEnter, this, [this] { edCODTPCCEnter(); });
    connect(edCODTPCC, &TEdit_Codigo_Search_QZM::OnExit, this, [this] { edCODTPCCExit(); });
    // After the order's look-up, which runs from the event loop once the
    // focus has left it: the proposal is for the row it found or started.
    connect(edPERCENTUAL, &TEdit_Numerico_Padrao_QZM::OnEnter, this,
            [this] { QMetaObject::invokeMethod(this, [this] { edPERCENTUALEnter(); }, Qt::QueuedConnection); });
    connect(edPERCENTUAL, &TEdit_Numerico_Padrao_QZM::OnExit, this, [this] { edPERCENTUALExit(); });

    grGridCad->AddColuna(QStringLiteral("BDORDEM"), QStringLiteral("Ordem"), 60);
    grGridCad->AddColuna(QStringLiteral("BDCODTPCC"), QStringLiteral("Centro de custo"), 100);
    grGridCad->AddColuna(QStringLiteral("BDCHAVE"), QStringLiteral("Nome do centro"), 220, Qt::AlignLeft | Qt::AlignVCenter);
    grGridCad->AddColuna(QStringLiteral("BDVALOR"), QStringLiteral("Valor"), 110).Formato = QStringLiteral("#,##0.00");
    grGridCad->AddColuna(QStringLiteral("BDPERCENTUAL"), QStringLiteral("Percentual"), 90);
    // The name column is bound to the key (always there) and shows the
    // cost centre's name instead.
    grGridCad->MostraDado = [this](TDBGrid_Padrao_QZM &, const TCampoGrid &campo, bool, const QRect &, TCanvasGrid &,
                                   const TColunaGrid &coluna, QString &texto) {
        if (coluna.FieldName.compare(u"BDCHAVE", Qt::CaseInsensitive) == 0 && campo.Existe(QStringLiteral("BDCODTPCC")))
            texto = NomeCentro(int(campo.FN(QStringLiteral("BDCODTPCC")).AsInteger()));
    };
    // Mouse events of a scroll area arrive at its viewport, so the filter is needed there as well
    // as on the grid for the double click to be seen.
    grGridCad->installEventFilter(this);
    grGridCad->viewport()->installEventFilter(this);
}

TfrLancamentoAutomaticoRateio::~TfrLancamentoAutomaticoRateio()
{
    // Never leave the manager pointing at a container that is going away
    // (the owner may be going away too: it is not touched from here).
    FDestruindo = true;
    liberaRateios();
}

void TfrLancamentoAutomaticoRateio::FormCreate()
{
    TfrCadastro_Padrao_Grid::FormCreate();
    // Until this manager exists NomeCentro returns an empty name without caching it, so the names
    // can still be found later.
    FCentrosDAO = TCentros_TPCCMGR::CreateMgr(this);
}

TDAOFactory *TfrLancamentoAutomaticoRateio::SetDAOFactory()
{
    // The grid lists the side's manager itself: it holds exactly the rows of
    // this side and part, typed ones included, so there is no copy to keep in
    // step with it.
    return FLancamentoCCDAO.data();
}

// Expects the automatic entry's manager at position 0 and the apportionment manager at 1; the
// second is mandatory. Both refusals are raised before the base class gets the list and before the
// manager is attached to the screen.
void TfrLancamentoAutomaticoRateio::SetListaObj(const TListaObj &lista)
{
    FLancamentoDAO = lista.As<TZORV_EMP_TLAN_AUTOMGR>(0);
    FLancamentoCCDAO = lista.As<TZORV_EMP_TLAN_AUTOCCMGR>(1);
    if (!FLancamentoCCDAO)
        throw EZorvanta(QStringLiteral("O rateio do lançamento automático não foi informado."));
    FDadosCC = FLancamentoCCDAO->FDados;
    // Nothing to split: every share and percentage would divide by zero.
    if (FDadosCC.FValor.isZero())
        throw EZorvanta(QStringLiteral("Informe o valor do lançamento antes do rateio."));
    TfrCadastro_Padrao_Grid::SetListaObj(lista);

    // A manager that is already open is used with the rows it holds, so shares typed earlier and
    // not yet stored are not replaced by a new selection.
    if (!FLancamentoCCDAO->Active())
        FLancamentoCCDAO->SelectRateio(FDadosCC.FEmpresa, FDadosCC.FChave);
    FLancamentoCCDAO->SetFormIsSearch(true);
    FLancamentoCCDAO->SetSearch(QString());
    // Arms liberaRateios again, as from here on there is an attached manager to let go.
    FLiberado = false;
    // Must come before the grid gets its manager: it sets FPlanoCentros, which NomeCentro needs to
    // find the centre names the grid paints. ExecutaSetDAOFActory in turn relies on
    // FLancamentoCCDAO being set, as SetDAOFactory returns it.
    setDadosRateio();
    ExecutaSetDAOFActory();
    FLancamentoCCDAO->First();
    // Shares are recalculated before SetRegistro loads a row, so the edits show the adapted value
    // and not the one stored for the former entry value.
    setConsulta(true);
    SetRegistro();
    // The automatic entry screen waits behind this one until it closes
    // (disabling it would disable this window, its child, too).
    setWindowModality(Qt::WindowModal);
}

// The company is validated first because its centre plan is read from the edit afterwards and the
// account look-up depends on it. An entry without an account keeps the edit unvalidated, and one
// without a key shows a blank key instead of 0.
void TfrLancamentoAutomaticoRateio::setDadosRateio()
{
    edCODEMP->SetValorInteger(FDadosCC.FEmpresa);
    edCODEMP->Validar();
    FPlanoCentros = edCODEMP->GetCodigoPlanoCentroCustos();
    edCODTPLA->SetValorInteger(FDadosCC.FConta);
    if (FDadosCC.FConta > 0)
        edCODTPLA->Validar();
    edCHAVE->setText(FDadosCC.FChave > 0 ? QString::number(FDadosCC.FChave) : QString());
    edCODCENTRO->SetValorInteger(FPlanoCentros);
    cbDEBCRE->SetItemIndex(FDadosCC.FDebCre);
    cbProvPag->SetItemIndex(FDadosCC.FProvPar);
}

// Called while the grid paints, so each centre is looked up once. A centre that is not found is
// cached too, as an empty name. The cache is keyed by the centre alone, so its contents hold for
// one FPlanoCentros only.
QString TfrLancamentoAutomaticoRateio::NomeCentro(int tpcc)
{
    if (tpcc <= 0 || !FCentrosDAO)
        return QString();
    const auto it = FNomesCentros.constFind(tpcc);
    if (it != FNomesCentros.constEnd())
        return *it;
    const QString nome = FCentrosDAO->getConta(FPlanoCentros, tpcc) ? FCentrosDAO->GetNOMTPCC() : QString();
    FNomesCentros.insert(tpcc, nome);
    return nome;
}

// Sums the percentages when prPercent is true, otherwise the values. Without a manager or rows the
// sum is zero, which FormCloseQuery reads as "nothing apportioned".
Currency TfrLancamentoAutomaticoRateio::getValTotCC(bool prPercent) const
{
    Currency total;
    if (!FLancamentoCCDAO)
        return total;
    for (const LancAutoRateioLinha &l : uLancAutoRateio_Linhas(FLancamentoCCDAO->DataSet()))
        total += prPercent ? l.percentual : l.valor;
    return total;
}

// One above the highest order in use; gaps are not refilled. Rows 1, 2 and 5 give 6, and an empty
// side gives 1.
int TfrLancamentoAutomaticoRateio::getNovaOrdem() const
{
    int maior = 0;
    if (FLancamentoCCDAO)
        for (const LancAutoRateioLinha &l : uLancAutoRateio_Linhas(FLancamentoCCDAO->DataSet()))
            maior = std::max(maior, l.ordem);
    return maior + 1;
}

bool TfrLancamentoAutomaticoRateio::ordemExiste(int ordem) const
{
    if (!FLancamentoCCDAO)
        return false;
    for (const LancAutoRateioLinha &l : uLancAutoRateio_Linhas(FLancamentoCCDAO->DataSet()))
        if (l.ordem == ordem)
            return true;
    return false;
}

// For a new row the percentage follows the value while that edit has the focus; otherwise it
// proposes what is still free. With an entry of 1000.00 and 600.00 already shared, 400.00 is left
// and 40 % is proposed. When the shares exceed the entry the proposal is zero, never negative.
Currency TfrLancamentoAutomaticoRateio::getPercentual() const
{
    const Currency v = FDadosCC.FValor;
    if (v.isZero())
        return Currency();
    if (FieldsContainer->IsNovo()) {
        if (edVALOR->hasFocus())
            return rateio::Percentual(v, edVALOR->GetValor());
        const Currency livre = rateio::Percentual(v, v - getValTotCC(false));
        return livre < Currency() ? Currency() : livre;
    }
    // A loaded row keeps the percentage it was stored with while its value
    // is the one stored: rounding it again to cents would turn 33.3333 %
    // into 33.33 % and, on leaving the edit, 333.33 into 333.30.
    if (FLancamentoCCDAO) {
        const TZORV_EMP_TLAN_AUTOCC linha = FLancamentoCCDAO->GetLinha();
        if (linha.ordem > 0 && linha.valor == edVALOR->GetValor())
            return linha.percentual;
    }
    return rateio::Percentual(v, edVALOR->GetValor());
}

// The inverse of getPercentual, rounded to cents: 33.3333 % of 1000.00 gives 333.33, while 33.33 %
// gives 333.30. A zero percentage gives zero directly.
Currency TfrLancamentoAutomaticoRateio::getValorCalculado() const
{
    const Currency perc = edPERCENTUAL->GetValor();
    if (perc.isZero())
        return Currency();
    return rateio::Parcela(FDadosCC.FValor, perc);
}

// Refreshes the totals and, when prRecalcula is true, first rewrites the stored shares for a
// changed entry value. SetListaObj is the only caller here that asks for the rewrite; the handlers
// pass false.
void TfrLancamentoAutomaticoRateio::setConsulta(bool prRecalcula)
{
    const Currency v = FDadosCC.FValor;
    Currency totalValor;
    Currency totalPerc;
    // Cleared before the early return, so a closed manager leaves no remainder from an earlier
    // call.
    FDifArred = Currency();
    // Captures by reference and therefore shows the sums as they stand at the call. The percentage
    // shown comes from the total value, not from adding the rounded row percentages, so a total
    // that closes also reads 100.
    const auto mostraTotais = [&] {
        edTotalVlr->SetValor(totalValor);
        edTotalPerc->SetValor(v.isZero() ? Currency() : rateio::Percentual(v, totalValor));
    };
    TZORV_EMP_TLAN_AUTOCCMGR *m = FLancamentoCCDAO.data();
    if (!m || !m->Active() || v.isZero()) {
        mostraTotais();
        return;
    }
    ClientDataSet &ds = m->DataSet();
    std::vector<LancAutoRateioLinha> linhas = uLancAutoRateio_Linhas(ds);
    // The value on the automatic entry screen is not the stored one: the
    // shares follow their percentages, in the cents posting gives them.
    if (prRecalcula && FDadosCC.FValorOriginal != v && !linhas.empty() && ds.State() == dsBrowse) {
        std::vector<Currency> percentuais;
        percentuais.reserve(linhas.size());
        for (const LancAutoRateioLinha &l : linhas)
            percentuais.push_back(l.percentual);
        const std::vector<Currency> valores = rateio::Divide(v, percentuais, Currency());
        // The loop leaves the dataset on the last row it changed; the mark brings it back to where
        // the user was.
        const ClientDataSet::Bookmark onde = ds.GetBookmark();
        for (std::size_t i = 0; i < linhas.size() && i < valores.size(); ++i) {
            // Rows whose value already fits are not edited, so they do not become pending changes.
            if (linhas[i].valor == valores[i] || !ds.GotoBookmark(linhas[i].marca))
                continue;
            ds.Edit();
            ds.FN(u"BDVALOR").SetAsCurrency(valores[i]);
            ds.Post();
            // Keeps the snapshot in line with the dataset, since the totals below are summed from
            // it.
            linhas[i].valor = valores[i];
        }
        if (onde)
            ds.GotoBookmark(onde);
    }
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        totalValor += linhas[i].valor;
        totalPerc += rateio::Percentual(v, linhas[i].valor);
        if (i + 1 == linhas.size()) {
            // Within two cents the total shows V: what the last share takes
            // when the percentages close.
            const Currency folga = Currency::parseDb(QStringLiteral("0.02"));
            // Affects the display only, no row is changed: three shares of 333.33 on an entry of
            // 1000.00 add up to 999.99 and are shown as 1000.00. A total of 999.97 is outside the
            // margin and stays visible as it is.
            if (totalValor >= v - folga && totalValor <= v + folga)
                totalValor += v - totalValor;
            // Signed remainder to 100: shares worth 25 % and 70 % leave 5, and shares above the
            // entry value give a negative number. Without rows it stays zero.
            FDifArred = Currency(100) - totalPerc;
        }
    }
    mostraTotais();
}

// With no rows there is nothing to load and the edits stay as they are.
void TfrLancamentoAutomaticoRateio::SetRegistro()
{
    TZORV_EMP_TLAN_AUTOCCMGR *m = FLancamentoCCDAO.data();
    if (!m || !m->Active() || m->IsEmpty() || FDadosCC.FValor.isZero())
        return;
    // Loaded through the container, so that it knows the row on screen.
    FieldsContainer->LoadFields();
}

// Moves a clone to the end and compares bookmarks, so the dataset itself does not move and a row
// in edit is not posted. A row being inserted is not counted as the last one.
bool TfrLancamentoAutomaticoRateio::ehUltimaLinha() const
{
    TZORV_EMP_TLAN_AUTOCCMGR *m = FLancamentoCCDAO.data();
    if (!m || !m->Active() || m->IsEmpty() || m->DataSet().State() == dsInsert)
        return false;
    ClientDataSet cursor;
    cursor.CloneCursor(m->DataSet(), true);
    cursor.Last();
    return cursor.GetBookmark() == m->DataSet().GetBookmark();
}

void TfrLancamentoAutomaticoRateio::FieldsContainerAfterLoadFields()
{
    // The loaded row's cost centre shows its name, as one typed does.
    if (!edCODTPCC->IsBlank())
        edCODTPCC->Validar();
    // Runs after the container has filled edVALOR, because getPercentual compares that edit with
    // the stored value to decide whether the stored percentage can be kept.
    edPERCENTUAL->SetValor(getPercentual());
    setConsulta(false);
}

// Saving is off while the order has the focus, as leaving it may switch to another row or start a
// new one; edORDEMCCExit turns it on again.
void TfrLancamentoAutomaticoRateio::edORDEMCCEnter()
{
    spOK->setEnabled(false);
    setConsulta(false);
}

void TfrLancamentoAutomaticoRateio::edORDEMCCExit()
{
    spOK->setEnabled(TemPermissao(pmIncluir) || TemPermissao(pmAlterar));
    const int ordem = int(edORDEMCC->GetValor().toDouble());
    // An order no row has is a new row: it takes the next order when saved.
    if (ordem > 0 && !ordemExiste(ordem)) {
        // Typed over a loaded row: that row stays as it was and a new one starts.
        if (!FieldsContainer->IsNovo())
            NovaLinha();
        // The typed number is dropped on purpose: with rows 1 to 3, typing 9 starts a new row that
        // OnValidateOK numbers 4. An order that exists is kept for the look-up.
        edORDEMCC->Limpar();
    }
}

void TfrLancamentoAutomaticoRateio::edCODTPCCEnter()
{
    spOK->setEnabled(false);
    // Skipped when the container has no manager, which is the case once liberaRateios has detached
    // it.
    if (FieldsContainer->GetDAOFactory())
        setConsulta(false);
}

// Stricter than leaving the order: a permission is not enough, the manager must also be in edit or
// insert state. A closed manager counts as browsing, so saving stays off.
void TfrLancamentoAutomaticoRateio::edCODTPCCExit()
{
    TZORV_EMP_TLAN_AUTOCCMGR *m = FLancamentoCCDAO.data();
    const TStateDAO estado = m && m->Active() ? m->GetState() : sdBrowserDAO;
    spOK->setEnabled((estado == sdEditDAO || estado == sdInsertDAO) &&
                     (TemPermissao(pmIncluir) || TemPermissao(pmAlterar)));
}

// A new row gets both the proposed percentage and its value; a loaded row only has its percentage
// refreshed, so its stored value is not touched by merely entering the edit.
void TfrLancamentoAutomaticoRateio::edPERCENTUALEnter()
{
    edPERCENTUAL->SetValor(getPercentual());
    if (FieldsContainer->IsNovo())
        edVALOR->SetValor(getValorCalculado());
    edPERCENTUAL->selectAll();
    setConsulta(false);
}

void TfrLancamentoAutomaticoRateio::edPERCENTUALExit()
{
    // A percentage left as it was keeps the value: the last share may carry
    // the cent the percentages lose.
    if (!FieldsContainer->IsNovo() && edPERCENTUAL->GetValor() == getPercentual())
        return;
    edVALOR->SetValor(getValorCalculado());
}

// On a double click the base class acts first, then the order of the current row goes into
// edORDEMCC with the focus, from where the usual look-up loads it. Nothing is moved while a row is
// in edit or insert, and the base class's result is returned unchanged.
bool TfrLancamentoAutomaticoRateio::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == grGridCad || watched == grGridCad->viewport()) && event->type() == QEvent::MouseButtonDblClick) {
        TZORV_EMP_TLAN_AUTOCCMGR *m = FLancamentoCCDAO.data();
        const bool r = TfrCadastro_Padrao_Grid::eventFilter(watched, event);
        if (m && m->Active() && !m->IsEmpty() && m->DataSet().State() == dsBrowse) {
            const int ordem = int(m->FN("BDORDEM").AsInteger());
            if (ordem > 0) {
                edORDEMCC->SetValorInteger(ordem);
                edORDEMCC->setFocus(Qt::OtherFocusReason);
            }
        }
        return r;
    }
    return TfrCadastro_Padrao_Grid::eventFilter(watched, event);
}

// Runs after the base class has had its say, and does nothing if that already refused. Three
// outcomes follow: the shares close and any cent left is given to the last one, there are no
// shares and the company or account allows that, or closing is refused.
void TfrLancamentoAutomaticoRateio::FormCloseQuery(bool &canClose)
{
    TfrCadastro_Padrao_Grid::FormCloseQuery(canClose);
    TZORV_EMP_TLAN_AUTOCCMGR *m = FLancamentoCCDAO.data();
    if (!canClose || !m || !m->Active())
        return;
    // The row on screen was either saved or let go by now; a blank new one
    // must not be posted by the cursor moving below.
    if (m->DataSet().State() != dsBrowse)
        FieldsContainer->Cancel();
    const Currency v = FDadosCC.FValor;
    const Currency t = getValTotCC(false);
    const Currency q = getValTotCC(true);
    // No tolerance: the values reach V, or the percentages reach exactly
    // 100 and the last share takes whatever rounding left over.
    if (t == v || q == Currency(100)) {
        // The difference may have either sign. For an entry of 100.01 with two shares of 50.00 at
        // 50 % each, the values give 100.00 and the percentages 100, so d is 0.01 and the last
        // share becomes 50.01.
        const Currency d = v - t;
        const std::vector<LancAutoRateioLinha> linhas = uLancAutoRateio_Linhas(m->DataSet());
        if (!d.isZero() && !linhas.empty() && m->DataSet().GotoBookmark(linhas.back().marca)) {
            m->Edit();
            m->FN("BDVALOR").SetAsCurrency(linhas.back().valor + d);
            m->FN("BDPERCENTUAL").SetAsFloat((linhas.back().percentual + (Currency(100) - q)).toDouble());
            m->Post();
        }
        return;
    }
    // Any amount shared that does not close is refused outright. With nothing shared, closing is
    // normally allowed; only when the company's BDABRIRRATEIO is true is it refused, and then just
    // for an account whose BDPARTICIPANTE is zero or empty.
    bool recusa = !t.isZero();
    if (!recusa && uLancAutoRateio_Verdadeiro(TEmpresasMGR::GetRetornaCampoEmpresa(m, FDadosCC.FEmpresa,
                                                                                   QStringLiteral("BDABRIRRATEIO")))) {
        const int plano = edCODEMP->GetCodigoPlanoContas();
        const int conta = edCODTPLA->ValorInteger();
        recusa = TContasPlanosMGR::GetCampoConta(m, plano, conta, QStringLiteral("BDPARTICIPANTE")).toInt() == 0;
    }
    if (recusa) {
        MessageDlgQZM(QStringLiteral("O rateio não fechou com o valor contábil"), mtInformation, mbOK);
        canClose = false;
        edCODTPCC->setFocus(Qt::OtherFocusReason);
    }
}

void TfrLancamentoAutomaticoRateio::FormClose()
{
    TfrCadastro_Padrao_Grid::FormClose();
    liberaRateios();
}

// Reached from FormClose and again from the destructor; FLiberado makes the second call do
// nothing. The manager came from outside and is not deleted, only cut off from the container and
// the grid, so it can be used after this window is gone.
void TfrLancamentoAutomaticoRateio::liberaRateios()
{
    if (FLiberado)
        return;
    FLiberado = true;
    if (FLancamentoCCDAO) {
        FLancamentoCCDAO->SetFormIsSearch(false);
        FLancamentoCCDAO->SetFieldsContainer(nullptr);
    }
    if (FieldsContainer)
        FieldsContainer->SetDAOFactory(nullptr);
    if (grGridCad)
        grGridCad->SetDAOFactory(nullptr);
    setWindowModality(Qt::NonModal);
    // The owner is touched only on a normal close; during destruction it may itself be half
    // destroyed.
    if (QWidget *dono = parentWidget(); dono && !FDestruindo)
        dono->setEnabled(true);
}

void uLancamentoAutomaticoRateio_Initialization()
{
    // Opened by class name from the automatic entry screen, never from a menu.
    RegisterClass<TfrLancamentoAutomaticoRateio>(QString::fromLatin1(kLancAutoRateioClasse), ClassKind::Other);
}

void uLancamentoAutomaticoRateio_Finalization() { UnRegisterClass(QString::fromLatin1(kLancAutoRateioClasse)); }

} // namespace zorv
