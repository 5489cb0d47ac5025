/*
 * Lets the user split one side of a template accounting entry among cost centres, one share at a
 * time. SetListaObj takes the entry's manager and edits, refuses a zero value, binds the side's
 * split manager to FieldsContainer and fills the window. From then on container and focus events
 * propose percentages and values, and setConsulta rebuilds the list and totals. FValor, reread
 * from the opener's edit, is the sum the shares must reach. FormCloseQuery gives the last share a
 * rounding difference or asks the user, and liberaRateios detaches the manager, which the window
 * does not own.
 */
#include "entries/uLanPlanilhaRate.h"

#include "entries/TLancamentoCCPlanilhaMGR.h"
#include "entries/TLancamentoPlanilhaMGR.h"
#include "platform/accounting/LookupKinds.h"
#include "platform/accounting/RegraRateio.h"
#include "platform/accounting/TCentros_TPCCMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Excecao.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTreeWidget>

#include <memory>
#include <vector>

namespace zorv {

namespace {

// Registration and removal share this name, and the template entry screen opens the window by it,
// so a change here has to be made there too.
const char *const kLanPlanilhaRateClasse = "TfrLanPlanilhaRateios";

// "#,##0.00" in the Brazilian form the screens show.
QString lanPlanilhaRateFormata(Currency v)
{
    // The locale is fixed so that system settings cannot change the result: 1234.5 gives 1.234,50.
    // recalculaSeValorMudou also compares values through this text, so changing the number of
    // decimals changes when the shares are redone.
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.toDouble(), 'f', 2);
}

// A share stored without a percentage counts as 0 % when the entry's value is divided again.
Currency lanPlanilhaRatePercentualDe(const Field &f)
{
    return f.IsNull() ? Currency() : Currency::fromDouble(f.AsFloat());
}

// The shares in list order, read on a cursor of their own.
struct LanPlanilhaRateShare {
    // Leads back to the row in the manager's dataset through GotoBookmark, although a cloned
    // cursor supplied it; 0 stands for no row.
    ClientDataSet::Bookmark linha = 0;
    int tpcc = 0;
    Currency valor;
    Currency percentual;
};

// Walks a clone, so the manager's own cursor stays on the share the container has on screen. The
// result is a snapshot: once a row is posted, the value held here is the old one. An inactive
// dataset gives an empty list.
std::vector<LanPlanilhaRateShare> lanPlanilhaRateShares(ClientDataSet &ds)
{
    std::vector<LanPlanilhaRateShare> out;
    if (!ds.Active())
        return out;
    ClientDataSet cursor;
    cursor.CloneCursor(ds, true);
    for (cursor.First(); !cursor.EOF(); cursor.Next())
        out.push_back({cursor.GetBookmark(), int(cursor.FN(u"BDCODTPCC").AsInteger()),
                       cursor.FN(u"BDVALOR").AsCurrency(), lanPlanilhaRatePercentualDe(cursor.FN(u"BDPERCENTUAL"))});
    return out;
}

} // namespace

