/*
 * Shows how the debit and credit sides of one entry are split among cost centres, one tab per
 * side, with lists that cannot be edited. Both ways in, the full constructor and SetListaObj, rely
 * on monta having created the widgets and then pass through configura, which loads each requested
 * side with configuraLado. configura also records which sides were asked for, and FormClose uses
 * that record to hand the loaded shares to an owner implementing IRecebeRateios.
 */
#include "entries/uRateioLan.h"

#include "entries/uLancamento.h"
#include "platform/accounting/LookupKinds.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/IRecebeRateios.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TRateioCentros_ZorvantA.h"
#include "platform/ui/Toolbar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {

// The one name used to register, to unregister and to label the form in Abre, so that the three
// cannot drift apart.
constexpr const char *kClasseRateioLan = "TfrRateioLan";

// One tab: the side's account (disabled, with its name beside it) over the
// side's shares list.
QWidget *rateioLanAba(QWidget *pai, const char *nome, const char *edNome, const char *pnNome,
                      TEdit_Codigo_Search_ZorvantA *&ed, QLabel *&pn, TRateioCentros_ZorvantA *&rc, const char *rcNome,
                      TTypeRateio lado)
{
    // The edit, the name label and the list go back through the reference parameters, which fills
    // the members of the form that called.
    auto *aba = new QWidget(pai);
    aba->setObjectName(QString::fromLatin1(nome));
    auto *layout = new QVBoxLayout(aba);
    auto *linha = new QHBoxLayout;
    auto *lb = new QLabel(QStringLiteral("Conta:"), aba);
    ed = new TEdit_Codigo_Search_ZorvantA(aba);
    ed->setObjectName(QString::fromLatin1(edNome));
    ed->SetTypeCodeZorvantA(tcContasPlanoContasAnalitica);
    ed->SetDigitos(6);
    ed->SetAceitaRetornoNulo(true);
    ed->setFixedWidth(80);
    ed->setEnabled(false);
    lb->setBuddy(ed);
    pn = new QLabel(aba);
    pn->setObjectName(QString::fromLatin1(pnNome));
    pn->setFrameShape(QFrame::StyledPanel);
    pn->setFrameShadow(QFrame::Sunken);
    pn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ed->SetPainelDescricao(pn);
    linha->addWidget(lb);
    linha->addWidget(ed);
    linha->addWidget(pn, 1);
    layout->addLayout(linha);
    rc = new TRateioCentros_ZorvantA(aba);
    rc->setObjectName(QString::fromLatin1(rcNome));
    rc->SetCheckPercentual(true);
    rc->SetReadOnly(true);
    rc->SetShowColunaValor(true);
    rc->SetTipoCodigoMaster(tcEmpresa);
    rc->SetTipoRateio(lado);
    layout->addWidget(rc, 1);
    return aba;
}

} // namespace

// The owner is both the parent widget and m_dono, a QPointer that turns null if the owner is
// destroyed first; FormClose depends on that.
TfrRateioLan::TfrRateioLan(QWidget *owner) : TfrSimples_QZM(owner), m_dono(owner)
{
    monta();
}

TfrRateioLan::TfrRateioLan(QWidget *owner, TEdit_Codigo_Search_QZM *editMaster, int contaDeb, int contaCre,
                           int codEmp, qint64 chaveLancamento, TTypeRateio tipoRateio,
                           TTypeCodeMasterRateio tipoMaster)
    : TfrSimples_QZM(owner), m_dono(owner)
{
    // Must come first, since configura writes straight into the tabs and edits created here.
    monta();
    configura(editMaster, contaDeb, contaCre, codEmp, chaveLancamento, tipoRateio, tipoMaster);
}

TfrRateioLan::~TfrRateioLan() = default;

TfrRateioLan *TfrRateioLan::Abre(QWidget *owner, TEdit_Codigo_Search_QZM *editMaster, int contaDeb, int contaCre,
                                 int codEmp, qint64 chaveLancamento, TTypeRateio tipoRateio,
                                 TTypeCodeMasterRateio tipoMaster)
{
    auto *f = new TfrRateioLan(owner, editMaster, contaDeb, contaCre, codEmp, chaveLancamento, tipoRateio, tipoMaster);
    f->SetNomeClasse(QString::fromLatin1(kClasseRateioLan));
    // The launcher frees the screen when it cannot be shown.
    QPointer<TfrRateioLan> p(f);
    // On failure nothing is deleted here, because the launcher has already done it and a second
    // delete would be fatal.
    if (!TPackagesUtil::Exibe(f, nullptr, TListaObj(), {}))
        return nullptr;
    // Read back through the QPointer, so that a form destroyed in the meantime yields null instead
    // of a dangling pointer.
    return p.data();
}

