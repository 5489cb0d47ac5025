/*
 * Asks for companies, a period and a book, and passes them as one filter object to the tree view
 * of closings. The constructor builds the controls and their defaults, and GetInconsistencia
 * judges the two dates. Processo does not check them again, so that check has to pass first.
 * PreencheFiltro only reads the controls, which lets it fill a filter without opening anything.
 * The two free functions at the end add and remove the form under its class name.
 */
#include "period_end/uFiltroConsultaEncerramentos.h"

#include "platform/accounting/TFiltroConsulta.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace zorv {

TfrFiltroConsultaEncerramentos::TfrFiltroConsultaEncerramentos(QWidget *parent) : TfrProcesso_Empresa_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frFiltroConsultaEncerramentos"));
    setWindowTitle(QStringLiteral("Empresas com encerramento de exercício"));
    edCODEMP->SetMultiSelecao(true);

    auto *grade = new QGridLayout(pnCadastro_Padrao);
    lbDatIni = new QLabel(QStringLiteral("Inicial:"), pnCadastro_Padrao);
    edDatIni = new TEdit_Date_Padrao_QZM(pnCadastro_Padrao);
    edDatIni->setObjectName(QStringLiteral("edDatIni"));
    edDatIni->setMaximumWidth(110);
    lbDatFin = new QLabel(QStringLiteral("Final:"), pnCadastro_Padrao);
    edDatFin = new TEdit_Date_Padrao_QZM(pnCadastro_Padrao);
    edDatFin->setObjectName(QStringLiteral("edDatFin"));
    edDatFin->setMaximumWidth(110);
    lbDatIni->setBuddy(edDatIni);
    lbDatFin->setBuddy(edDatFin);
    rgContabilizacao = new TRadioGroup_Padrao_QZM(QStringLiteral(" Contabilização "),
                                                  {QStringLiteral("Todas"), QStringLiteral("Fiscal"),
                                                   QStringLiteral("Societária")},
                                                  pnCadastro_Padrao);
    rgContabilizacao->setObjectName(QStringLiteral("rgContabilizacao"));
    rgContabilizacao->SetColumns(3);
    // The index goes unchanged into the filter's Contabilizacao, so the order of the three
    // captions is part of the contract: 0 "Todas", 1 "Fiscal", 2 "Societária".
    rgContabilizacao->SetItemIndex(0);
    grade->addWidget(lbDatIni, 0, 0);
    grade->addWidget(edDatIni, 0, 1);
    grade->addWidget(lbDatFin, 0, 2);
    grade->addWidget(edDatFin, 0, 3);
    grade->addWidget(rgContabilizacao, 1, 0, 1, 5);
    grade->setColumnStretch(4, 1);

    // The previous year.
    const int ano = QDate::currentDate().year() - 1;
    // A form opened during 2024 starts with 01/01/2023 to 31/12/2023.
    edDatIni->SetData(QDate(ano, 1, 1));
    edDatFin->SetData(QDate(ano, 12, 31));
    resize(520, 230);
}

// Returns true when a problem was found, after telling the user and moving the focus to the date
// to correct.
bool TfrFiltroConsultaEncerramentos::GetInconsistencia()
{
    const QDate ini = edDatIni->GetData();
    const QDate fim = edDatFin->GetData();
    if (!ini.isValid() || !fim.isValid()) {
        DlgWarOk(QStringLiteral("Informe o período."));
        (ini.isValid() ? edDatFin : edDatIni)->setFocus();
        return true;
    }
    // Equal dates pass, so a period of a single day is allowed.
    if (fim < ini) {
        DlgWarOk(QStringLiteral("A data final deve ser maior ou igual à data inicial."));
        edDatFin->setFocus();
        return true;
    }
    return false;
}

void TfrFiltroConsultaEncerramentos::PreencheFiltro(TFiltroConsulta &filtro) const
{
    // The multi-selection wins when it has text the filter accepts; otherwise the single code is
    // used, and a blank or zero code leaves the company list empty.
    const QString multi = edCODEMP->GetSQLMultiSelectInteger();
    if (multi.trimmed().isEmpty() || !filtro.SetEmpresasTexto(multi))
        filtro.Empresas = edCODEMP->ValorInteger() > 0 ? QList<int>{edCODEMP->ValorInteger()} : QList<int>{};
    // A radio group with nothing selected would give a negative index; it is taken as 0, "Todas".
    filtro.Contabilizacao = qMax(0, rgContabilizacao->ItemIndex());
    filtro.DatIni = edDatIni->GetData();
    filtro.DatFin = edDatFin->GetData();
}

void TfrFiltroConsultaEncerramentos::Processo()
{
    // The filter is created inside the list and filled in place. The order matters to the
    // receiver: filter first, online plan second.
    TListaObj params;
    auto *filtro = params.AddNew<TFiltroConsulta>();
    PreencheFiltro(*filtro);
    params.AddInteger(edCODEMP->GetCodigoPlanoOnline());
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrConsultaEncerramentoTreeView"), this, params);
}

void uFiltroConsultaEncerramentos_Initialization()
{
    // The name has to be the same text in the registration and in the removal below.
    RegisterClass<TfrFiltroConsultaEncerramentos>(QStringLiteral("TfrFiltroConsultaEncerramentos"));
}

void uFiltroConsultaEncerramentos_Finalization() { UnRegisterClass(QStringLiteral("TfrFiltroConsultaEncerramentos")); }

} // namespace zorv