TfrLanPlanilhaRateios::TfrLanPlanilhaRateios(QWidget *parent) : TfrCadastro_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frLanPlanilhaRateios"));
    setWindowTitle(QStringLiteral("Rateio de contas"));
    setWindowFlag(Qt::Window, true);
    resize(600, 470);

    auto *g = new QGridLayout(pnCadastro_Padrao);
    g->setContentsMargins(10, 10, 10, 10);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(6);
    int linha = 0;
    // The member pointer comes in by reference and is filled here. The edit has to be created
    // before its label, since the buddy is passed by value.
    const auto rotulo = [this](QLabel *&lb, const char *nome, const QString &texto, QWidget *buddy) {
        lb = new QLabel(texto, pnCadastro_Padrao);
        lb->setObjectName(QString::fromLatin1(nome));
        lb->setBuddy(buddy);
    };
    const auto codigo = [this](TEdit_Codigo_Search_ZorvantA *&ed, const char *nome, int largura) {
        ed = new TEdit_Codigo_Search_ZorvantA(pnCadastro_Padrao);
        ed->setObjectName(QString::fromLatin1(nome));
        ed->setFixedWidth(largura);
        ed->setAlignment(Qt::AlignRight);
    };
    const auto painel = [this](QLabel *&pn, const char *nome) {
        pn = new QLabel(pnCadastro_Padrao);
        pn->setObjectName(QString::fromLatin1(nome));
        pn->setFrameShape(QFrame::StyledPanel);
        pn->setFrameShadow(QFrame::Sunken);
        pn->setMinimumWidth(260);
    };

    codigo(edCODPLANILHA, "edCODPLANILHA", 80);
    edCODPLANILHA->setEnabled(false);
    rotulo(lbCODPLANILHA, "lbCODPLANILHA", QStringLiteral("Planilha:"), edCODPLANILHA);
    codigo(edCODCENTRO, "edCODCENTRO", 80);
    edCODCENTRO->setEnabled(false);
    rotulo(lbCODCENTRO, "lbCODCENTRO", QStringLiteral("Plano centro de custo:"), edCODCENTRO);
    codigo(edCHAVE, "edCHAVE", 100);
    edCHAVE->setEnabled(false);
    rotulo(lbCHAVE, "lbCHAVE", QStringLiteral("Chave lançamento:"), edCHAVE);
    cbDEBCRE = new TComboBox_Padrao_QZM(pnCadastro_Padrao);
    cbDEBCRE->setObjectName(QStringLiteral("cbDEBCRE"));
    cbDEBCRE->SetItems({QStringLiteral("Débito"), QStringLiteral("Crédito")});
    cbDEBCRE->setEnabled(false);
    rotulo(lbDEBCRE, "lbDEBCRE", QStringLiteral("Rateio à:"), cbDEBCRE);
    codigo(edCODTPLA, "edCODTPLA", 80);
    edCODTPLA->SetTipoCodigo(tcContasPlanoContas);
    edCODTPLA->setEnabled(false);
    rotulo(lbCODTPLA, "lbCODTPLA", QStringLiteral("Conta:"), edCODTPLA);
    codigo(edCODTPCC, "edCODTPCC", 100);
    edCODTPCC->SetTipoCodigo(tcCentroPlanoCentroCustos);
    edCODTPCC->SetDigitos(10);
    rotulo(lbCODTPCC, "lbCODTPCC", QStringLiteral("Centro de custo:"), edCODTPCC);
    painel(pnCODTPCC, "pnCODTPCC");
    edCODTPCC->SetPainelDescricao(pnCODTPCC);
    edPERCENTUAL = new TEdit_Numerico_Padrao_QZM(pnCadastro_Padrao);
    edPERCENTUAL->setObjectName(QStringLiteral("edPERCENTUAL"));
    edPERCENTUAL->SetDigitosInteiros(3);
    edPERCENTUAL->SetDigitosDecimais(2);
    edPERCENTUAL->SetAceitaNegativo(false);
    edPERCENTUAL->setFixedWidth(80);
    rotulo(lbPERCENTUAL, "lbPERCENTUAL", QStringLiteral("Percentual (%):"), edPERCENTUAL);
    edVALOR = new TEdit_Numerico_Padrao_QZM(pnCadastro_Padrao);
    edVALOR->setObjectName(QStringLiteral("edVALOR"));
    edVALOR->SetDigitosInteiros(9);
    edVALOR->SetDigitosDecimais(2);
    edVALOR->SetAceitaNegativo(false);
    edVALOR->setFixedWidth(120);
    rotulo(lbVALOR, "lbVALOR", QStringLiteral("Valor:"), edVALOR);

    // Fills one grid row and advances linha, so the order of the calls is the order on screen. The
    // eight fields take rows 0 to 7, the list row 8 and the totals row 9.
    const auto poe = [&](QLabel *lb, QWidget *ed, QWidget *extra = nullptr) {
        g->addWidget(lb, linha, 0);
        g->addWidget(ed, linha, 1);
        if (extra)
            g->addWidget(extra, linha, 2);
        ++linha;
    };
    poe(lbCODPLANILHA, edCODPLANILHA);
    poe(lbCODCENTRO, edCODCENTRO);
    poe(lbCHAVE, edCHAVE);
    poe(lbDEBCRE, cbDEBCRE);
    poe(lbCODTPLA, edCODTPLA);
    poe(lbCODTPCC, edCODTPCC, pnCODTPCC);
    poe(lbPERCENTUAL, edPERCENTUAL);
    poe(lbVALOR, edVALOR);

    lvRateios = new QTreeWidget(pnCadastro_Padrao);
    lvRateios->setObjectName(QStringLiteral("lvRateios"));
    lvRateios->setColumnCount(4);
    lvRateios->setHeaderLabels({QStringLiteral("Código CC"), QStringLiteral("Descrição"), QStringLiteral("Valor"),
                                QStringLiteral("%")});
    lvRateios->setColumnWidth(0, 75);
    lvRateios->setColumnWidth(1, 250);
    lvRateios->setColumnWidth(2, 100);
    lvRateios->setColumnWidth(3, 60);
    lvRateios->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    lvRateios->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    lvRateios->header()->setStretchLastSection(false);
    lvRateios->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    lvRateios->setRootIsDecorated(false);
    lvRateios->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvRateios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Clicking the list leaves the focus in the edit being typed, so it sets off none of the enter
    // and exit handlers.
    lvRateios->setFocusPolicy(Qt::NoFocus);
    g->addWidget(lvRateios, linha++, 0, 1, 3);

    auto *totais = new QHBoxLayout;
    lbTotal = new QLabel(QStringLiteral("Total:"), pnCadastro_Padrao);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    edTotalVlr = new TEdit_Numerico_Padrao_QZM(pnCadastro_Padrao);
    edTotalVlr->setObjectName(QStringLiteral("edTotalVlr"));
    edTotalVlr->SetDigitosInteiros(12);
    edTotalVlr->SetDigitosDecimais(2);
    edTotalVlr->setFixedWidth(120);
    edTotalVlr->setEnabled(false);
    edTotalPerc = new TEdit_Numerico_Padrao_QZM(pnCadastro_Padrao);
    edTotalPerc->setObjectName(QStringLiteral("edTotalPerc"));
    edTotalPerc->SetDigitosInteiros(4);
    edTotalPerc->SetDigitosDecimais(2);
    edTotalPerc->setFixedWidth(70);
    edTotalPerc->setEnabled(false);
    lbTotal->setBuddy(edTotalVlr);
    totais->addStretch(1);
    totais->addWidget(lbTotal);
    totais->addWidget(edTotalVlr);
    totais->addWidget(edTotalPerc);
    g->addLayout(totais, linha++, 0, 1, 3);
    g->setColumnStretch(2, 1);
    // linha is 10 by now, so row 8, the list, takes the spare height.
    g->setRowStretch(linha - 2, 1);

    // The percentage comes before the value because leaving it recalculates edVALOR; a value typed
    // by hand has to be entered after it.
    QWidget::setTabOrder(edCODTPCC, edPERCENTUAL);
    QWidget::setTabOrder(edPERCENTUAL, edVALOR);

    FieldsContainer->Add(edCODPLANILHA, ltInteger, true);
    FieldsContainer->Add(edCODCENTRO, ltInteger, true);
    FieldsContainer->Add(edCHAVE, ltInteger, true);
    FieldsContainer->Add(cbDEBCRE, ltComboBox_Index, true);
    FieldsContainer->Add(edCODTPCC, ltInteger, true);
    FieldsContainer->Add(edVALOR, ltCurrency);
    FieldsContainer->Add(edPERCENTUAL, ltCurrency);
    // Leaving the last edit confirms the share on screen, which is why edVALOR ends the tab order.
    // BeforeConfirmation then still has a chance to adjust the percentage.
    FieldsContainer->SetExitLastEdit(true);
    FieldsContainer->setLastEdit(edVALOR);
    FieldsContainer->SetGeraNovoCodigo(true);
    FieldsContainer->SetPrivilegioForm(QStringLiteral("frCadLancPlanilhas"));
    FieldsContainer->AfterLoadFields = [this](TFieldsContainer &) { FieldsContainerAfterLoadFields(); };
    // A value typed over the proposal carries its own percentage: the shares
    // are redone from their percentages when the entry's value changes, and
    // the typed value must survive that.
    FieldsContainer->BeforeConfirmation = [this](TFieldsContainer &) {
        // With an entry value of 200.00 and 25 % the proposal is 50.00; typing 60.00 over it turns
        // the percentage into 30. When the value equals the proposal, the typed percentage stays
        // as it is.
        const Currency valor = edVALOR->GetValor();
        if (!FValor.isZero() && valor != getValorCalculado())
            edPERCENTUAL->SetValor(rateio::Percentual(FValor, valor));
    };
    // A confirmed or deleted share changes the totals and perhaps which share is last, so the
    // whole list is rebuilt.
    FieldsContainer->AfterConfirmation = [this](TFieldsContainer &) { setConsulta(); };
    FieldsContainer->AfterDelete = [this](TFieldsContainer &) { setConsulta(); };

    connect(edCODTPCC, &TEdit_Codigo_Search_QZM::OnEnter, this, [this] { edCODTPCCEnter(); });
    // After the cost centre's key look-up, which runs from the event loop
    // once the focus has left it: the proposal is for the share it found
    // or started.
    connect(edPERCENTUAL, &TEdit_Numerico_Padrao_QZM::OnEnter, this,
            [this] { QMetaObject::invokeMethod(this, [this] { edPERCENTUALEnter(); }, Qt::QueuedConnection); });
    connect(edPERCENTUAL, &TEdit_Numerico_Padrao_QZM::OnExit, this, [this] { edPERCENTUALExit(); });
}