void TfrRateioLan::monta()
{
    // A window of its own over its owner, gone with it.
    setWindowFlags(windowFlags() | Qt::Window);
    setObjectName(QStringLiteral("frRateioLan"));
    setWindowTitle(QStringLiteral("Consulta rateio de contas"));
    resize(620, 400);

    auto *layout = new QVBoxLayout(this);
    tlbRateio = new Toolbar(this);
    tlbRateio->setObjectName(QStringLiteral("tlbRateio"));
    spOK = tlbRateio->AddButton(QStringLiteral("spOK"), QStringLiteral("OK"), QStringLiteral("Fecha a consulta"),
                                QStyle::SP_DialogOkButton);
    spExcluir = tlbRateio->AddButton(QStringLiteral("spExcluir"), QStringLiteral("Excluir"),
                                     QStringLiteral("Código do último centro de custo da lista"),
                                     QStyle::SP_ArrowDown);
    connect(spOK, &QToolButton::clicked, this, [this] { spOKClick(); });
    connect(spExcluir, &QToolButton::clicked, this, [this] { spExcluirClick(); });
    layout->addWidget(tlbRateio);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tsDebito = rateioLanAba(PageControl1, "tsDebito", "edCODTPLAD", "pnContaD", edCODTPLAD, pnContaD, rcD, "rcD",
                            trDebito);
    tsCredito = rateioLanAba(PageControl1, "tsCredito", "edCODTPLAC", "pnContaC", edCODTPLAC, pnContaC, rcC, "rcC",
                             trCredito);
    PageControl1->addTab(tsDebito, QStringLiteral("Débito"));
    PageControl1->addTab(tsCredito, QStringLiteral("Crédito"));
    layout->addWidget(PageControl1, 1);
}

void TfrRateioLan::configuraLado(int lado, TEdit_Codigo_Search_QZM *editMaster, int conta, int codEmp, qint64 chave,
                                 TTypeCodeMasterRateio tipoMaster)
{
    // Side 0 is debit and 1 is credit, as the two pConfiguraRateio wrappers pass them.
    TRateioCentros_ZorvantA *rc = lado == 0 ? rcD : rcC;
    TEdit_Codigo_Search_ZorvantA *ed = lado == 0 ? edCODTPLAD : edCODTPLAC;
    // The master edit wins over the company. For a template line with template 7 in the edit and
    // company 3, the master code is 7; without an edit it is 3.
    const int master = editMaster ? editMaster->ValorInteger() : codEmp;
    rc->SetTipoRateio(lado == 0 ? trDebito : trCredito);
    rc->SetCodigoMaster(master);
    rc->SetContaRateio(conta);
    rc->SetTipoCodigoMaster(tipoMaster);
    if (lado == 1)
        PageControl1->setTabText(PageControl1->indexOf(tsCredito), QStringLiteral("Crédito"));

    // The account shows with its name: looked up against the master's chart
    // (without a master edit, the company's).
    if (editMaster)
        ed->SetEditMaster(editMaster);
    else if (tipoMaster != tcPlanilha && codEmp > 0)
        ed->SetCodigoPlanoContas(TEmpresasMGR::GetCodigoPlanoContas(this, codEmp));
    // The chart has to be settled by now, because Validar looks the account up in it to show the
    // name.
    ed->SetValorInteger(conta);
    ed->Validar();
    ed->setEnabled(false);

    // Runs after the setters above, which say whose shares to load. It receives codEmp and not the
    // master code, as the two differ for a template line.
    rc->carregaRateios(codEmp, chave, false);
}

