/*
 * Adds a short/long/both account choice to the account-range screen and prints the subaccount
 * ledger from it. A preview takes company, period and book from the base's controls, runs two
 * queries on FContasPlanosDAO, hands that object's dataset to the report and lets the base print.
 * The initialization function makes the class creatable by name and registers its layout; the
 * finalization function undoes both.
 */
#include "ledger/uRelRazaoAuxiliarSubcontas.h"

#include "ledger/RelatorioRazaoSubcontas.h"
#include "module/RelatoriosZorvanta.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace zorv {

TfrRelRazaoAuxiliarSubcontas::TfrRelRazaoAuxiliarSubcontas(QWidget *parent) : TfrRelatorio_Contas_Zorvanta(parent)
{
    setObjectName(QStringLiteral("frRelRazaoAuxiliarSubcontas"));
    setWindowTitle(QStringLiteral("Razão auxiliar das subcontas"));
    gbNivelConta->hide();
    rgImpCta = new TRadioGroup_Padrao_QZM(QStringLiteral(" Imprimir conta "),
                                          {QStringLiteral("Curta"), QStringLiteral("Longa"), QStringLiteral("Ambas")},
                                          pnColuna1);
    rgImpCta->setObjectName(QStringLiteral("rgImpCta"));
    rgImpCta->SetColumns(3);
    rgImpCta->SetItemIndex(0);
    // The cast is unchecked: the base constructor must already have given pnColuna1 a QVBoxLayout.
    static_cast<QVBoxLayout *>(pnColuna1->layout())->addWidget(rgImpCta);
    LayoutRelatorio()->addStretch(1);
}

TfrRelRazaoAuxiliarSubcontas::~TfrRelRazaoAuxiliarSubcontas() = default;

void TfrRelRazaoAuxiliarSubcontas::FormCreate()
{
    TfrRelatorio_Contas_Zorvanta::FormCreate();
    setReportDll(FDllReportZrv);
}

QString TfrRelRazaoAuxiliarSubcontas::getTituloRelatorio()
{
    return QStringLiteral("Razão auxiliar das subcontas");
}

void TfrRelRazaoAuxiliarSubcontas::spPreviaImpressaoClick(QObject *sender)
{
    // The ledger covers every subaccount account of the company: the account
    // range and the levels are not part of it.
    const int empresa = edCODEMP->ValorInteger();
    const QDate inicial = edDatIni->GetData();
    const QDate final = edDatFin->GetData();
    // The radio index counts from 0 but the queries take the book from 1, so the first item is
    // sent as 1 and the second as 2.
    const int contabilizacao = rgContabilizacao->ItemIndex() + 1;
    try {
        FContasPlanosDAO->GetContasRazaoAuxiliarSubcontas(this, empresa, inicial, final, contabilizacao, nullptr);
        FContasPlanosDAO->GetRazaoAuxiliarSubcontas(this, empresa, inicial, final, contabilizacao, nullptr);
    } catch (const EDialogInTask &) {
        // Handlers are tried in order, so this one must stay ahead of the general one, which would
        // show an error box instead of letting the exception reach the caller.
        throw;
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Não foi possível ler o razão auxiliar das subcontas.\n") + QString::fromUtf8(e.what()));
        // Leaves before frxDBDados is touched, so a failed query prints nothing.
        return;
    }
    // Points at the DAO's own dataset, not a copy, and has to be set before the base's run uses
    // it.
    frxDBDados = &FContasPlanosDAO->DataSet();
    TfrRelatorio_Contas_Zorvanta::spPreviaImpressaoClick(sender);
}

void uRelRazaoAuxiliarSubcontas_Initialization()
{
    RegisterClass<TfrRelRazaoAuxiliarSubcontas>(QStringLiteral("TfrRelRazaoAuxiliarSubcontas"));
    RegistraModeloZorvanta(QString::fromLatin1(kRelRazaoSubcontasTemplate), &ModeloRazaoAuxiliarSubcontas);
}

void uRelRazaoAuxiliarSubcontas_Finalization()
{
    // Must use the same key as the registration, or the layout would stay registered.
    RemoveModeloZorvanta(QString::fromLatin1(kRelRazaoSubcontasTemplate));
    UnRegisterClass(QStringLiteral("TfrRelRazaoAuxiliarSubcontas"));
}

} // namespace zorv