TfrLanPlanilhaRateios::~TfrLanPlanilhaRateios()
{
    // Never leave the manager pointing at a container that is going away.
    liberaRateios();
}

// Takes the value from the opener's edit, because the user may have changed it since the entry was
// stored. A numeric edit gives its value directly, a plain line edit is parsed, and a blank one
// counts as zero. The entry manager's stored value is used when position 4 holds neither kind of
// edit, and zero when there is no current entry either.
Currency TfrLanPlanilhaRateios::valorDaTela() const
{
    QObject *v = FListaObj.Obj(4);
    if (auto *num = qobject_cast<TEdit_Numerico_Padrao_QZM *>(v))
        return num->GetValor();
    if (auto *ed = qobject_cast<QLineEdit *>(v)) {
        const QString t = ed->text().trimmed();
        return t.isEmpty() ? Currency() : Currency::parse(t);
    }
    return FLancamentoDAO && FLancamentoDAO->Active() && !FLancamentoDAO->IsEmpty() ? FLancamentoDAO->GetVALOR()
                                                                                     : Currency();
}

void TfrLanPlanilhaRateios::SetListaObj(const TListaObj &lista)
{
    // Has to be set before valorDaTela, which reads position 4 from it.
    FListaObj = lista;
    FLancamentoDAO = lista.As<TLancamentoPlanilhaMGR>(0);
    FValor = valorDaTela();
    // Nothing to split: every share and percentage would divide by zero.
    if (FValor.isZero() || !FLancamentoDAO)
        throw EZorvanta(QStringLiteral("Informe o valor do lançamento antes do rateio."));
    // Called after the check, so a refused opening ends with FRateioDAO still null and the
    // destructor finds no manager to detach.
    TfrCadastro_Padrao_QZM::SetListaObj(lista);

    // 0 is the debit side and 1 the credit side, the same order as the items of cbDEBCRE.
    FLado = FLancamentoDAO->GetCentroCusto_DEBCRE();
    // The side's shares as the template entry manager holds them: those
    // stored for the entry, plus whatever was typed here before and not yet
    // confirmed on the template entry.
    FRateioDAO = FLancamentoDAO->getCentroCusto();
    // liberaRateios sets this back to false; the two calls belong together because the entry
    // manager goes on using the split manager.
    FRateioDAO->SetFormIsSearch(true);
    FieldsContainer->SetDAOFactory(FRateioDAO);
    setDadosRateio();
    // setConsulta may redo the stored values, so it runs before SetRegistro loads the first share
    // into the edits.
    FRateioDAO->First();
    setConsulta();
    SetRegistro();
}

