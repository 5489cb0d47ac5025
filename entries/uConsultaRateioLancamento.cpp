/*
 * Shows how one side, debit or credit, of an accounting entry is shared among cost centres. The
 * constructor builds the grid, FormCreate connects it to its data manager and disables the owner,
 * and SetListaObj receives the entry's dataset and the button pressed, then runs the query.
 * FormCreate must therefore come before SetListaObj, or consulta returns without reading anything.
 * The owner is enabled again when the dialog goes away, whether through FormDestroy or the
 * destructor.
 */
#include "entries/uConsultaRateioLancamento.h"

#include "platform/accounting/LancamentoCentroCustoMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"

#include <QFrame>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {

constexpr const char *kClasseConsultaRateioLancamento = "TfrConsultaRateioLancamento";

} // namespace

TfrConsultaRateioLancamento::TfrConsultaRateioLancamento(QWidget *owner) : TfrDadosComplementaresPadrao(nullptr)
{
    // A window of its own, not a Qt child of its owner: the owner is
    // disabled while the dialog is open, and a child would go with it.
    m_dono = owner;
    // With no Qt parent, nothing else would end the dialog along with its owner. Passing this as
    // the context drops the connection if the dialog is the first to go.
    if (owner)
        connect(owner, &QObject::destroyed, this, [this] { delete this; });
    setObjectName(QStringLiteral("frConsultaRateioLancamento"));
    setWindowTitle(QStringLiteral("Consulta de rateios"));
    setWindowFlags(windowFlags() | Qt::Window);
    resize(520, 320);

    auto *layout = new QVBoxLayout(pnCadastro_Padrao);
    layout->setContentsMargins(8, 8, 8, 8);
    DBGrid_Padrao_QZM1 = new TDBGrid_Padrao_QZM(pnCadastro_Padrao);
    DBGrid_Padrao_QZM1->setObjectName(QStringLiteral("DBGrid_Padrao_QZM1"));
    DBGrid_Padrao_QZM1->AddColuna(QStringLiteral("BDCODTPCC"), QStringLiteral("Código"), 80);
    DBGrid_Padrao_QZM1->AddColuna(QStringLiteral("BDNOMCTA"), QStringLiteral("Descrição"), 260);
    DBGrid_Padrao_QZM1->AddColuna(QStringLiteral("BDVALOR"), QStringLiteral("Valor"), 110).Formato =
        QStringLiteral("#,##0.00");
    layout->addWidget(DBGrid_Padrao_QZM1, 1);
    // The dialog only displays rows, so there is nothing to cancel; FormKeyDown still uses the
    // cancel routine to close it.
    spCancelar->setVisible(false);
}

// Repeats the call made in FormDestroy, so the owner does not stay disabled if the dialog is
// deleted without passing through there. Enabling it twice does no harm.
TfrConsultaRateioLancamento::~TfrConsultaRateioLancamento() { habilitaDono(); }

void TfrConsultaRateioLancamento::FormCreate()
{
    TfrDadosComplementaresPadrao::FormCreate();
    FLanCCDAO = TLancamentoCentroCustoMGR::CreateMgr(this, false, false);
    DBGrid_Padrao_QZM1->SetDAOFactory(FLanCCDAO);
    // Only the owner is blocked; this is not application-wide modality. Whatever closes the dialog
    // must lead to habilitaDono.
    if (m_dono)
        m_dono->setEnabled(false);
}

void TfrConsultaRateioLancamento::FormDestroy()
{
    habilitaDono();
    TfrDadosComplementaresPadrao::FormDestroy();
}

void TfrConsultaRateioLancamento::habilitaDono()
{
    if (m_dono)
        m_dono->setEnabled(true);
}

void TfrConsultaRateioLancamento::SetListaObj(const TListaObj &lista)
{
    TfrDadosComplementaresPadrao::SetListaObj(lista);
    // The list is positional: item 0 is the entry's dataset and item 1 the button that opened the
    // dialog. Either may be absent.
    FCDSLancamento = lista.Count() > 0 ? lista.As<ClientDataSet>(0) : nullptr;
    QObject *botao = lista.Count() > 1 ? lista.Obj(1) : nullptr;
    // A Tag other than 0 means credit: Tag 2 gives side 1. Tag 0, a button without that property
    // (an invalid QVariant converts to 0) or no button at all gives side 0, debit.
    const int lado = botao && botao->property("Tag").toInt() != 0 ? 1 : 0;
    setWindowTitle(lado == 1 ? QStringLiteral("Consulta rateios a crédito") : QStringLiteral("Consulta rateios a débito"));
    consulta(lado);
}

void TfrConsultaRateioLancamento::consulta(int lado)
{
    // Leaves the grid as it is when there is no manager yet or no dataset was passed.
    if (!FLanCCDAO || !FCDSLancamento)
        return;
    ClientDataSet &ds = *FCDSLancamento;
    // Both key fields are checked for existence, not only the row, since FN is about to read them
    // by name. If one is missing, company and key are both sent as 0.
    const bool temLinha = !ds.IsEmpty() && ds.FindField(u"BDCODEMP") && ds.FindField(u"BDCHAVE");
    // Without an entry the grid opens empty (the query reads no row).
    const int empresa = temLinha ? int(ds.FN(u"BDCODEMP").AsInteger()) : 0;
    const qint64 chave = temLinha ? ds.FN(u"BDCHAVE").AsInteger() : 0;
    FLanCCDAO->getConsultaRateioCentros(empresa, chave, lado);
}

void TfrConsultaRateioLancamento::FormKeyDown(QKeyEvent *event)
{
    // The base handles the key first; only a plain Esc, without Shift, Ctrl or Alt, is then
    // treated here.
    TfrDadosComplementaresPadrao::FormKeyDown(event);
    // Esc closes (the cancel button is hidden, so the toolbar leaves it).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        spCancelarClick();
        TeclaTratada();
    }
}

void uConsultaRateioLancamento_Initialization()
{
    // A dialog of the entry inquiries, not an entry of the host's menus.
    RegisterClass<TfrConsultaRateioLancamento>(QString::fromLatin1(kClasseConsultaRateioLancamento), ClassKind::Other);
}

void uConsultaRateioLancamento_Finalization()
{
    UnRegisterClass(QString::fromLatin1(kClasseConsultaRateioLancamento));
}

} // namespace zorv
