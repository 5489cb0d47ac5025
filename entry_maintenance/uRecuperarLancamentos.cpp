/*
 * The screen gathers a company, a period and a choice of date kind, then hands them to the trash
 * query as one positional parameter list. The constructor builds the controls in code and presets
 * the current month, and FormShow suggests the session's company. On confirmation
 * PodeIniciarProcesso checks the fields from top to bottom and Processo, which tests nothing again
 * except the radio index, packs them. Processo therefore relies on the checks having passed first.
 */
#include "entry_maintenance/uRecuperarLancamentos.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/BarraEmpresa.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {
constexpr const char *kClasseRecuperar = "TfrRecuperarLancamentos";
// The trash query is reached by this name alone, without including its header, so a class renamed
// there would still compile here and fail only when the screen is opened.
constexpr const char *kConsultaLixeira = "TfrConsultaLixeiraLancamento";
} // namespace

TfrRecuperarLancamentos::TfrRecuperarLancamentos(QWidget *parent) : TfrProcesso_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frRecuperarLancamentos"));
    setWindowTitle(QStringLiteral("Recuperação de lançamentos"));
    resize(520, 210);

    auto *layout = new QVBoxLayout(pnCadastro_Padrao);
    layout->setContentsMargins(12, 8, 12, 8);
    // The bar creates the company controls as a set. The members below only point to them, and the
    // widgets belong to their Qt parent.
    const BarraEmpresa barra = criaBarraEmpresa(pnCadastro_Padrao, QStringLiteral("pnNOMEMP"), QMargins(0, 0, 0, 0));
    lbCODEMP = barra.lbCODEMP;
    edCODEMP = barra.edCODEMP;
    pnNOMEMP = barra.painelNome;
    layout->addWidget(barra.pnEmpresa);

    auto *datas = new QGridLayout;
    datas->setHorizontalSpacing(6);
    const QDate hoje = TEdit_Date_Padrao_QZM::Hoje();
    edDATINI = new TEdit_Date_Padrao_QZM(tdData, pnCadastro_Padrao);
    edDATINI->setObjectName(QStringLiteral("edDATINI"));
    edDATINI->SetData(QDate(hoje.year(), hoje.month(), 1));
    edDATINI->setFixedWidth(90);
    lbDATINI = new QLabel(QStringLiteral("Data inicial:"), pnCadastro_Padrao);
    lbDATINI->setObjectName(QStringLiteral("lbDATINI"));
    lbDATINI->setBuddy(edDATINI);
    edDATFIN = new TEdit_Date_Padrao_QZM(tdData, pnCadastro_Padrao);
    edDATFIN->setObjectName(QStringLiteral("edDATFIN"));
    // Going to the first of the next month and back one day gives the month's last day whatever
    // its length: 1 February 2024 becomes 1 March, then 29 February. December rolls over into
    // January and back in the same way.
    edDATFIN->SetData(QDate(hoje.year(), hoje.month(), 1).addMonths(1).addDays(-1));
    edDATFIN->setEditInicial(edDATINI);
    edDATFIN->setFixedWidth(90);
    lbDATFIN = new QLabel(QStringLiteral("Data final:"), pnCadastro_Padrao);
    lbDATFIN->setObjectName(QStringLiteral("lbDATFIN"));
    lbDATFIN->setBuddy(edDATFIN);
    datas->addWidget(lbDATINI, 0, 0);
    datas->addWidget(edDATINI, 0, 1);
    datas->addWidget(lbDATFIN, 0, 2);
    datas->addWidget(edDATFIN, 0, 3);
    datas->setColumnStretch(4, 1);
    layout->addLayout(datas);

    rgFiltrar = new TRadioGroup_Padrao_QZM(QStringLiteral(" Filtrar por "),
                                           {QStringLiteral("Data do lançamento"), QStringLiteral("Data da exclusão")},
                                           pnCadastro_Padrao);
    rgFiltrar->setObjectName(QStringLiteral("rgFiltrar"));
    rgFiltrar->SetColumns(2);
    rgFiltrar->SetItemIndex(0);
    layout->addWidget(rgFiltrar);
    layout->addStretch(1);

    spConsulta->setVisible(false);
    QWidget::setTabOrder(edCODEMP, edDATINI);
    QWidget::setTabOrder(edDATINI, edDATFIN);
    QWidget::setTabOrder(edDATFIN, rgFiltrar);
}

TfrRecuperarLancamentos::~TfrRecuperarLancamentos() = default;

void TfrRecuperarLancamentos::FormShow()
{
    // Only a blank field is filled, so a company already set is kept. With no session company (0
    // or less) the field stays blank and PodeIniciarProcesso asks for it.
    if (edCODEMP->IsBlank() && hostGlobals().WP_EMPRESA > 0) {
        edCODEMP->SetValorInteger(hostGlobals().WP_EMPRESA);
        edCODEMP->Validar();
    }
    TfrProcesso_Padrao_QZM::FormShow();
}

bool TfrRecuperarLancamentos::PodeIniciarProcesso()
{
    if (!TfrProcesso_Padrao_QZM::PodeIniciarProcesso())
        return false;
    if (edCODEMP->IsBlank()) {
        DlgWarOk(QStringLiteral("Informe a empresa."));
        edCODEMP->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Blank was dealt with above, so this is a code that was typed but not accepted. The field's
    // own explanation is preferred, and the general text with the code is used only when it has
    // none.
    if (!edCODEMP->Vale()) {
        const QString msg = edCODEMP->GetMensagemInconsistencia();
        DlgWarOk(msg.isEmpty() ? QStringLiteral("Empresa ~%1~ não cadastrada.").arg(edCODEMP->Codigo()) : msg);
        edCODEMP->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Both dates must be valid before they are compared: an invalid QDate sorts before every valid
    // one, so an empty initial date would pass the test below and an empty final date would be
    // reported as a reversed period.
    for (TEdit_Date_Padrao_QZM *ed : {edDATINI, edDATFIN}) {
        if (!ed->GetData().isValid()) {
            DlgWarOk(QStringLiteral("Informe uma data válida."));
            ed->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    // Equal dates pass, which gives a period of a single day.
    if (edDATFIN->GetData() < edDATINI->GetData()) {
        DlgInfOk(QStringLiteral("Referencia inicial não pode ser maior que a final"));
        edDATINI->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void TfrRecuperarLancamentos::Processo()
{
    TListaObj lista;
    // The receiver tells the two dates apart by position alone, so the order of these calls must
    // not change.
    lista.AddNew<TString_Padrao_QZM>()->SetValor(edCODEMP->Codigo());
    lista.AddNew<TDateTime_QZM>()->SetData(edDATINI->GetData());
    lista.AddNew<TDateTime_QZM>()->SetData(edDATFIN->GetData());
    // A radio group without a choice has a negative index, which is sent as 0, the same as the
    // preset option.
    lista.AddInteger(rgFiltrar->ItemIndex() < 0 ? 0 : rgFiltrar->ItemIndex());
    TPackagesUtil::CarregaFormParamsObj(QString::fromLatin1(kConsultaLixeira), this, lista);
}

void uRecuperarLancamentos_Initialization() { RegisterClass<TfrRecuperarLancamentos>(QString::fromLatin1(kClasseRecuperar)); }

void uRecuperarLancamentos_Finalization() { UnRegisterClass(QString::fromLatin1(kClasseRecuperar)); }

} // namespace zorv