// Fills the disabled header from the opener's edits, falling back to the entry manager where an
// edit is missing. FLado and FLancamentoDAO must be set already: the first selects the account
// edit, the second supplies the fallbacks.
void TfrLanPlanilhaRateios::setDadosRateio()
{
    auto *planilha = FListaObj.As<TEdit_Codigo_Search_QZM>(1);
    const int codPlanilha = planilha ? planilha->ValorInteger() : FLancamentoDAO->GetCODPLANILHA();
    edCODPLANILHA->SetValorInteger(codPlanilha);
    auto *conta = FListaObj.As<TEdit_Codigo_Search_QZM>(FLado == 1 ? 3 : 2);
    if (planilha) {
        edCODTPCC->SetEditMaster(planilha);
        edCODTPLA->SetEditMaster(planilha);
        FPlanoCentros = planilha->GetCodigoPlanoCentroCustos();
    }
    // Reached with no plan when the template edit was not passed or gave none; the plan is then
    // looked up by the template code. setConsulta needs it to find the cost centres' names.
    if (FPlanoCentros <= 0)
        FPlanoCentros = TLancamentoPlanilhaMGR::PlanosPlanilha(FLancamentoDAO->GetConnection(), codPlanilha).planoCentros;
    if (conta)
        edCODTPLA->SetValorInteger(conta->ValorInteger());
    // The key: the key edit when filled, the stored key otherwise, 0 for a
    // template entry not stored yet (its shares take the key when it is).
    qint64 chave = 0;
    QObject *k = FListaObj.Obj(5);
    if (auto *ed = qobject_cast<QLineEdit *>(k); ed && !ed->text().trimmed().isEmpty())
        chave = ed->text().trimmed().toLongLong();
    else if (FLancamentoDAO->Active() && !FLancamentoDAO->IsEmpty())
        chave = FLancamentoDAO->GetCHAVE();
    edCHAVE->setText(QString::number(chave));
    edCODCENTRO->SetValorInteger(FPlanoCentros);
    cbDEBCRE->SetItemIndex(FLado);
    edCODTPCC->setFocus();
}