void TfrRateioLan::configura(TEdit_Codigo_Search_QZM *editMaster, int contaDeb, int contaCre, int codEmp,
                             qint64 chave, TTypeRateio tipoRateio, TTypeCodeMasterRateio tipoMaster)
{
    // When a single side is asked for, only that side is loaded and its tab brought to the front.
    switch (tipoRateio) {
    case trDebito:
        PageControl1->setCurrentWidget(tsDebito);
        pConfiguraRateioDebito(editMaster, contaDeb, codEmp, chave, tipoMaster);
        break;
    case trCredito:
        PageControl1->setCurrentWidget(tsCredito);
        pConfiguraRateioCredito(editMaster, contaCre, codEmp, chave, tipoMaster);
        break;
    case trAmbos: {
        PageControl1->setTabVisible(PageControl1->indexOf(tsDebito), true);
        PageControl1->setTabVisible(PageControl1->indexOf(tsCredito), true);
        pConfiguraRateioDebito(editMaster, contaDeb, codEmp, chave, tipoMaster);
        pConfiguraRateioCredito(editMaster, contaCre, codEmp, chave, tipoMaster);
        // From the entry screen the tab follows the side the user was on.
        bool credito = false;
        if (auto *t = qobject_cast<TfrLancamento *>(m_dono.data())) {
            // Qt's focusWidget remembers the last child of the window given focus, even when
            // another window is active, so it still tells the side while this viewer is opening.
            // Other owners start on the debit tab.
            QWidget *ativo = t->focusWidget();
            credito = ativo && ativo->objectName().toUpper() == QLatin1String("EDCREDITO");
        }
        PageControl1->setCurrentWidget(credito ? tsCredito : tsDebito);
        break;
    }
    }
    // Stored for FormClose, which hands back nothing until m_configurado is set.
    FTipoRateio = tipoRateio;
    m_configurado = true;
}

void TfrRateioLan::SetListaObj(const TListaObj &lista)
{
    TfrSimples_QZM::SetListaObj(lista);
    // With fewer than the seven values the viewer stays empty and unconfigured, so closing it
    // leaves the owner's splits alone.
    if (lista.Count() < 7)
        return;
    const qint64 tipo = lista.Integer(5);
    const qint64 master = lista.Integer(6);
    // The numbers are matched to the enum values one by one instead of being cast: an unknown side
    // falls back to debit and an unknown master kind to the company.
    configura(lista.As<TEdit_Codigo_Search_QZM>(0), int(lista.Integer(1)), int(lista.Integer(2)),
              int(lista.Integer(3)), lista.Integer(4),
              tipo == trCredito ? trCredito : (tipo == trAmbos ? trAmbos : trDebito),
              master == tcPlanilha ? tcPlanilha : (master == tcLixeira ? tcLixeira : tcEmpresa));
}

void TfrRateioLan::spOKClick() { close(); }

// Deletes nothing: puts the code of the last share of the active tab's list
// into that tab's account edit.
void TfrRateioLan::spExcluirClick()
{
    const bool credito = PageControl1->currentWidget() == tsCredito;
    TRateioCentros_ZorvantA *rc = credito ? rcC : rcD;
    // An empty list has no last item to read.
    if (rc->Count() == 0)
        return;
    const QString caption = rc->ItemCaption(rc->Count() - 1);
    // The code is what stands before the first hyphen: "12 - Vendas" gives 12. Text that is not a
    // number gives 0.
    const int codigo = caption.section(QLatin1Char('-'), 0, 0).trimmed().toInt();
    (credito ? edCODTPLAC : edCODTPLAD)->SetValorInteger(codigo);
}

void TfrRateioLan::FormClose()
{
    TfrSimples_QZM::FormClose();
    // The cast yields null both when the owner is gone and when it does not take splits back, so
    // one test covers the two cases.
    auto *dono = dynamic_cast<IRecebeRateios *>(m_dono.data());
    if (!dono || !m_configurado)
        return;
    // A side that was not asked for was never loaded; handing over its empty list would wipe the
    // split the owner holds.
    if (FTipoRateio == trDebito || FTipoRateio == trAmbos)
        dono->setRateiosD(rcD->getRateios());
    if (FTipoRateio == trCredito || FTipoRateio == trAmbos)
        dono->setRateiosC(rcC->getRateios());
}

void TfrRateioLan::FormKeyDown(QKeyEvent *event)
{
    // Plain Esc acts as OK, so the shares are handed back on this way out too. With a modifier
    // held, the key goes to the base.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        spOKClick();
        // Marks the key as dealt with; together with the early return it keeps the base from
        // handling the same Esc again.
        TeclaTratada();
        return;
    }
    TfrSimples_QZM::FormKeyDown(event);
}

void uRateioLan_Initialization()
{
    // Opened by its constructor from the entry queries; the name stays
    // registered for the launcher.
    RegisterClass<TfrRateioLan>(QString::fromLatin1(kClasseRateioLan), ClassKind::Other);
}

void uRateioLan_Finalization() { UnRegisterClass(QString::fromLatin1(kClasseRateioLan)); }

} // namespace zorv