// Redoes the shares when the value on the opener's screen differs from the one in the entry
// manager. The manager's value is not updated here, so the test holds again on later calls; these
// work from the same percentages and skip rows that already have the right value.
void TfrLanPlanilhaRateios::recalculaSeValorMudou()
{
    if (!FRateioDAO || !FRateioDAO->Active() || !FLancamentoDAO || FLancamentoDAO->IsEmpty())
        return;
    ClientDataSet &ds = FRateioDAO->DataSet();
    // While a share is being inserted or edited, moving the cursor would post it half typed, so
    // the redo waits for a later call.
    if (ds.State() != dsBrowse)
        return;
    const Currency gravado = FLancamentoDAO->GetVALOR();
    // Compared as shown, to the cent: two values that differ beyond the second decimal count as
    // equal.
    if (lanPlanilhaRateFormata(gravado) == lanPlanilhaRateFormata(FValor))
        return;
    const std::vector<LanPlanilhaRateShare> shares = lanPlanilhaRateShares(ds);
    if (shares.empty())
        return;
    std::vector<Currency> percentuais;
    percentuais.reserve(shares.size());
    for (const LanPlanilhaRateShare &s : shares)
        percentuais.push_back(s.percentual);
    // With percentages of 25 and 75, an entry going from 200.00 to 300.00 moves the shares from
    // 50.00 and 150.00 to 75.00 and 225.00.
    const std::vector<Currency> valores = rateio::Divide(FValor, percentuais, rateio::ToleranciaPlanilha());
    const ClientDataSet::Bookmark onde = ds.GetBookmark();
    for (std::size_t i = 0; i < shares.size() && i < valores.size(); ++i) {
        // Rows that already hold their value are not posted again. A bookmark that no longer leads
        // to a row is skipped, so that the Edit below cannot hit another share.
        if (shares[i].valor == valores[i] || !ds.GotoBookmark(shares[i].linha))
            continue;
        ds.Edit();
        ds.FN(u"BDVALOR").SetAsCurrency(valores[i]);
        ds.Post();
    }
    // Back to the share that was current, since the container works on the manager's cursor.
    if (onde)
        ds.GotoBookmark(onde);
}

// Rereads FValor, redoes the shares if needed, then builds the list from a snapshot while adding
// up the totals. Without an active manager or with a zero value it leaves an empty list and zero
// totals, and no percentage is calculated.
void TfrLanPlanilhaRateios::setConsulta()
{
    FValor = valorDaTela();
    Currency totalValor;
    Currency totalPerc;
    FDifArred = Currency();
    lvRateios->clear();
    // Runs on all three ways out, the early return, the exception and the normal end, so the
    // totals match the rows listed so far.
    const auto mostraTotais = [&] {
        edTotalVlr->SetValor(totalValor);
        edTotalPerc->SetValor(totalPerc);
    };
    if (!FRateioDAO || !FRateioDAO->Active() || FValor.isZero()) {
        mostraTotais();
        return;
    }
    try {
        recalculaSeValorMudou();
        const std::vector<LanPlanilhaRateShare> shares = lanPlanilhaRateShares(FRateioDAO->DataSet());
        // Created without a parent, so the unique_ptr is its owner and also deletes it when a
        // look-up throws.
        std::unique_ptr<TCentros_TPCCMGR> centros(TCentros_TPCCMGR::CreateMgr(nullptr));
        for (std::size_t i = 0; i < shares.size(); ++i) {
            const LanPlanilhaRateShare &s = shares[i];
            const QString nome = centros->getConta(FPlanoCentros, s.tpcc) ? centros->GetNOMTPCC() : QString();
            auto *item = new QTreeWidgetItem(lvRateios, {QString::number(s.tpcc), nome});
            item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
            item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
            totalValor += s.valor;
            // Derived from the value and not read from BDPERCENTUAL, so the list shows what the
            // share really is of FValor.
            const Currency perc = rateio::Percentual(FValor, s.valor);
            totalPerc += perc;
            if (i + 1 < shares.size()) {
                item->setText(2, lanPlanilhaRateFormata(s.valor));
                item->setText(3, lanPlanilhaRateFormata(perc));
                continue;
            }
            // The last share shows what closing will store: within the
            // tolerance it takes the difference to V.
            Currency mostrado = s.valor;
            // totalValor already includes the last share, so one sum stands for the whole list.
            // With FValor at 100.00 and three shares of 33.33 the sum is 99.99, the adjustment
            // 0.01 and the last row shows 33.34. The dataset is not touched; FormCloseQuery stores
            // the difference.
            const std::optional<Currency> ajuste =
                rateio::AjusteFechamento(FValor, {totalValor}, rateio::ToleranciaPlanilha());
            if (ajuste && !ajuste->isZero()) {
                mostrado += *ajuste;
                totalValor += *ajuste;
            }
            item->setText(2, lanPlanilhaRateFormata(mostrado));
            // Three shares shown as 33.33 % add up to 99.99, which leaves 0.01, and the last row
            // then shows 33.34 %. With any other gap the row keeps its own percentage.
            // FieldsContainerAfterLoadFields reads this field too.
            FDifArred = Currency(100) - totalPerc;
            const bool umCentesimo = FDifArred == Currency::parseDb(QStringLiteral("0.01"));
            item->setText(3, lanPlanilhaRateFormata(umCentesimo ? perc + FDifArred : perc));
        }
    } catch (...) {
        mostraTotais();
        throw;
    }
    mostraTotais();
}

void TfrLanPlanilhaRateios::SetRegistro()
{
    if (!FRateioDAO || !FRateioDAO->Active() || FRateioDAO->IsEmpty() || FValor.isZero())
        return;
    // Loaded through the container, so that it knows the share on screen
    // (leaving the value confirms that share, not a new one).
    FieldsContainer->LoadFields();
}

// Compares bookmarks between the manager's cursor and a clone moved to the end, so the current row
// does not change. A share being inserted is not in the list yet and never counts as the last one;
// bookmark 0 means there is no current row.
bool TfrLanPlanilhaRateios::ehUltimaParcela() const
{
    if (!FRateioDAO || !FRateioDAO->Active())
        return false;
    ClientDataSet &ds = FRateioDAO->DataSet();
    if (ds.State() == dsInsert)
        return false;
    const ClientDataSet::Bookmark atual = ds.GetBookmark();
    ClientDataSet cursor;
    cursor.CloneCursor(ds, true);
    cursor.Last();
    return atual != 0 && cursor.GetBookmark() == atual;
}

Currency TfrLanPlanilhaRateios::getValTotCC() const
{
    Currency total;
    if (!FRateioDAO || !FRateioDAO->Active())
        return total;
    for (const LanPlanilhaRateShare &s : lanPlanilhaRateShares(FRateioDAO->DataSet()))
        total += s.valor;
    return total;
}

// For a new share this is the part still free: with 150.00 of 200.00 already split, 50.00 remain
// and 25 % is proposed. For a stored share it follows from the value in edVALOR. A zero FValor
// returns 0 before anything is divided by it.
Currency TfrLanPlanilhaRateios::getPercentual() const
{
    if (FValor.isZero())
        return Currency();
    if (FieldsContainer->IsNovo())
        return rateio::Percentual(FValor, FValor - getValTotCC());
    return rateio::Percentual(FValor, edVALOR->GetValor());
}

// The counterpart of getPercentual: 25 % of 200.00 gives 50.00. BeforeConfirmation compares
// edVALOR with this result to tell a typed value from a proposed one.
Currency TfrLanPlanilhaRateios::getValorCalculado() const
{
    const Currency perc = edPERCENTUAL->GetValor();
    if (perc.isZero())
        return Currency();
    return rateio::Parcela(FValor, perc);
}

void TfrLanPlanilhaRateios::edCODTPCCEnter()
{
    // After liberaRateios the container has no manager, and a late focus event then leaves the
    // list as it is.
    if (FieldsContainer->GetDAOFactory())
        setConsulta();
}

// The percentage is set first because getValorCalculado reads it from the edit. A stored share
// keeps its value here; only a new one gets a proposal.
void TfrLanPlanilhaRateios::edPERCENTUALEnter()
{
    edPERCENTUAL->SetValor(getPercentual());
    if (FieldsContainer->IsNovo())
        edVALOR->SetValor(getValorCalculado());
    edPERCENTUAL->selectAll();
    setConsulta();
}

void TfrLanPlanilhaRateios::edPERCENTUALExit() { edVALOR->SetValor(getValorCalculado()); }

// Brings the edits in line with a share the container has just loaded: the centre's name, the list
// and the percentage.
void TfrLanPlanilhaRateios::FieldsContainerAfterLoadFields()
{
    // The loaded share's cost centre shows its name, as one typed does.
    if (!edCODTPCC->IsBlank())
        edCODTPCC->Validar();
    Currency perc = getPercentual();
    // Has to run before the test below, which uses the FDifArred it calculates.
    setConsulta();
    // The rounding remainder goes to the last share only when it is the one
    // cent the percentages lose; a larger gap is shares missing, not rounding.
    if (ehUltimaParcela() && FDifArred == Currency::parseDb(QStringLiteral("0.01")))
        perc += FDifArred;
    edPERCENTUAL->SetValor(perc);
}

// The base form decides first and may already refuse. After that the split must close within the
// tolerance, or the user must accept it as it is.
void TfrLanPlanilhaRateios::FormCloseQuery(bool &canClose)
{
    TfrCadastro_Padrao_QZM::FormCloseQuery(canClose);
    if (!canClose || !FRateioDAO)
        return;
    // The opener's value is read once more, so the split is closed against what is on its screen
    // now.
    FValor = valorDaTela();
    // The share on screen was either confirmed or let go by now; a blank new
    // one must not be posted by the cursor moving below.
    if (FRateioDAO->DataSet().State() != dsBrowse)
        FieldsContainer->Cancel();
    const std::vector<LanPlanilhaRateShare> shares = lanPlanilhaRateShares(FRateioDAO->DataSet());
    std::vector<Currency> valores;
    valores.reserve(shares.size());
    for (const LanPlanilhaRateShare &s : shares)
        valores.push_back(s.valor);
    const std::optional<Currency> ajuste = rateio::AjusteFechamento(FValor, valores, rateio::ToleranciaPlanilha());
    // An entry without shares has no row to take a difference, so it goes on to the question
    // below.
    if (ajuste && !shares.empty()) {
        // Shares of 33.33 three times against 100.00 leave 0.01, and the last is stored as 33.34.
        // Only BDVALOR is written; the row keeps its percentage.
        if (!ajuste->isZero()) {
            ClientDataSet &ds = FRateioDAO->DataSet();
            if (ds.GotoBookmark(shares.back().linha)) {
                ds.Edit();
                ds.FN(u"BDVALOR").SetAsCurrency(shares.back().valor + *ajuste);
                ds.Post();
            }
        }
        return;
    }
    // Any answer but yes keeps the window open with the cost centre ready for another share.
    if (MessageDlgQZM(QStringLiteral("O rateio não fechou em 100%. Deseja continuar?"), mtInformation, mbYesNo) == mrYes)
        return;
    canClose = false;
    edCODTPCC->setFocus();
}

void TfrLanPlanilhaRateios::FormClose()
{
    TfrCadastro_Padrao_QZM::FormClose();
    liberaRateios();
}

// Called from both FormClose and the destructor, so it has to bear a second run: FRateioDAO is
// null by then, and the remaining steps can be repeated without effect. The split manager is
// detached and not deleted, because its rows still have to be confirmed with the template entry.
void TfrLanPlanilhaRateios::liberaRateios()
{
    if (FRateioDAO) {
        FRateioDAO->SetFormIsSearch(false);
        FRateioDAO->SetFieldsContainer(nullptr);
    }
    if (FieldsContainer)
        FieldsContainer->SetDAOFactory(nullptr);
    FRateioDAO = nullptr;
    if (QWidget *dono = parentWidget())
        dono->setEnabled(true);
}

void uLanPlanilhaRate_Initialization()
{
    // Opened by class name from the template entry screen, never from a menu.
    RegisterClass<TfrLanPlanilhaRateios>(QString::fromLatin1(kLanPlanilhaRateClasse), ClassKind::Other);
}

void uLanPlanilhaRate_Finalization() { UnRegisterClass(QString::fromLatin1(kLanPlanilhaRateClasse)); }

} // namespace zorv
